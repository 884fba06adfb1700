#pragma once
// Which new ring takes each placed old ring's place when the sessions are
// rebuilt after a data change: one assignment over the whole change, by one
// table of preferences (docs/sessions.md, "The rule of the rebuild"), never
// first come first served. The rebuild carries the placements the
// assignment gives (model/session_regeneration.cpp).

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/records.h"

namespace model {

class IndiceCandidatas;

// The table of preferences, best first. An old record goes to a new
// session of its length, place in its session (ordinal), connection and
// time frame under one of these rows; never to another group, frame,
// length or connection. "All four keys": the same subject, group, teacher
// and room.
enum class Preferencia : uint8_t {
  MismoLugar = 1,     // all four keys, the same line and the same member of it (or cell of its grid)
  MismaLinea = 2,     // all four keys, the same line
  ClavesLlevadas = 3, // all four keys, on the line they went to (its own builds fewer such rings, that one more)
  MismaAsignatura = 4,// the same line, subject and group (its teacher or room changed)
  MismoGrupo = 5,     // the same line and group (its subject typed again)
  OtraLinea = 6,      // all four keys, on any other line
};
inline constexpr int NumPreferencias = 6;

// Whether new member nuevo may take old record viejo under p, member by
// member (ClavesLlevadas asks the ring's lines besides: the caller's).
// Two placeholders (empty cells of a connection) agree under every row.
bool AdmiteMiembro(Preferencia p, const TSesion& nuevo, const TSesion& viejo);

// An old ring and the new ring that takes its place.
struct ParejaAnillos {
  int inicio;  // its first old record
  int n;       // its records (the new ring has as many members)
  int base;    // the new ring's first session; its members are base .. base + n - 1
  Preferencia preferencia;
};

// The assignment. Its storage is kept from one rebuild to the next.
class AsignacionAnillos {
 public:
  // The old rings (each its first record and its records, as the session
  // table lays a ring out) against the new rings of Sesiones, laid out as
  // CrearSesiones or a rebuild leaves them (each ring's members together).
  // A new ring with a member placed or marked taken (MarcaTrabajo 1) takes
  // nothing. soloIguales: only the rows of all four keys on the same line
  // or on the line the keys went to. indice: the new sessions' keys.
  // Fills parejas: each old ring that found a place, the most old rings
  // placed and then the best rows, in the order of their rows and then of
  // their old records.
  void Asignar(const TSesion* viejas, int ultimaVieja, std::span<const std::pair<int, int>> anillos,
               bool soloIguales, const IndiceCandidatas& indice, std::vector<ParejaAnillos>& parejas);

  // The new rings old ring (inicio, n) may go to, wholly unplaced, best row
  // first: for an old ring that lost its place after the assignment (the
  // room refused it, the clash step took it off), to try the others. Reads
  // the new rings as the last Asignar or TrazarNuevos found them.
  void Candidatas(const TSesion* viejas, int inicio, int n, bool soloIguales, const IndiceCandidatas& indice,
                  std::vector<ParejaAnillos>& candidatas);

  // Pairs old ring viejo (n records) with new ring base under p: nuevos[l]
  // (base + l) takes old record posiciones[l], the first free new member
  // that admits each old record in turn. False when a record finds none.
  static bool Emparejar(const TSesion* viejo, int n, int base, Preferencia p, std::vector<int>& nuevos,
                        std::vector<int>& posiciones);

  // Reads the new rings again (after they were laid out anew).
  void TrazarNuevos();
  // The first session of the new ring of s when that ring stands wholly
  // unplaced, else -1; and how many members a new ring has. As the last
  // TrazarNuevos found the rings.
  int AnilloLibre(int s) const;
  int Miembros(int base) const { return tamano_[static_cast<size_t>(base)]; }
  // The best row under which new member nuevo may take old record viejo
  // by itself (all four keys on another line counting as OtraLinea), or 0.
  static int FilaDeMiembro(const TSesion& nuevo, const TSesion& viejo, bool soloIguales);

 private:
  struct Arista {
    int viejo;  // index into the old rings
    int nuevo;  // the new ring's compact number
    Preferencia preferencia;
  };
  // What a ring is, for counting the rings a line has of one kind before
  // and after: its first real record's line, keys, length, connection and
  // frame, and its members.
  struct Firma {
    int linea, n, asig, grupo, prof, aula, longitud, ncon, nconflex, marco;
    bool operator==(const Firma&) const = default;
  };
  bool Libre(int base) const;
  static int Sonda(const TSesion* anillo, int n);
  static Firma FirmaDe(const TSesion* anillo, int n);
  // How many rings of line f.linea are of kind f, among the old records
  // (nuevas false) or the new sessions.
  int Cuantas(bool nuevas, const Firma& f) const;
  // The best row under which old ring viejo may take new ring base;
  // NumPreferencias + 1 when none.
  int MejorFila(const TSesion* viejo, int n, int base, bool soloIguales, bool llevadas);
  // The new rings old ring (inicio, n) may go to and the best row of each,
  // in the order met (encontradas_).
  void Buscar(int inicio, int n, bool soloIguales);
  int Raiz(int x);
  // The best assignment of one component's edges (ordered by old ring).
  void Resolver(std::span<const Arista> aristas);

  const TSesion* viejas_ = nullptr;
  const IndiceCandidatas* indice_ = nullptr;
  // The new rings: the first member of each session's ring and its size.
  std::vector<int> baseDe_, tamano_;
  // The old rings: the first record of each record's ring and its records.
  std::vector<int> inicioViejo_, tamanoViejo_;
  std::vector<Arista> aristas_, ordenadas_;
  std::vector<std::pair<int, Preferencia>> encontradas_;  // (new ring base, row) for one old ring
  std::vector<int> idNuevo_;    // new ring base -> compact number
  std::vector<int> baseNuevo_;  // compact number -> base
  std::vector<int> padre_;      // union-find over old rings then new rings
  std::vector<int> inicioComp_;  // edges of each component (by its root) in ordenadas_
  std::vector<int> asignado_;   // old ring -> compact new ring, -1
  std::vector<Preferencia> filaAsignada_;
  // The flow of one component.
  struct ArcoFlujo {
    int hacia, capacidad, coste;
  };
  std::vector<ArcoFlujo> arcos_;
  std::vector<std::vector<int>> salidas_;
  std::vector<int> distancia_, previo_, nodoNuevo_, marcaNuevo_;
  std::vector<char> enCola_;
  std::vector<int> cola_;
  std::vector<std::pair<int, int>> viejosNodos_, nuevosNodos_;  // (ring, its node) of one flow
  std::vector<int> nuevos_, posiciones_;
  Firma contada_{};  // the kind last counted, and its rings before and after
  int antes_ = 0, despues_ = 0;
};

}  // namespace model
