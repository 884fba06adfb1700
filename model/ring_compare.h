#pragma once
// Comparing rings of sessions: membership of two sessions in one ring, the
// rings at two cells holding the same lines (or the same lines with the same
// people), and, when sessions are rebuilt after data changes, which new
// unplaced ring takes over the placement of an old ring.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "model/records.h"

namespace model {

// 1 when b is a member of the ring of a (a = b included); 0 when either is
// negative or outside the table, or when a or b is a single-member ring.
int EstaEnAnillo(int a, int b);

// 1 when the members of ring a with a valid line placed at celdaA and those
// of ring b at celdaB are equally many and hold the same lines; else 0 (also
// for a negative argument).
int CompararAnillos(int a, int b, int celdaA, int celdaB);

// The same over the members that involve entidad of tabla (Profesores,
// Grupos or Aulas: own, reassigned or chosen entity), each member of either
// side matched by one of the other with the same line and the same effective
// group, teacher and room.
int CompararContenidoCelda(int a, int b, int celdaA, int celdaB, const TRecurso* tabla, int entidad);
// As CompararContenidoCelda, comparing only the effective group and teacher.
int CompararGrupoProfCelda(int a, int b, int celdaA, int celdaB, const TRecurso* tabla, int entidad);

// How far a new session agrees with an old one: 0 when the old one is
// already carried over (MarcaTrabajo 1); 15 for two placeholders; 0 when
// NCon, NConFlex, Ordinal, Longitud or Marco differ or the new one is placed;
// else 1 (same subject) + 2 (group) + 4 (teacher) + 8 (room).
int CompararMiembros(const TSesion& nuevo, const TSesion& viejo);
// For a ring split off its block: 1 for two placeholders; only NCon,
// NConFlex and Marco must agree.
int CompararMiembrosSeparados(const TSesion& nuevo, const TSesion& viejo);
// For documents whose multi-hour sessions were one record: 1 for two
// placeholders; the new NumPartes x Longitud must equal the old record's
// Longitud (the whole session) instead of Ordinal, Longitud and Marco
// agreeing.
int CompararMiembrosAntiguos(const TSesion& nuevo, const TSesion& viejo);

// The new sessions (Sesiones[0..UltimaSesion] when built) listed in index
// order per subject, group, teacher, room and line (the placeholders are
// the line SinValor's), so that the search for a ring to take over an old
// placement visits only the sessions that can match the old ring's first
// record. Only those keys (NombreAsig, Grupo, Profesor, Aula and Linea) are
// indexed: the rest (MarcaTrabajo, Celda, Marco...) is read at search time,
// so placing new sessions while matching keeps the index good. Build it
// again after sessions are added, removed or change those keys; a table of
// another address or size makes it stale and the search falls back to the
// plain scan.
class IndiceCandidatas {
 public:
  // The sessions of one key ordered by key, each key's in index order:
  // sesiones[inicio[k]..inicio[k+1]) hold the k-th key. Keys over a range
  // of at most 65,536 values and four more per session are counted into
  // a table by value (densa, k = key - minima): every key the format
  // holds, SinValor and Variable included. A wider range, which only damaged data
  // gives, is sorted and its distinct keys kept in claves.
  struct Clasificacion {
    bool densa = true;
    int minima = 0;
    std::vector<int> claves;
    std::vector<int> inicio;
    std::vector<int> sesiones;
    std::vector<std::pair<int, int>> pares;  // (key, session) while sorting
  };
  // What an index holds. A caller that builds one at every call keeps it
  // (platform::Kept), so that a second build faults no new pages; an index
  // built on it leaves any earlier index on it unusable.
  struct Almacen {
    std::vector<int> claves;  // one key's values, by session, while they are ordered
    Clasificacion clases[5];  // subject, group, teacher, room, line
    Clasificacion viejasPorLinea;  // the old records by line
  };

  IndiceCandidatas();
  // The rebuild's index: it also knows the lines the old records
  // viejas[0..ultimaVieja] belong to, and so answers PermiteOtraLinea.
  // almacen, when given, holds the lists instead of storage of the index's
  // own.
  IndiceCandidatas(const TSesion* viejas, int ultimaVieja, Almacen* almacen = nullptr);
  bool Vigente() const;
  // Whether a full match anywhere (tipo 1) may carry old record viejo to
  // new session nuevo of another line: only when those keys (subject,
  // group, teacher and room) went from the one line to the other, that is
  // when viejo's own line builds fewer new sessions with them than it had
  // old records, and nuevo's line more than it had. A line whose keys
  // another line took (two lines typed again in the other order, one
  // line's hours split into two lines alike) so gives its lessons to that
  // line, where they keep their times; a line that keeps as many sessions
  // of those keys keeps its lessons or loses them, and a line that gains
  // none holds only its own: two lines alike in a flexible connection
  // whose layout a teacher change moved gave the one's lessons to the
  // other, at times that line never held. Always true for an index built
  // without the old records, and for the same line.
  bool PermiteOtraLinea(const TSesion& nuevo, const TSesion& viejo) const;
  // Whether old record viejo's keys went from its line to another line,
  // as PermiteOtraLinea asks: then the match in some keys on its own line
  // (tipo 2) leaves it to the full match anywhere. False for an index built
  // without the old records.
  bool ClavesPasaron(const TSesion& viejo) const;
  // The smallest i at or after inicio with Sesiones[i].MarcaTrabajo != 1
  // whose comparison (CompararMiembros, or CompararMiembrosSeparados when
  // separada) with primero satisfies tipo (as EmparejarAnillo's, and for
  // tipo 1 PermiteOtraLinea); -1 when none. Equal to scanning every session
  // from inicio on under the same rule.
  int Primera(int inicio, const TSesion& primero, int tipo, bool separada) const;
  // The new sessions of a line (the placeholders: SinValor), ascending.
  std::span<const int> DeLinea(int linea) const;
  // The old records of a line, ascending (none for an index built without
  // the old records).
  std::span<const int> ViejasDeLinea(int linea) const;
  // Every new session with all four keys of x (subject, group, teacher and
  // room) and some others besides: the shortest of the four keys' lists.
  std::span<const int> DeClaves(const TSesion& x) const;

 private:
  enum Clave { PorAsig, PorGrupo, PorProfesor, PorAula, PorLinea };
  void Construir();
  std::span<const int> Lista(Clave clave, int valor) const;
  // How many new sessions, and how many old records, of line linea have
  // the four keys of x.
  int NuevasIguales(int linea, const TSesion& x) const;
  int ViejasIguales(int linea, const TSesion& x) const;
  // Whether viejo's line builds fewer new sessions with its keys than it
  // had old records, and whether line linea builds more.
  bool DejanLinea(const TSesion& viejo) const;
  bool LleganALinea(int linea, const TSesion& viejo) const;

  const TSesion* tabla_;
  int ultima_;
  std::unique_ptr<Almacen> propio_;
  Almacen* almacen_;
  bool conViejas_ = false;
  const TSesion* viejas_ = nullptr;
};

// Finds a new unplaced ring (in Sesiones) to take over the placement of the
// old ring of n consecutive records at viejo. tipo 1 asks for members equal
// in subject, group, teacher and room, tipo 2 for members of the same line
// sharing one of them (never a member of another line: a lesson carried by a
// subject, teacher or room alone went to another group's session), tipo 3 for members as tipo 1 that also hold the same place among
// their own (the same line, and FilaConexion and ColumnaConexion: the same
// member of that line, or the same cell of their connection's grid), so that
// rings alike in everything else (two lines of the same subject, group,
// teacher and room among them) each find their own; documents whose
// multi-hour sessions were one record take tipo 3 as tipo 1. The n old
// records stand as the session table lays a ring out: from its first member
// to its last in their order. On success returns the lowest comparison value met (15 when every
// pair agrees in everything) and fills nuevos[k] with the new member that
// takes old record posiciones[k]; 0 when no ring qualifies. nuevos and
// posiciones are sized from the rings compared (never a fixed count); unused
// entries hold -1. versionAntigua selects the matching of documents whose
// multi-hour sessions were one record (n then becomes the new ring's size).
// indice, when given and still good, finds the candidates instead of a scan
// of every new session per attempt; the result is the same. The rebuild's
// index (built with the old records) also holds tipo 1 to its rule for
// members of another line (IndiceCandidatas::PermiteOtraLinea).
int EmparejarAnillo(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones, int tipo,
                    int& n, bool versionAntigua = false, const IndiceCandidatas* indice = nullptr);
// The matching for an old ring split off its block (called by
// EmparejarAnillo when the old ring's first record has Separada set).
int EmparejarAnilloSeparado(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones,
                            int tipo, int& n, const IndiceCandidatas* indice = nullptr);
// The matching for documents whose multi-hour sessions were one record.
int EmparejarAnilloAntiguo(const TSesion* viejo, std::vector<int>& nuevos, std::vector<int>& posiciones,
                           int tipo, int& n);

}  // namespace model
