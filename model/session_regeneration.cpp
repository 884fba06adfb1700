#include "model/session_regeneration.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/connection_layout.h"
#include "model/data_check.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/occupancy_snapshot.h"
#include "model/rebuild_matching.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/session_text.h"
#include "model/solution_canonical.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "services/translation.h"

namespace model {

namespace {

// The old records of a rebuild, in kept blocks (RegenerarSesiones).
using TablaViejas = platform::BlockVector<TSesion>;

bool Colocada(int s) { return Sesiones[s].Celda >= 0; }
bool Real(const TSesion& s) { return LineaDeSesionValida(s.Linea); }


void Estado(const char* paso) {
  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . .") + paso);
  platform::ui().setProgress(0, 100);
}

// The progress meter over a walk of total steps, updated on even percentages.
// A step within the steps of the percentage last worked out changes
// nothing, and is let through without a division.
class Medidor {
 public:
  explicit Medidor(int total) : total_(std::max(total, 1)) {}
  void Paso(int hecho) {
    if (hecho >= desde_ && hecho < hasta_) return;
    const int p = static_cast<int>(100LL * hecho / total_);
    if (hecho >= 0) {
      // The steps whose percentage is p: from ceil(p * total / 100) to
      // before ceil((p + 1) * total / 100).
      desde_ = (static_cast<int64_t>(p) * total_ + 99) / 100;
      hasta_ = ((static_cast<int64_t>(p) + 1) * total_ + 99) / 100;
    }
    if (p != ultimo_ && p % 2 == 0) {
      ultimo_ = p;
      platform::ui().setProgress(p, 100);
    }
  }

 private:
  int total_;
  int ultimo_ = -1;
  int64_t desde_ = 0, hasta_ = 0;
};

int* CeldaOcupacion(TRecurso* tabla, int capacidad, int entidad, int capa, int celda) {
  if (!tabla || entidad < 0 || entidad >= capacidad || !tabla[entidad].Ocupacion) return nullptr;
  if (celda < 0 || celda >= CeldasPorCapa) return nullptr;
  return PrepararOcupacion(&tabla[entidad]) + capa * CeldasPorCapa + celda;
}

// Group and teacher cells of member s, without any test.
void EntrarGrupoProfesor(int s, int c) {
  const TSesion& ses = Sesiones[s];
  if (int* g = CeldaOcupacion(Grupos, MaxGrupos, ObtenerGrupoSesion(ses), ses.Marco, c)) *g = s;
  if (int* p = CeldaOcupacion(Profesores, MaxProfesores, ObtenerProfesorSesion(ses), ses.Marco, c)) *p = s;
}

// What new member s takes from old record o besides its place: the chosen
// and reassigned teacher, group and room, the flags, and how the ring is cut
// (split off its block, parts, multi-unit id, block offset) with its link:
// split off, s links to anterior, the new member of the old ring's record
// before o (the first to the last). A record split in halves (partida)
// leaves s its own multi-unit id.
void TrasladarCampos(const TSesion& o, int s, int anterior, bool partida) {
  TSesion& ses = Sesiones[s];
  auto reenlazar = [&] { ses.Siguiente = anterior; };
  // (A placeholder's flags are stored with it, though no view shows them.)
  ses.Estado = o.Estado;
  if (!Real(ses)) {
    ses.Separada = o.Separada;
    if (ses.Separada) reenlazar();
    return;
  }
  ses.Marco = o.Marco;
  ses.ProfesorElegido = o.ProfesorElegido;
  ses.ProfesorGuardado = o.ProfesorGuardado;
  ses.AulaElegida = o.AulaElegida;
  ses.AulaGuardada = o.AulaGuardada;
  ses.GrupoReasignado = o.GrupoReasignado;
  ses.ProfesorReasignado = o.ProfesorReasignado;
  ses.AulaReasignada = o.AulaReasignada;
  if (shell::VersionHorario > 'D') {
    if (o.Separada) reenlazar();
    if (!partida) ses.IdMultihora = o.IdMultihora;
    ses.Ordinal = o.Ordinal;
    ses.NumPartes = o.NumPartes;
    ses.Separada = o.Separada;
    ses.DesplBloque = o.DesplBloque;
    AnotarCorteEnRejilla(ses);
  }
}

// Takes old record o over to new member s (as TrasladarCampos), with its
// placement. False when s could not take it: its cells fall outside the
// week, or its room had no layer left and the ring was taken off again. An
// old record that was not placed gives s what it held but a place.
bool TrasladarColocacion(TSesion& o, int s, int anterior, bool partida) {
  TSesion& ses = Sesiones[s];
  const int u = 2 - MediasHoras;
  TrasladarCampos(o, s, anterior, partida);
  if (!Real(ses) || o.Celda < 0) {
    o.MarcaTrabajo = 1;
    return true;
  }
  ses.Celda = o.Celda;
  if (shell::VersionHorario < 'E' && o.Longitud > u) ses.Celda += ses.Ordinal * u;
  const int semana = NumDias * NumHoras * 2;
  if (ses.Celda < 0 || ses.Celda + ses.Longitud > semana) {
    ses.Celda = NoColocada;
    return false;
  }
  o.MarcaTrabajo = 1;
  // The room takes the member as the judge of the occupancy lets it in at
  // each of its units; a ring it does not take goes off again. The group
  // and teacher are entered without a test: the clash step resolves them.
  if (const TRecurso* aula = AulaDeMiembro(ses)) {
    const AnilloConocido anillo(s);
    for (int c = ses.Celda; c < ses.Celda + ses.Longitud; c += u) {
      const AdmisionAula a = AdmiteAula(*aula, ses.Marco, c, anillo);
      if (a != AdmisionAula::Cabe && a != AdmisionAula::SinAula) {
        QuitarSesion(s);
        return false;
      }
    }
  }
  OcuparCeldasMiembro(s);
  return true;
}

// The old records laid out as the session table lays out a ring: each
// ring's records together, from its first member to its last in the order
// of their place (the line's members in turn; a connection block column by
// column, each column's rows in order), the first linked to the last and
// every later one to the one before; the rings in the order of their first
// record. The matching reads a ring as the records from its first to the
// one its first links to, and the half-hour switch pairs a ring's columns
// in that order, but a document may hold a ring's members in any order (its
// reader takes every closed ring): read as they stood, the members of one
// ring in reverse order were taken for pieces of others, placed members
// were lost and others carried into the other time frame.
void OrdenarAnillosViejos(TablaViejas& viejas, int ultimaVieja) {
  const int total = std::max(ultimaVieja + 1, 0);
  auto antes = [](const TSesion& a, const TSesion& b) {
    return a.ColumnaConexion != b.ColumnaConexion ? a.ColumnaConexion < b.ColumnaConexion
                                                  : a.FilaConexion < b.FilaConexion;
  };
  // Most tables are laid out so already: the table is left as it is.
  bool ordenada = true;
  for (int i = 0; i < total && ordenada;) {
    const int n = viejas[i].Siguiente - i + 1;
    ordenada = n >= 1 && i + n <= total;
    for (int m = i + 1; ordenada && m < i + n; ++m)
      ordenada = viejas[m].Siguiente == m - 1 && !antes(viejas[m], viejas[m - 1]);
    i += std::max(n, 1);
  }
  if (ordenada) return;
  std::vector<TSesion> nuevas;
  nuevas.reserve(viejas.size());
  std::vector<char> visto(static_cast<size_t>(total), 0);
  std::vector<int> anillo;
  for (int s = 0; s < total; ++s) {
    if (visto[static_cast<size_t>(s)]) continue;
    // The ring of s as its links give it; a link that leaves the table or
    // meets a record already taken ends it.
    anillo.clear();
    for (int m = s; m >= 0 && m < total && !visto[static_cast<size_t>(m)]; m = viejas[m].Siguiente) {
      visto[static_cast<size_t>(m)] = 1;
      anillo.push_back(m);
    }
    std::stable_sort(anillo.begin(), anillo.end(), [&](int a, int b) { return antes(viejas[a], viejas[b]); });
    const int primero = static_cast<int>(nuevas.size()), n = static_cast<int>(anillo.size());
    for (int k = 0; k < n; ++k) {
      nuevas.push_back(viejas[anillo[static_cast<size_t>(k)]]);
      nuevas.back().Siguiente = k == 0 ? primero + n - 1 : primero + k - 1;
    }
  }
  std::copy(nuevas.begin(), nuevas.end(), viejas.begin());
}

// The storage RehacerAnillosViejos makes its tables in, one for both ways
// of the switch (platform::Kept): the new table of old records, and a
// ring's rewritten records.
struct TablasRehechas {
  std::vector<TSesion> nuevas, hechos;
};
TablasRehechas& TablasDeRehacer() {
  thread_local platform::Kept<TablasRehechas> tablas;
  return *tablas;
}

// The old records as the rebuild makes them now, when half-hour mode was
// switched since the sessions were built: each old ring (from its first
// record to the one that links back to it) that rehacer rewrites (into
// hechos, column by column) takes its new records, linked as a ring in
// place; the others are kept, relinked at their new place. partidas marks
// the rewritten records: their multi-unit id is the new session's own.
// The new table is made in storage kept from one switch to the next
// (TablasDeRehacer), reserved before it is filled for the most records the
// old ones can become (`porVieja` each: two halves switched on, one record
// switched off), and copied over the old records in their own storage:
// grown record by record and moved into their place, a table at the
// format's limit (2 to 4 MB) was allocated afresh, and faulted in page by
// page, at every switch. Reserved for every record doubled both ways, the
// switch off (twice the half-hour records) took a new block of which it
// wrote half, and the next switch on faulted in the other half.
template <class Rehacer>
int RehacerAnillosViejos(TablaViejas& viejas, int ultimaVieja, std::vector<char>& partidas,
                         size_t porVieja, Rehacer rehacer) {
  std::vector<TSesion>& nuevas = TablasDeRehacer().nuevas;
  std::vector<TSesion>& hechos = TablasDeRehacer().hechos;
  const size_t leidas = static_cast<size_t>(std::max(ultimaVieja + 1, 0));
  nuevas.clear();
  nuevas.reserve(porVieja * leidas + 100);
  partidas.clear();
  partidas.reserve(porVieja * leidas);
  for (int i = 0; i <= ultimaVieja;) {
    int n = viejas[i].Siguiente - i + 1;
    const bool enlazado = n >= 1 && i + n - 1 <= ultimaVieja;
    if (!enlazado) n = 1;
    const int primero = static_cast<int>(nuevas.size());
    hechos.clear();
    if (rehacer(viejas.data() + i, n, hechos)) {
      const int m = static_cast<int>(hechos.size());
      for (int k = 0; k < m; ++k) {
        hechos[k].Siguiente = k == 0 ? primero + m - 1 : primero + k - 1;
        nuevas.push_back(hechos[k]);
        partidas.push_back(1);
      }
    } else {
      for (int j = i; j < i + n; ++j) {
        nuevas.push_back(viejas[j]);
        nuevas.back().Siguiente = enlazado ? viejas[j].Siguiente - i + primero : primero;
        partidas.push_back(0);
      }
    }
    i += n;
  }
  const int ultima = static_cast<int>(nuevas.size()) - 1;
  nuevas.resize(nuevas.size() + 100);
  viejas.assign(nuevas.begin(), nuevas.end());
  return ultima;
}

// Half-hour mode switched on after the sessions were built makes every time
// unit one cell instead of two: a new member of an hour is two records of
// one cell each, where the old table holds one record of two cells. Each
// old ring that holds such a record is doubled, member by member, into the
// ring the same data build now (the halves in consecutive cells, counted in
// half-hour units), so that the matching carries the placement to the two
// halves: the switch shows the sessions over those halves already, and no
// datum changed. A ring with a record of another length is left as it is.
bool PartirAnillo(const TSesion* anillo, int n, std::vector<TSesion>& hechos) {
  bool doblar = false;
  for (int j = 0; j < n; ++j) {
    if (Real(anillo[j]) && anillo[j].Longitud != 2) return false;
    doblar = doblar || Real(anillo[j]);
  }
  if (!doblar) return false;
  // A connection block lists its members column by column: the halves of
  // one column's members make two columns, the first halves first.
  for (int desde = 0; desde < n;) {
    int hasta = desde + 1;
    while (hasta < n && anillo[hasta].ColumnaConexion == anillo[desde].ColumnaConexion) ++hasta;
    for (int mitad = 0; mitad < 2; ++mitad)
      for (int j = desde; j < hasta; ++j) {
        TSesion o = anillo[j];
        if (Real(o)) {
          o.Longitud = 1;
          if (o.Celda >= 0) o.Celda += mitad;
          o.Ordinal = static_cast<int16_t>(2 * o.Ordinal + mitad);
          o.NumPartes = static_cast<int16_t>(2 * o.NumPartes);
          o.DesplBloque = static_cast<int16_t>(2 * o.DesplBloque);
        }
        o.ColumnaConexion = static_cast<uint8_t>(2 * o.ColumnaConexion + mitad);
        hechos.push_back(o);
      }
    desde = hasta;
  }
  return true;
}

// Half-hour mode switched on or off since the sessions were built: the old
// rings become those the same data build now. Switched off, each old ring
// of half-hour records that fills whole hours (JuntarMediasHoras) with one
// teacher and one room for each hour is joined into whole-hour records, so
// that the matching carries its placement to the whole hours it held (a
// ring whose halves of an hour were given other rooms or teachers cannot
// keep them in whole hours: it is taken off, and the caller names it);
// switched on, each whole-hour ring is split into its halves (PartirAnillo).
int AjustarRegistrosMedias(TablaViejas& viejas, int ultimaVieja, std::vector<char>& partidas) {
  partidas.assign(static_cast<size_t>(std::max(ultimaVieja + 1, 0)), 0);
  if (shell::VersionHorario < 'E') return ultimaVieja;
  const int longitudVieja = MediasHoras ? 2 : 1;
  auto vieja = [&](const TSesion& o) { return Real(o) && o.Longitud == longitudVieja; };
  if (std::none_of(viejas.begin(), viejas.begin() + std::max(ultimaVieja + 1, 0), vieja)) return ultimaVieja;
  if (MediasHoras) return RehacerAnillosViejos(viejas, ultimaVieja, partidas, 2, PartirAnillo);
  return RehacerAnillosViejos(viejas, ultimaVieja, partidas, 1,
                              [&](const TSesion* anillo, int n, std::vector<TSesion>& hechos) {
                                return std::any_of(anillo, anillo + n, vieja) &&
                                       JuntarMediasHoras(anillo, n, hechos, true);
                              });
}

// The records of the old ring that starts at record i: from its first
// member to its last, as OrdenarAnillosViejos lays a ring out (one record
// where its link leaves the table).
int RegistrosDeAnillo(const TablaViejas& viejas, int i, int ultimaVieja) {
  const int n = viejas[i].Siguiente - i + 1;
  return n < 1 || n > UltimaSesion + 1 || i + n - 1 > ultimaVieja ? 1 : n;
}

// What the old ring at [inicio, inicio + n) is: it has a member of a line,
// a member placed, a record carried over already.
struct EstadoAnillo {
  bool conLinea = false, colocado = false, hecho = false;
};
EstadoAnillo EstadoDeAnillo(const TablaViejas& viejas, int inicio, int n) {
  EstadoAnillo e;
  for (int j = inicio; j < inicio + n; ++j) {
    e.conLinea = e.conLinea || Real(viejas[j]);
    e.colocado = e.colocado || (Real(viejas[j]) && viejas[j].Celda >= 0);
    e.hecho = e.hecho || viejas[j].MarcaTrabajo == 1;
  }
  return e;
}

// The storage a carrying keeps from one ring to the next: the new members as
// the data built them, and their connection grid cells, for a ring that
// cannot be carried whole.
struct Traslado {
  std::vector<std::pair<int, TSesion>> frescos;
  std::vector<std::pair<TCeldaConexion*, TCeldaConexion>> celdas;
  void Guardar(const std::vector<int>& nuevos) {
    frescos.clear();
    celdas.clear();
    for (int s : nuevos) {
      if (!AccederSesion(s) || s > UltimaSesion) continue;
      const TSesion& x = Sesiones[s];
      frescos.emplace_back(s, x);
      if (x.NCon != SinValor)
        if (TCeldaConexion* c = AccederCeldaConexion(x.NCon, x.FilaConexion, x.ColumnaConexion))
          celdas.emplace_back(c, *c);
    }
  }
  void Reponer() const {
    for (const auto& [s, x] : frescos) Sesiones[s] = x;
    for (const auto& [c, x] : celdas) *c = x;
  }
};

// Carries old ring [inicio, inicio + n) over to the new members nuevos,
// nuevos[k] taking old record inicio + posiciones[k] (EmparejarAnillo's and
// AsignacionAnillos::Emparejar's answer). destino[i] receives the new
// session that took old record i. False when the ring could not be carried
// whole: then nothing of it is.
bool LlevarAnillo(TablaViejas& viejas, int ultimaVieja, int inicio, int n, const std::vector<int>& nuevos,
                  const std::vector<int>& posiciones, std::vector<int>& destino, const std::vector<char>& partidas,
                  Traslado& traslado) {
  // The new members in the order of the old records they take: a ring
  // split off its block is linked in that order, each member to the one
  // before it and the first to the last. They need not stand together: the
  // two halves of a member split off a connection's block lie, after the
  // half-hour switch, in two columns with the other rows' members between.
  auto nuevo = [&](size_t k) {
    const int s = nuevos[k];
    return AccederSesion(s) && s <= UltimaSesion ? s : -1;
  };
  const size_t entradas = std::min(nuevos.size(), posiciones.size());
  auto anterior = [&](size_t k) {
    for (size_t j = k == 0 ? entradas - 1 : k - 1; j != k; j = j == 0 ? entradas - 1 : j - 1)
      if (nuevo(j) >= 0) return nuevo(j);
    return nuevo(k);
  };
  traslado.Guardar(nuevos);
  bool entero = true;
  for (size_t k = 0; k < entradas && entero; ++k) {
    const int s = nuevo(k);
    const int p = posiciones[k];
    if (s < 0 || p < 0 || inicio + p > ultimaVieja) continue;
    destino[static_cast<size_t>(inicio + p)] = s;
    entero = TrasladarColocacion(viejas[inicio + p], s, anterior(k), partidas[static_cast<size_t>(inicio + p)] != 0);
  }
  if (entero) return true;
  // A ring is placed whole or not at all (the runs judge a ring by its
  // highest member): once one member could not be carried over, the
  // members carried so far are taken off and nothing more of the old ring
  // is carried. The new members are left as the data built them: with the
  // cut and links of the old records they had taken, a member of a
  // two-hour session stood apart as a session of one hour, which another
  // old ring of one hour then took, and which the next rebuild, finding no
  // such session in the data, took off. No new session holds the old
  // records: the warning counts them as taken off (a ring the room's judge
  // refused was counted as carried, and went unnamed).
  for (int s : nuevos)
    if (AccederSesion(s) && s <= UltimaSesion && Sesiones[s].Celda != NoColocada) QuitarSesion(s);
  traslado.Reponer();
  for (int j = inicio; j < inicio + n && j <= ultimaVieja; ++j) {
    viejas[j].MarcaTrabajo = 1;
    destino[static_cast<size_t>(j)] = -1;
  }
  return false;
}

// Which old rings a matching pass takes: every one, or only those split off
// their block by hand (a split ring takes members of a new ring, not a
// whole one, and so stays outside the assignment of whole rings).
enum class AnillosDePasada { Todos, Separados };

// A matching pass over the old rings (pasada is EmparejarAnillo's tipo),
// over the placed ones (colocados) or those with no member placed: the
// rings split off their block, the rings with nothing placed, and every
// ring of a document whose multi-hour sessions were one record.
// destino[i] receives the new session that took old record i. indice holds
// the new sessions' keys.
void EmparejarPasada(TablaViejas& viejas, int ultimaVieja, int pasada, bool colocados, AnillosDePasada cuales,
                     std::vector<int>& destino, const std::vector<char>& partidas, const IndiceCandidatas& indice,
                     Traslado& traslado) {
  Medidor medidor(ultimaVieja + 1);
  std::vector<int> nuevos, posiciones;
  // The new sessions an old ring with nothing placed took, with their work
  // marks: a placed ring's members stand placed, which no later match takes;
  // an unplaced one's stay unplaced, and are marked taken until the pass
  // ends (the marks are then put back: they are stored with the document).
  // Left free, every old unplaced ring alike (the records of a line whose
  // hours went down, or the second file's in a merge) took the same new
  // session in turn, each writing its flags and links over the one before:
  // a member of a normal block kept the link of a piece split off and the
  // flag of a ring that was not, and the next rebuild split it.
  std::vector<std::pair<int, int>> tomadas;
  for (int i = 0; i <= ultimaVieja;) {
    medidor.Paso(i);
    // The old records stand ring by ring (OrdenarAnillosViejos). (A ring
    // may hold every new session: a table of one two-member ring.)
    const int n = RegistrosDeAnillo(viejas, i, ultimaVieja);
    const int inicio = i;
    i += n;
    // A ring of placeholders only (an empty cell of a connection split off
    // its block) carries nothing: paired with a placeholder of another ring,
    // it would link that one out of its own ring.
    const EstadoAnillo e = EstadoDeAnillo(viejas, inicio, n);
    if (!e.conLinea || e.hecho || e.colocado != colocados) continue;
    if (cuales == AnillosDePasada::Separados && !viejas[inicio].Separada) continue;
    int miembros = n;
    const int r = EmparejarAnillo(&viejas[inicio], nuevos, posiciones, pasada, miembros, shell::VersionHorario < 'E',
                                  &indice);
    if (r == 0 || (pasada != 2 && r != 15)) continue;
    if (!LlevarAnillo(viejas, ultimaVieja, inicio, n, nuevos, posiciones, destino, partidas, traslado)) continue;
    if (!colocados)
      for (size_t k = 0; k < std::min(nuevos.size(), posiciones.size()); ++k)
        if (const int s = nuevos[k]; AccederSesion(s) && s <= UltimaSesion && posiciones[k] >= 0) {
          tomadas.emplace_back(s, Sesiones[s].MarcaTrabajo);
          Sesiones[s].MarcaTrabajo = 1;
        }
  }
  for (auto it = tomadas.rbegin(); it != tomadas.rend(); ++it) Sesiones[it->first].MarcaTrabajo = it->second;
}

// The storage of the assignment and of the old rings it is given, kept
// from one rebuild to the next.
struct AlmacenAsignacion {
  AsignacionAnillos asignacion;
  std::vector<std::pair<int, int>> anillos;  // (first record, records) of each old ring
  std::vector<ParejaAnillos> parejas;
  std::vector<int> nuevos, posiciones;
  Traslado traslado;
};
AlmacenAsignacion& AlmacenDeAsignacion() {
  thread_local platform::Kept<AlmacenAsignacion> almacen;
  return *almacen;
}

// Every placed old ring not split off its block goes where the assignment
// of the whole change puts it (AsignacionAnillos, by the table of
// preferences in docs/sessions.md), the best rows carried first.
void AsignarAnillosColocados(TablaViejas& viejas, int ultimaVieja, bool soloIguales, std::vector<int>& destino,
                             const std::vector<char>& partidas, const IndiceCandidatas& indice,
                             Traslado& traslado) {
  AlmacenAsignacion& a = AlmacenDeAsignacion();
  a.anillos.clear();
  for (int i = 0; i <= ultimaVieja;) {
    const int n = RegistrosDeAnillo(viejas, i, ultimaVieja);
    const EstadoAnillo e = EstadoDeAnillo(viejas, i, n);
    if (e.conLinea && e.colocado && !e.hecho && !viejas[i].Separada) a.anillos.emplace_back(i, n);
    i += n;
  }
  a.asignacion.Asignar(viejas.data(), ultimaVieja, a.anillos, soloIguales, indice, a.parejas);
  for (const ParejaAnillos& p : a.parejas)
    if (AsignacionAnillos::Emparejar(viejas.data() + p.inicio, p.n, p.base, p.preferencia, a.nuevos, a.posiciones))
      LlevarAnillo(viejas, ultimaVieja, p.inicio, p.n, a.nuevos, a.posiciones, destino, partidas, traslado);
}

// Step 5: a member whose chain does not come back within 201 steps becomes
// a ring of its own, as the panel's split makes one: starting at its own
// cell (block offset 0), so that placing it writes the cells it covers.
void RepararAnillos() {
  for (int s = 0; s <= UltimaSesion; ++s) {
    int m = s;
    bool vuelve = false;
    for (int pasos = 0; pasos < 201; ++pasos) {
      m = SiguienteEnAnillo(m);
      if (m < 0 || m > UltimaSesion) break;
      if (m == s) {
        vuelve = true;
        break;
      }
    }
    if (vuelve) continue;
    SepararMiembro(Sesiones[s]);
    Sesiones[s].Siguiente = s;
    // Its cell holds its cut, as a split by hand leaves it: else the next
    // rebuild, carrying the piece over, wrote it there.
    AnotarCorteEnRejilla(Sesiones[s]);
  }
}

// Step 5 too: every ring laid out as the session table lays out a ring, its
// members together in the order of their index, the first linked to the
// last and every later one to the one before; the rings in the order of
// their first member. The run loops, the half-hour test of the general
// parameters and the matching of the next rebuild read a ring so. A ring
// split off a connection's block takes its members where their old records
// find them, which after the half-hour switch are the two halves of a
// member in two columns, the other rows' members between them: such a ring
// comes together here. destino (old record -> new session) follows the
// members. The occupancy is entered afresh after this step.
void ReunirAnillos(std::vector<int>& destino) {
  const int total = UltimaSesion + 1;
  bool juntos = true;
  for (int i = 0; i < total && juntos;) {
    const int n = Sesiones[i].Siguiente - i + 1;
    juntos = n >= 1 && i + n <= total;
    for (int m = i + 1; juntos && m < i + n; ++m) juntos = Sesiones[m].Siguiente == m - 1;
    i += std::max(n, 1);
  }
  if (juntos) return;
  // The members of each ring in turn (orden), where each ring starts in it
  // (inicios), and each member's new index.
  std::vector<int> orden, inicios, nuevoIndice(static_cast<size_t>(total), -1);
  orden.reserve(static_cast<size_t>(total));
  for (int s = 0; s < total; ++s) {
    if (nuevoIndice[static_cast<size_t>(s)] >= 0) continue;
    const int primero = static_cast<int>(orden.size());
    inicios.push_back(primero);
    RecorrerAnillo(s, [&](int m) {
      if (m >= total || nuevoIndice[static_cast<size_t>(m)] >= 0) return false;
      nuevoIndice[static_cast<size_t>(m)] = primero;
      orden.push_back(m);
      return true;
    });
    std::sort(orden.begin() + primero, orden.end());
    for (int k = primero; k < static_cast<int>(orden.size()); ++k) nuevoIndice[static_cast<size_t>(orden[k])] = k;
  }
  inicios.push_back(total);
  const std::vector<TSesion> tabla(Sesiones, Sesiones + total);
  for (int k = 0; k < total; ++k) Sesiones[k] = tabla[static_cast<size_t>(orden[static_cast<size_t>(k)])];
  for (size_t r = 0; r + 1 < inicios.size(); ++r) {
    const int desde = inicios[r], hasta = inicios[r + 1];
    for (int k = desde; k < hasta; ++k) Sesiones[k].Siguiente = k == desde ? hasta - 1 : k - 1;
  }
  for (int& d : destino)
    if (d >= 0 && d < total) d = nuevoIndice[static_cast<size_t>(d)];
}

// The rings of the new table, walked once: clash removal takes rings out
// but never relinks them. Each ring's members, in the order of its walk,
// stand together in one flat list: no allocation per ring.
class Anillos {
 public:
  // The tables' storage: the caller's, kept from one rebuild to the next.
  struct Almacen {
    std::vector<int> anillo, inicio, miembros;
  };
  explicit Anillos(Almacen& a) : anillo_(a.anillo), inicio_(a.inicio), miembros_(a.miembros) {
    anillo_.assign(static_cast<size_t>(UltimaSesion + 1), -1);
    inicio_.clear();
    miembros_.clear();
    miembros_.reserve(anillo_.size());
    inicio_.reserve(anillo_.size() + 1);
    for (int s = 0; s <= UltimaSesion; ++s) {
      if (anillo_[s] >= 0) continue;
      const int id = static_cast<int>(inicio_.size());
      inicio_.push_back(static_cast<int>(miembros_.size()));
      RecorrerAnillo(s, [&](int m) {
        if (m > UltimaSesion || anillo_[m] >= 0) return false;
        anillo_[m] = id;
        miembros_.push_back(m);
        return true;
      });
      if (anillo_[s] < 0) anillo_[s] = id;
    }
    inicio_.push_back(static_cast<int>(miembros_.size()));
  }
  int De(int s) const { return anillo_[s]; }
  std::span<const int> Miembros(int s) const { return DelAnillo(anillo_[s]); }
  std::span<const int> DelAnillo(int id) const {
    return std::span<const int>(miembros_).subspan(static_cast<size_t>(inicio_[id]),
                                                   static_cast<size_t>(inicio_[id + 1] - inicio_[id]));
  }
  bool Mismo(int a, int b) const { return anillo_[a] == anillo_[b]; }
  int Cuantos() const { return static_cast<int>(inicio_.size()) - 1; }

 private:
  std::vector<int>& anillo_;
  std::vector<int>& inicio_;    // ring id's members are miembros_[inicio_[id], inicio_[id + 1])
  std::vector<int>& miembros_;
};

// The storage of the clash step's index (IndiceChoques), which the caller
// keeps from one index to the next.
struct TablaChoques {
  // A key of the index and where its sessions stand in `sesiones`.
  struct Casilla {
    long long clave;  // Vacia: no key
    int inicio;
    int cuantas;
  };
  static constexpr long long Vacia = -1;
  std::vector<Casilla> casillas;  // open addressing by the key's hash
  std::vector<int> sesiones;      // each key's sessions together, ascending
};

// The placed sessions that may clash with a given one: those that take the
// same time (SolapanSesiones) and share its group, its teacher or its room.
// A session is indexed by its frame and cell; with two frames a look-up
// also visits the cells of the other frame's slots that overlap the
// session's slot on its day, as SolapeFranjas gives them, so that a
// session of one frame meets the other frame's sessions of its time, not
// every session of its day.
class IndiceChoques {
 public:
  // A table of keys found by their hash, each with its sessions in
  // ascending order as they are indexed, all in one flat list: no
  // allocation per key, and a look-up costs a probe or two. The index is
  // written in `tabla`, whose storage the caller keeps for the next index.
  explicit IndiceChoques(TablaChoques& tabla) : tabla_(tabla) {
    auto& casillas = tabla_.casillas;
    // The entries (a placed session's key for each of its entities) are
    // walked three times rather than listed: a list of them was a megabyte
    // on a school at the format's limits, held from one rebuild to the next.
    size_t entradas = 0;
    RecorrerEntradas([&](long long, int) { ++entradas; });
    // Every key is counted in its slot (at most half the slots are taken).
    const size_t capacidad = std::bit_ceil(std::max<size_t>(2 * entradas, 16));
    mascara_ = capacidad - 1;
    desplazamiento_ = 64 - std::countr_zero(capacidad);
    casillas.assign(capacidad, {TablaChoques::Vacia, 0, 0});
    RecorrerEntradas([&](long long clave, int) {
      TablaChoques::Casilla& c = casillas[Lugar(clave)];
      c.clave = clave;
      ++c.cuantas;
    });
    // Each key's place in the list; the entries then go there in the order
    // they are walked, ascending.
    int inicio = 0;
    for (TablaChoques::Casilla& c : casillas) {
      c.inicio = inicio;
      inicio += c.cuantas;
      c.cuantas = 0;
    }
    tabla_.sesiones.resize(entradas);
    RecorrerEntradas([&](long long clave, int s) {
      TablaChoques::Casilla& c = casillas[Lugar(clave)];
      tabla_.sesiones[static_cast<size_t>(c.inicio + c.cuantas++)] = s;
    });
    if (!DosMarcos) return;
    const int franjas = std::min(FranjasPorMarco, CeldasDia());
    for (int a = 0; a < NumMarcos; ++a)
      for (int fa = 0; fa < FranjasPorMarco; ++fa)
        for (int b = 0; b < NumMarcos; ++b)
          for (int fb = 0; b != a && fb < franjas; ++fb)
            if (SolapeFranjas[a][b][fa][fb]) solapes_[a][fa].push_back({b, fb});
  }
  // Calls f(q) for every indexed session sharing an entity of m's kind
  // tipos (bit 0 group, 1 teacher, 2 room) and overlapping m's time.
  template <class F>
  void Candidatas(int m, int tipos, F&& f) const {
    const TSesion& x = Sesiones[m];
    if (x.Celda < 0) return;
    const int fa = FranjaDeCelda(x.Celda);
    const bool otroMarco = DosMarcos && x.Marco < NumMarcos && fa < FranjasPorMarco;
    const int inicioDia = CeldaDeDiaFranja(DiaDeCelda(x.Celda), 0);
    for (int tipo = 0; tipo < 3; ++tipo) {
      if (!(tipos & (1 << tipo))) continue;
      const int e = Entidad(x, tipo);
      if (e < 0) continue;
      Visitar(Clave(x.Marco, x.Celda, tipo, e), f);
      if (otroMarco)
        for (const auto& [b, fb] : solapes_[x.Marco][fa]) Visitar(Clave(b, inicioDia + fb, tipo, e), f);
    }
  }

 private:
  size_t Casilla(long long clave) const {
    return static_cast<size_t>((static_cast<uint64_t>(clave) * 0x9e3779b97f4a7c15ull) >> desplazamiento_) & mascara_;
  }
  // Calls f(key, session) for every entry, sessions ascending.
  template <class F>
  static void RecorrerEntradas(F&& f) {
    for (int s = 0; s <= UltimaSesion; ++s) {
      if (!Colocada(s)) continue;
      const TSesion& x = Sesiones[s];
      for (int tipo = 0; tipo < 3; ++tipo)
        if (int e = Entidad(x, tipo); e >= 0) f(Clave(x.Marco, x.Celda, tipo, e), s);
    }
  }
  // The slot of a key, or the free slot it takes.
  size_t Lugar(long long clave) const {
    const auto& casillas = tabla_.casillas;
    size_t i = Casilla(clave);
    while (casillas[i].clave != TablaChoques::Vacia && casillas[i].clave != clave) i = (i + 1) & mascara_;
    return i;
  }
  template <class F>
  void Visitar(long long clave, F& f) const {
    const auto& casillas = tabla_.casillas;
    size_t i = Casilla(clave);
    while (casillas[i].clave != clave) {
      if (casillas[i].clave == TablaChoques::Vacia) return;
      i = (i + 1) & mascara_;
    }
    const TablaChoques::Casilla& c = casillas[i];
    for (int k = c.inicio; k < c.inicio + c.cuantas; ++k) f(tabla_.sesiones[static_cast<size_t>(k)]);
  }
  static int Entidad(const TSesion& x, int tipo) {
    return tipo == 0 ? ObtenerGrupoSesion(x) : (tipo == 1 ? ObtenerProfesorSesion(x) : ObtenerAulaSesion(x));
  }
  // With one frame the cell alone tells the time, whatever frame a record
  // names; with two the frame is part of the key. Never negative: the
  // entity and the cell of a placed session are not.
  static long long Clave(int marco, int celda, int tipo, int entidad) {
    const long long tiempo = DosMarcos ? (static_cast<long long>(marco) << 32) + celda : celda;
    return (tiempo * 3 + tipo) * (Variable + 1) + entidad;
  }
  TablaChoques& tabla_;
  size_t mascara_ = 0;
  int desplazamiento_ = 64;
  std::vector<std::pair<int, int>> solapes_[NumMarcos][FranjasPorMarco];  // (frame, slot) overlapping each slot
};

// How many sessions after an index are placed, kept as rings are taken out.
class Colocadas {
 public:
  // The tables' storage: the caller's, kept from one rebuild to the next.
  struct Almacen {
    std::vector<int> arbol;
    std::vector<char> estado;
  };
  explicit Colocadas(Almacen& a) : arbol_(a.arbol), estado_(a.estado) {
    arbol_.assign(static_cast<size_t>(UltimaSesion + 2), 0);
    estado_.assign(static_cast<size_t>(UltimaSesion + 1), 0);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Colocada(s)) Poner(s, 1);
  }
  // Takes the ring of s out and updates the counts.
  void Quitar(int s, const Anillos& anillos) {
    QuitarSesion(s);
    for (int m : anillos.Miembros(s))
      if (estado_[m] && !Colocada(m)) Poner(m, -1);
  }
  int Despues(int e) const { return Suma(UltimaSesion) - Suma(e); }
  bool Esta(int s) const { return estado_[s] != 0; }

 private:
  void Poner(int s, int d) {
    estado_[s] = d > 0;
    for (int i = s + 1; i < static_cast<int>(arbol_.size()); i += i & -i) arbol_[i] += d;
  }
  int Suma(int s) const {  // placed sessions 0..s
    int t = 0;
    for (int i = s + 1; i > 0; i -= i & -i) t += arbol_[i];
    return t;
  }
  std::vector<int>& arbol_;
  std::vector<char>& estado_;
};

bool Comparten(int a, int b) { return a >= 0 && a == b; }

// The sessions of each line, in ascending order: one flat list grouped by
// line, sized by the sessions and the highest line they name, not by the
// lines a document may hold.
class SesionesPorLinea {
 public:
  // The tables' storage: the caller's, kept from one rebuild to the next.
  struct Almacen {
    std::vector<int> inicio, sesiones, siguiente;
  };
  explicit SesionesPorLinea(Almacen& a) : inicio_(a.inicio), sesiones_(a.sesiones) {
    int mayor = -1;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea)) mayor = std::max(mayor, Sesiones[s].Linea);
    inicio_.assign(static_cast<size_t>(mayor + 2), 0);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea)) ++inicio_[static_cast<size_t>(Sesiones[s].Linea) + 1];
    for (size_t l = 1; l < inicio_.size(); ++l) inicio_[l] += inicio_[l - 1];
    sesiones_.resize(static_cast<size_t>(inicio_.back()));
    std::vector<int>& siguiente = a.siguiente;
    siguiente.assign(inicio_.begin(), inicio_.end() - 1);
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea)) sesiones_[static_cast<size_t>(siguiente[Sesiones[s].Linea]++)] = s;
  }
  // The sessions of a valid line (none for a line no session names).
  std::span<const int> De(int linea) const {
    if (static_cast<size_t>(linea) + 1 >= inicio_.size()) return {};
    return std::span<const int>(sesiones_).subspan(static_cast<size_t>(inicio_[linea]),
                                                   static_cast<size_t>(inicio_[linea + 1] - inicio_[linea]));
  }

 private:
  std::vector<int>& inicio_;  // line l's sessions are sesiones_[inicio_[l], inicio_[l + 1])
  std::vector<int>& sesiones_;
};

struct ContextoChoques {
  const Anillos& anillos;
  const IndiceChoques& indice;
  const SesionesPorLinea& porLinea;
  Colocadas& colocadas;
  std::vector<int>& marca;  // ring id -> last e that collected it
  std::vector<int>& candidatas;  // ResolverChoques's list, its storage kept from one session to the next
};

// Step 6.1 for one placed session e: e against every later placed session,
// ring against ring. Only the later sessions that can clash are visited;
// whether e's walk compared any ring at all is told by the counts. Returns
// the next e.
int ResolverChoques(int e, ContextoChoques& cx) {
  const std::span<const int> anilloE = cx.anillos.Miembros(e);
  const int linea = Sesiones[e].Linea;
  std::vector<int>& candidatas = cx.candidatas;
  candidatas.clear();
  int mismaLineaDespues = 0;
  if (LineaDeSesionValida(linea))
    for (int r : cx.porLinea.De(linea))
      if (r > e) {
        candidatas.push_back(r);
        mismaLineaDespues += cx.colocadas.Esta(r);
      }
  int anilloDespues = 0;
  for (int m : anilloE) {
    if (m > e && cx.colocadas.Esta(m) && Sesiones[m].Linea != linea) ++anilloDespues;
    if (!Colocada(m)) continue;
    cx.indice.Candidatas(m, 3, [&](int q) {
      const int id = cx.anillos.De(q);
      if (cx.anillos.Mismo(q, e) || cx.marca[id] == e) return;
      cx.marca[id] = e;
      for (int r : cx.anillos.DelAnillo(id))
        if (r > e) candidatas.push_back(r);
    });
  }
  // The literal walk compares e's ring with the first placed later session
  // of another line outside it, whatever that session shares.
  const bool compara = cx.colocadas.Despues(e) - mismaLineaDespues - anilloDespues > 0;
  std::sort(candidatas.begin(), candidatas.end());
  candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());

  // Every later ring that clashes with e's is taken off while e's ring stays:
  // ending the walk at the first clash would leave the others in place
  // (a room clash is not looked at again after this step).
  int choque = -1;
  bool eQuitado = false;
  for (int r : candidatas) {
    if (eQuitado) break;
    if (!Colocada(r)) continue;
    if (Sesiones[r].Linea == linea) {
      // Two sessions of one line at one time clash when they share a group
      // or a teacher; the panel's reassignment may have given one of them
      // others, and placing let them be. A room they share holds them as
      // its capacity lets it (the occupancy entered again judges it).
      const TSesion &se = Sesiones[e], &sr = Sesiones[r];
      if (SolapanSesiones(e, r) && (Comparten(ObtenerGrupoSesion(se), ObtenerGrupoSesion(sr)) ||
                                    Comparten(ObtenerProfesorSesion(se), ObtenerProfesorSesion(sr))))
        cx.colocadas.Quitar(r, cx.anillos);
      continue;
    }
    if (cx.anillos.Mismo(r, e)) continue;
    const std::span<const int> anilloR = cx.anillos.Miembros(r);
    for (int m : anilloE) {
      const TSesion& sm = Sesiones[m];
      if (sm.Celda < 0) continue;
      const int gm = ObtenerGrupoSesion(sm), pm = ObtenerProfesorSesion(sm);
      for (int q : anilloR) {
        const TSesion& sq = Sesiones[q];
        if (!SolapanSesiones(m, q)) continue;
        // A room is not judged here: the judge of the occupancy let each
        // ring into its room when its placement was carried over, and judges
        // every ring again when the occupancy is entered anew.
        const bool hay = Comparten(gm, ObtenerGrupoSesion(sq)) || Comparten(pm, ObtenerProfesorSesion(sq));
        if (hay) {
          const bool conexionQ = sq.NCon != SinValor, conexionM = sm.NCon != SinValor;
          eQuitado = conexionQ && !conexionM;
          cx.colocadas.Quitar(eQuitado ? e : r, cx.anillos);
          choque = m;
          break;
        }
      }
      if (!Colocada(r) || eQuitado) break;
    }
  }
  const int x = choque >= 0 ? choque : (compara ? anilloE.back() : e);
  const int siguiente = Sesiones[x].Siguiente + 1;
  return siguiente <= e ? e + 1 : siguiente;
}

int ProfesorFijado(const TSesion& s) {
  auto enUso = [](int p) { return p >= 0 && p < Variable && p < MaxProfesores && Profesores[p].Id != SinValor; };
  if (enUso(s.Profesor)) return s.Profesor;
  if (enUso(s.ProfesorElegido)) return s.ProfesorElegido;
  return -1;
}

// The clash step's tables (QuitarChoques and RehacerOcupacion), kept from one
// rebuild to the next while the document keeps its size (platform::Kept):
// on a school at the format's limit the index alone is 2 MB, and the
// others (the rings, the sessions by line, the counts of placed sessions,
// the marks) some 400 kB more, which freed went back to the system between
// two rebuilds and were faulted in again at the next. Kept apart from the
// kept blocks: the half-hour switch and its way back ask for them at two
// sizes, and a block of the one size another table took meanwhile was
// allocated again.
struct AlmacenChoques {
  TablaChoques indice;
  SesionesPorLinea::Almacen porLinea;
  Anillos::Almacen anillos;
  Colocadas::Almacen colocadas;
  std::vector<int> marca, candidatas, origen;
  std::vector<char> hecho;
};

AlmacenChoques& TablasDeChoques() {
  thread_local platform::Kept<AlmacenChoques> tablas;
  return *tablas;
}

// Steps 6 to 8.
void QuitarChoques(const TablaViejas& viejas, int ultimaVieja, const std::vector<int>& destino) {
  Estado(" 3/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaTrabajo = 0;
  AlmacenChoques& tablas = TablasDeChoques();
  const SesionesPorLinea porLinea(tablas.porLinea);
  const Anillos anillos(tablas.anillos);
  // One index serves both walks: between them sessions are only taken off,
  // never placed or moved, so every session placed in the second walk
  // stands where the index has it, and the sessions taken off since are
  // passed over as the walks pass over every session not placed.
  const IndiceChoques indice(tablas.indice);
  {
    Colocadas colocadas(tablas.colocadas);
    tablas.marca.assign(static_cast<size_t>(anillos.Cuantos()), -1);
    ContextoChoques cx{anillos, indice, porLinea, colocadas, tablas.marca, tablas.candidatas};
    Medidor medidor(UltimaSesion + 1);
    for (int e = 0; e <= UltimaSesion;) {
      medidor.Paso(e);
      if (!Colocada(e)) {
        ++e;
        continue;
      }
      e = ResolverChoques(e, cx);
    }
  }
  // An indeterminate teacher stays placed with a chosen teacher, or with the
  // one the panel's reassignment gave it.
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Colocada(s) && FaltaProfesor(Sesiones[s])) QuitarSesion(s);
  {
    std::vector<int>& candidatas = tablas.candidatas;
    for (int e = 0; e <= UltimaSesion; ++e) {
      if (!Colocada(e)) continue;
      candidatas.clear();
      indice.Candidatas(e, 3, [&](int r) {
        if (r > e) candidatas.push_back(r);
      });
      std::sort(candidatas.begin(), candidatas.end());
      candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());
      for (int r : candidatas) {
        if (!Colocada(e)) break;
        if (!Colocada(r) || !SolapanSesiones(e, r) || anillos.Mismo(e, r)) continue;
        const TSesion &se = Sesiones[e], &sr = Sesiones[r];
        if (Comparten(ObtenerGrupoSesion(se), ObtenerGrupoSesion(sr)) ||
            Comparten(ObtenerProfesorSesion(se), ObtenerProfesorSesion(sr)))
          QuitarSesion(sr.NCon != SinValor && se.NCon == SinValor ? e : r);
      }
    }
  }

  // Flexible connections: a session whose grid cell stayed gets back the old
  // record whose placement it took, never another one: the first old record
  // of its grid cell may belong to a ring the user took off, and would take
  // the session off with it.
  Estado(" 4/4");
  std::vector<int>& origen = tablas.origen;
  origen.assign(static_cast<size_t>(UltimaSesion + 1), -1);
  for (int i = 0; i <= ultimaVieja; ++i)
    if (const int s = destino[static_cast<size_t>(i)]; s >= 0 && s <= UltimaSesion) origen[static_cast<size_t>(s)] = i;
  auto mismaCelda = [](const TSesion& o, const TSesion& x) {
    return o.NConFlex == x.NConFlex && o.FilaConexion == x.FilaConexion && o.ColumnaConexion == x.ColumnaConexion &&
           o.NombreAsig == x.NombreAsig && o.Grupo == x.Grupo && o.Profesor == x.Profesor;
  };
  for (int s = 0; s <= UltimaSesion; ++s) {
    TSesion& ses = Sesiones[s];
    if (!Colocada(s) || ses.NConFlex == SinValor) continue;
    const int o = origen[static_cast<size_t>(s)];
    if (o < 0 || !mismaCelda(viejas[static_cast<size_t>(o)], ses)) continue;
    // The link and the pass's work mark stay the new session's, and so does
    // its line: the one its own connection's grid names at its cell, alike
    // in subject, group and teacher to the old record's (mismaCelda). Looked
    // up by those and NCon, which a flexible record leaves empty, the line
    // was the first alike line of any flexible connection, with its room.
    // The pupils, the type and the building are the line's as it is now,
    // as the new session took them: the old record's were the line's before
    // its data changed, and a rebuild over the data unchanged then gave the
    // new ones.
    const int siguiente = ses.Siguiente, marca = ses.MarcaTrabajo, linea = ses.Linea;
    const auto alumnos = ses.NAlum;
    const auto tipo = ses.Tipo;
    ses = viejas[static_cast<size_t>(o)];
    ses.Siguiente = siguiente;
    ses.MarcaTrabajo = marca;
    ses.NAlum = alumnos;
    ses.Tipo = tipo;
    if (LineaDeSesionValida(linea)) {
      ses.Linea = linea;
      ses.Aula = LineasAsig[linea].IndAula;
    } else if (ses.NombreAsig != SinValor && ses.NombreAsig >= 0 && ses.NombreAsig < MaxNombresAsig) {
      const std::string grupo =
          ses.Grupo >= Variable || ses.Grupo < 0 || ses.Grupo >= MaxGrupos ? "" : std::string(Grupos[ses.Grupo].ABREV);
      std::string prof;
      if (ses.Profesor == Variable)
        prof = "*";
      else if (ses.Profesor >= 0 && ses.Profesor < Variable && ses.Profesor < MaxProfesores)
        prof = Profesores[ses.Profesor].ABREV;
      ses.Linea = BuscarLineaConexion(NombresAsig[ses.NombreAsig].ABREV, grupo.c_str(), prof.c_str(), ses.NCon);
      if (ses.Linea != SinValor) ses.Aula = LineasAsig[ses.Linea].IndAula;
    }
    if (LineaDeSesionValida(ses.Linea)) ses.Edificio = EdificioDeLinea(LineasAsig[ses.Linea], ses.Aula);
    if (ses.Celda >= 0)
      for (int j = 0; j < ses.Longitud; ++j) {
        const int c = ses.Celda + j;
        EntrarGrupoProfesor(s, c);
        if (int* a = CeldaOcupacion(Aulas, MaxAulas, ObtenerAulaSesion(ses), 0, c)) *a = s;
      }
  }

  // Two teachers in one chosen room at the same time inside a ring.
  for (int e = 0; e <= UltimaSesion; ++e) {
    const TSesion& se = Sesiones[e];
    if (!Colocada(e)) continue;
    const int pe = ProfesorFijado(se);
    if (pe < 0) continue;
    bool dos = false;
    RecorrerAnillo(e, [&](int q) {
      const TSesion& sq = Sesiones[q];
      const int pq = ProfesorFijado(sq);
      dos = q != e && pq >= 0 && IndiceValido(sq.AulaElegida) && sq.AulaElegida == se.AulaElegida && pq != pe &&
            sq.ColumnaConexion == se.ColumnaConexion;
      return !dos;
    });
    if (!dos) continue;
    QuitarSesion(e);
    RecorrerAnillo(e, [](int q) {
      if (Real(Sesiones[q])) Sesiones[q].AulaElegida = SinValor;
      return true;
    });
  }
}

// The occupancy entered again from the placed rings once every clash is
// resolved (entering without tests and then removing a clashing ring would
// otherwise free cells that the ring which stays still holds). Each ring is
// placed again at its anchor by the placement rules, lowest first; a ring
// whose members do not sit where its anchor puts them, or that cannot take
// all its cells (a clash the earlier steps left, a room without a layer),
// is taken off: the rebuilt timetable is sound whatever the steps before
// carried over.
void RehacerOcupacion() {
  LimpiarOcupaciones();
  const int u = 2 - MediasHoras;
  std::vector<char>& hecho = TablasDeChoques().hecho;
  hecho.assign(static_cast<size_t>(std::max(UltimaSesion + 1, 0)), 0);
  // Each ring's members and flags, the storage kept from one ring to the next.
  std::vector<int> miembros;
  std::vector<uint8_t> estados;
  for (int s = 0; s <= UltimaSesion; ++s) {
    if (hecho[s] || !Real(Sesiones[s]) || Sesiones[s].Celda < 0) continue;
    miembros.clear();
    RecorrerAnillo(s, [&](int m) {
      if (m <= UltimaSesion) {
        hecho[m] = 1;
        miembros.push_back(m);
      }
      return true;
    });
    const int ancla = BuscarPrimerMiembro(s);
    const TSesion& a = Sesiones[ancla];
    const int celda = a.Celda - (a.DesplBloque + a.Ordinal) * u;
    bool junto = a.Celda >= 0;
    for (int m : miembros) {
      const TSesion& x = Sesiones[m];
      if (Real(x) && x.Celda != celda + (x.DesplBloque + x.Ordinal) * u) junto = false;
    }
    estados.clear();
    for (int m : miembros) estados.push_back(Sesiones[m].Estado);
    if (junto) ColocarSesion(ancla, celda);
    if (!junto || !AnilloEntero(ancla)) {
      QuitarSesion(s);
      continue;
    }
    for (size_t k = 0; k < miembros.size(); ++k) Sesiones[miembros[k]].Estado = estados[k];
  }
}


// Step 10 below, which step 9 ends with.
void ReponerRegistros(const TablaViejas& viejas, int ultimaVieja, std::vector<int>& destino,
                      AsignacionAnillos& asignacion, const IndiceCandidatas& indice, Traslado& traslado);

// New session s now holds old record j's lesson: no other old record is
// held by it (the clash step took off the ring that had carried one, and s
// went to another), so that the warning names that one.
void Destinar(std::vector<int>& destino, int j, int s) {
  for (int& d : destino)
    if (d == s) d = -1;
  destino[static_cast<size_t>(j)] = s;
}

// Step 9: an old placed ring that no new ring holds now (the room's judge
// refused it, the clash step or the occupancy took it off) takes the first
// of the new rings it may go to, by the table of preferences, that stands
// wholly unplaced and that the judge lets in at the ring's old time: no
// lesson is taken off while a session of its keys, or of its own line,
// stays free with its cells free. The rings are placed by the placement
// rules, as RehacerOcupacion placed the others.
// Only a caller whose data changed runs it (the merge keeps what the full
// matches carried), so every row of the table counts.
void ReponerQuitadas(TablaViejas& viejas, int ultimaVieja, std::vector<int>& destino,
                     const std::vector<char>& partidas, IndiceCandidatas::Almacen& almacenIndice,
                     Traslado& traslado) {
  AlmacenAsignacion& a = AlmacenDeAsignacion();
  auto guardado = [&](int j) {
    const int s = destino[static_cast<size_t>(j)];
    return s >= 0 && s <= UltimaSesion && Sesiones[s].Celda >= 0;
  };
  a.anillos.clear();
  for (int i = 0; i <= ultimaVieja;) {
    const int n = RegistrosDeAnillo(viejas, i, ultimaVieja);
    const EstadoAnillo e = EstadoDeAnillo(viejas, i, n);
    bool quitado = false;
    for (int j = i; j < i + n && !quitado; ++j) quitado = Real(viejas[j]) && viejas[j].Celda >= 0 && !guardado(j);
    if (e.conLinea && e.colocado && quitado && !viejas[i].Separada) a.anillos.emplace_back(i, n);
    i += n;
  }
  if (a.anillos.empty()) return;
  // The rings stand together again (ReunirAnillos): read anew, with an
  // index of the keys where they stand now.
  const IndiceCandidatas indice(viejas.data(), ultimaVieja, &almacenIndice);
  a.asignacion.TrazarNuevos();
  const int u = 2 - MediasHoras;
  std::vector<uint8_t> estados;
  for (const auto& [inicio, n] : a.anillos) {
    a.asignacion.Candidatas(viejas.data(), inicio, n, false, indice, a.parejas);
    for (const ParejaAnillos& p : a.parejas) {
      if (!AsignacionAnillos::Emparejar(viejas.data() + p.inicio, p.n, p.base, p.preferencia, a.nuevos,
                                        a.posiciones))
        continue;
      traslado.Guardar(a.nuevos);
      // The new members take the old records' choices, cuts and flags; the
      // ring's start is where the old records put it.
      int celda = -1;
      bool falta = false;
      for (size_t k = 0; k < a.nuevos.size(); ++k) {
        const int s = a.nuevos[k];
        if (s < 0 || s > UltimaSesion) continue;
        const TSesion& o = viejas[p.inicio + a.posiciones[k]];
        TrasladarCampos(o, s, Sesiones[s].Siguiente, partidas[static_cast<size_t>(p.inicio + a.posiciones[k])] != 0);
        if (!Real(Sesiones[s])) continue;
        falta = falta || FaltaProfesor(Sesiones[s]);
        if (celda < 0 && o.Celda >= 0) celda = o.Celda - (Sesiones[s].DesplBloque + Sesiones[s].Ordinal) * u;
      }
      bool puesto = false;
      if (!falta && celda >= 0) {
        estados.clear();
        for (int m = p.base; m < p.base + p.n; ++m) estados.push_back(Sesiones[m].Estado);
        ColocarSesion(p.base, celda);
        puesto = AnilloEntero(p.base);
        for (size_t k = 0; k < a.nuevos.size() && puesto; ++k) {
          const int s = a.nuevos[k];
          if (s >= 0 && s <= UltimaSesion && Real(Sesiones[s]))
            puesto = Sesiones[s].Celda == viejas[p.inicio + a.posiciones[k]].Celda;
        }
        if (puesto)
          for (int m = p.base; m < p.base + p.n; ++m) Sesiones[m].Estado = estados[static_cast<size_t>(m - p.base)];
      }
      if (!puesto) {
        for (int m = p.base; m < p.base + p.n; ++m)
          if (Sesiones[m].Celda >= 0) QuitarSesion(m);
        traslado.Reponer();
        continue;
      }
      for (size_t k = 0; k < a.nuevos.size(); ++k)
        if (const int s = a.nuevos[k]; s >= 0 && s <= UltimaSesion)
          Destinar(destino, p.inicio + a.posiciones[k], s);
      break;
    }
  }
  ReponerRegistros(viejas, ultimaVieja, destino, a.asignacion, indice, traslado);
}


// The members of the old ring record j stands in.
int MiembrosDeAnilloViejo(const TablaViejas& viejas, int j, int ultimaVieja) {
  int n = 1;
  for (int k = viejas[j].Siguiente; k != j && k >= 0 && k <= ultimaVieja && n <= ultimaVieja; k = viejas[k].Siguiente)
    ++n;
  return n;
}

// Whether new member nuevo, of a ring of miembros members, may take old
// record j's lesson by itself: the table of preferences admits it, of as
// many members of its session. A fixed block keeps its layout: on its own
// line a record of it goes only to a ring of as many members as its own (a
// member may have gone empty), a block the data or the unit laid out
// otherwise being another block, whose lessons go; a lesson of it whose
// keys went to another line follows them there.
bool TomaRegistro(const TSesion& nuevo, int miembros, const TablaViejas& viejas, int j, int ultimaVieja) {
  const TSesion& viejo = viejas[j];
  return nuevo.NumPartes == viejo.NumPartes &&
         (viejo.NCon == SinValor || nuevo.Linea != viejo.Linea ||
          miembros == MiembrosDeAnilloViejo(viejas, j, ultimaVieja)) &&
         AsignacionAnillos::FilaDeMiembro(nuevo, viejo, false);
}

// Step 10: what an old ring that no new ring takes whole still keeps. A
// flexible connection laid out afresh parts the lines of a column among
// other columns, and a lesson's keys may go to a line whose rings have
// another shape (in a connection or out of one): each old record taken off
// gives its lesson to a new ring, wholly unplaced, whose every real member
// one of the records taken off at its cell may give its lesson to
// (TomaRegistro), when the placement judge lets that ring in there; a
// lesson of several units goes whole or not at all. The new members keep
// their own cut; they take the records' flags and choices.
void ReponerRegistros(const TablaViejas& viejas, int ultimaVieja, std::vector<int>& destino,
                      AsignacionAnillos& asignacion, const IndiceCandidatas& indice, Traslado& traslado) {
  std::vector<int> sueltos;  // the old records taken off
  for (int j = 0; j <= ultimaVieja; ++j) {
    const TSesion& o = viejas[j];
    if (!Real(o) || o.Celda < 0 || o.Separada) continue;
    const int s = destino[static_cast<size_t>(j)];
    if (s < 0 || s > UltimaSesion || Sesiones[s].Celda < 0) sueltos.push_back(j);
  }
  if (sueltos.empty()) return;
  // The records taken off by cell, each cell's in the records' order: a
  // ring's member asks its cell's, never every record taken off (a change
  // of the period times takes off most of a timetable in its trial).
  std::vector<std::pair<int, size_t>> porCelda;  // (cell, index into sueltos)
  porCelda.reserve(sueltos.size());
  for (size_t k = 0; k < sueltos.size(); ++k) porCelda.emplace_back(viejas[sueltos[k]].Celda, k);
  std::sort(porCelda.begin(), porCelda.end());
  const int u = 2 - MediasHoras;
  std::vector<char> usado(sueltos.size(), 0);
  std::vector<std::pair<int, size_t>> pares;  // (new member, index into sueltos)
  std::vector<int> miembros;
  std::vector<uint8_t> estados;
  for (size_t i = 0; i < sueltos.size(); ++i) {
    if (usado[i]) continue;
    const TSesion& o = viejas[sueltos[i]];
    bool hecho = false;
    for (const std::span<const int> lista : {indice.DeLinea(o.Linea), indice.DeClaves(o)}) {
      for (int s : lista) {
        if (hecho) break;
        const int b = asignacion.AnilloLibre(s);
        if (b < 0 || !TomaRegistro(Sesiones[s], asignacion.Miembros(b), viejas, sueltos[i], ultimaVieja))
          continue;
        const int celda = o.Celda - (Sesiones[s].DesplBloque + Sesiones[s].Ordinal) * u;
        if (celda < 0) continue;
        // Every other real member of the ring takes a record taken off at
        // the cell it would stand at.
        pares.assign(1, {s, i});
        bool todos = true;
        for (int m = b; m < b + asignacion.Miembros(b) && todos; ++m) {
          if (m == s || !Real(Sesiones[m])) continue;
          const int celdaM = celda + (Sesiones[m].DesplBloque + Sesiones[m].Ordinal) * u;
          todos = false;
          const auto desde = std::lower_bound(porCelda.begin(), porCelda.end(), std::pair<int, size_t>(celdaM, 0));
          for (auto c = desde; c != porCelda.end() && c->first == celdaM && !todos; ++c) {
            const size_t k = c->second;
            if (usado[k] || std::any_of(pares.begin(), pares.end(), [k](const auto& p) { return p.second == k; }) ||
                !TomaRegistro(Sesiones[m], asignacion.Miembros(b), viejas, sueltos[k], ultimaVieja))
              continue;
            pares.emplace_back(m, k);
            todos = true;
          }
        }
        // A lesson of several units goes whole or not at all: every record
        // of each lesson the ring takes is among those it takes.
        for (size_t p = 0; p < pares.size() && todos; ++p) {
          const TSesion& x = viejas[sueltos[pares[p].second]];
          const auto deLaLeccion = std::count_if(pares.begin(), pares.end(), [&](const auto& q) {
            const TSesion& y = viejas[sueltos[q.second]];
            return y.Linea == x.Linea && y.IdMultihora == x.IdMultihora;
          });
          todos = x.NumPartes <= 1 || deLaLeccion == x.NumPartes;
        }
        if (!todos) continue;
        miembros.clear();
        for (int m = b; m < b + asignacion.Miembros(b); ++m) miembros.push_back(m);
        traslado.Guardar(miembros);
        bool falta = false;
        for (const auto& [m, k] : pares) {
          const TSesion& x = viejas[sueltos[k]];
          TSesion& ses = Sesiones[m];
          ses.Estado = x.Estado;
          ses.ProfesorElegido = x.ProfesorElegido;
          ses.ProfesorGuardado = x.ProfesorGuardado;
          ses.AulaElegida = x.AulaElegida;
          ses.AulaGuardada = x.AulaGuardada;
          ses.GrupoReasignado = x.GrupoReasignado;
          ses.ProfesorReasignado = x.ProfesorReasignado;
          ses.AulaReasignada = x.AulaReasignada;
          falta = falta || FaltaProfesor(ses);
        }
        bool puesto = false;
        if (!falta) {
          estados.clear();
          for (int m : miembros) estados.push_back(Sesiones[m].Estado);
          ColocarSesion(b, celda);
          puesto = AnilloEntero(b);
          for (const auto& [m, k] : pares) puesto = puesto && Sesiones[m].Celda == viejas[sueltos[k]].Celda;
          if (puesto)
            for (size_t k = 0; k < miembros.size(); ++k) Sesiones[miembros[k]].Estado = estados[k];
        }
        if (!puesto) {
          for (int m : miembros)
            if (Sesiones[m].Celda >= 0) QuitarSesion(m);
          traslado.Reponer();
          continue;
        }
        for (const auto& [m, k] : pares) {
          Destinar(destino, sueltos[k], m);
          usado[k] = 1;
        }
        hecho = true;
      }
      if (hecho) break;
    }
  }
}

}  // namespace

namespace {
int Regenerando = 0;  // rebuilds running, one inside another
}  // namespace

bool RegenerandoSesiones() { return Regenerando > 0; }

std::size_t MemoriaCambioMedias() { return TablasDeRehacer().nuevas.capacity() * sizeof(TSesion); }

void AvisarQuitadasPorDatos(const std::vector<std::string>& quitadas) {
  std::string texto = shell::TraducirTexto(
      "SQuitadoSes", "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n");
  if (!quitadas.empty()) texto += shell::ListaAcotada(quitadas).substr(1) + "\n\n";
  if (shell::ReorganizacionAutomatica)
    texto += shell::TraducirTexto("STengaEnCuenta", "Tenga en cuenta que está activada la reorganización automática.");
  platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Exclamation, platform::Buttons::Ok);
}

int RegenerarSesiones(bool avisar, TEmparejamiento emparejamiento, InstantaneaOcupacion* tomada) {
  struct Contar {
    Contar() { ++Regenerando; }
    ~Contar() { --Regenerando; }
  } regenerando;
  const int ultimaLeida = UltimaSesion;
  // The placing below marks the solution modified; a rebuild over unchanged
  // lines that gives every ring back as it was, in whatever record order,
  // is no change of it. Only a solution not marked modified is compared:
  // a mark already set stays whatever the rebuild gives.
  const uint8_t solucionModificada = SolucionModificada;
  // The old records. On a school at the format's limit they are 2 MB, which
  // freed would go back to the system and be faulted in again at every
  // rebuild: they are kept blocks (platform::BlockVector), which a reading
  // and a save's check take for their staged tables while no rebuild runs.
  TablaViejas viejas;
  // The solution as it was, for the comparison at the end: the records as
  // read (the passes rework the old ones) and their fingerprint with each
  // record's part, in kept blocks as the old records.
  TablaViejas antes;
  platform::BlockVector<uint64_t> huellasAntes, huellasDespues;
  uint64_t huellaAntes = 0;
  InstantaneaOcupacion propia;
  InstantaneaOcupacion& instantanea = tomada ? *tomada : propia;
  try {
    viejas.reserve(static_cast<size_t>(std::max(ultimaLeida + 1, 0)) + 100);
    viejas.assign(Sesiones, Sesiones + std::max(ultimaLeida + 1, 0));
    if (!solucionModificada) {
      antes.assign(viejas.begin(), viejas.end());
      huellaAntes = HuellaSesiones(antes, huellasAntes);
    }
    viejas.resize(viejas.size() + 100);
  } catch (const std::bad_alloc&) {
    viejas.clear();
  }
  if ((viejas.empty() && ultimaLeida >= 0) || (!tomada && !instantanea.Tomar())) {
    platform::ui().messageBox(shell::TraducirTexto("SMemInsufRegen", "Memoria insuficiente para regenerar."),
                              shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
    return 0;
  }
  const uint8_t hacerComprobaciones = HacerComprobaciones;
  const uint8_t haySolucion = HaySolucion;
  HacerComprobaciones = 0;
  VaciarSolucion(0);
  // Emptied just now, and nothing placed since: the occupancy is free.
  if (!OrganizarLineas() || !CrearSesiones(TOcupacionAlCrear::YaLibre)) {
    // Put the old timetable back as it was.
    VaciarSolucion(0);
    std::copy(viejas.begin(), viejas.begin() + std::max(ultimaLeida + 1, 0), Sesiones);
    UltimaSesion = ultimaLeida;
    instantanea.Restaurar();
    HaySolucion = haySolucion;
    HacerComprobaciones = hacerComprobaciones;
    SolucionModificada = solucionModificada;
    platform::ui().setProgress(0, 0);
    return 0;
  }
  HacerComprobaciones = hacerComprobaciones;
  OrdenarAnillosViejos(viejas, ultimaLeida);
  std::vector<char> partidas;
  const int ultimaVieja = AjustarRegistrosMedias(viejas, ultimaLeida, partidas);

  Estado(" 1/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaTrabajo = 0;
  for (TSesion& o : viejas) o.MarcaTrabajo = 0;
  std::vector<int> destino(viejas.size(), -1);
  // Each placed old ring goes where one assignment over the whole change
  // puts it, by the table of preferences in docs/sessions.md: passes that
  // each took the first ring they met lost lessons, took some off unnamed
  // and carried some to another group, whatever order they ran in.
  const bool soloIguales = emparejamiento == TEmparejamiento::SoloIguales;
  thread_local platform::Kept<IndiceCandidatas::Almacen> indiceGuardado;
  Traslado& traslado = AlmacenDeAsignacion().traslado;
  {
    // The new sessions' keys stay fixed while rings are matched (a match
    // only places them and marks the old records), so one index serves
    // every pass. Its lists are kept from one rebuild to the next as the
    // old records are: built afresh at every rebuild, they cost the
    // allocator more than building them, and their pages faulted in again.
    const IndiceCandidatas indice(viejas.data(), ultimaVieja, &*indiceGuardado);
    if (shell::VersionHorario < 'E') {
      // Documents whose multi-hour sessions were one record: an old record
      // stands for several new members, which only the passes pair.
      EmparejarPasada(viejas, ultimaVieja, 3, true, AnillosDePasada::Todos, destino, partidas, indice, traslado);
      Estado(" 2/4");
      if (!soloIguales)
        EmparejarPasada(viejas, ultimaVieja, 2, true, AnillosDePasada::Todos, destino, partidas, indice, traslado);
      EmparejarPasada(viejas, ultimaVieja, 1, true, AnillosDePasada::Todos, destino, partidas, indice, traslado);
    } else {
      // A ring split off its block takes members of a new ring at its own
      // place first, then the whole rings are assigned, then a split ring
      // that found nothing at its place is matched elsewhere.
      const bool separadas = std::any_of(viejas.begin(), viejas.begin() + std::max(ultimaVieja + 1, 0),
                                         [](const TSesion& o) { return o.Separada && Real(o) && o.Celda >= 0; });
      if (separadas)
        EmparejarPasada(viejas, ultimaVieja, 3, true, AnillosDePasada::Separados, destino, partidas, indice,
                        traslado);
      AsignarAnillosColocados(viejas, ultimaVieja, soloIguales, destino, partidas, indice, traslado);
      Estado(" 2/4");
      if (separadas && !soloIguales)
        EmparejarPasada(viejas, ultimaVieja, 2, true, AnillosDePasada::Separados, destino, partidas, indice,
                        traslado);
      if (separadas)
        EmparejarPasada(viejas, ultimaVieja, 1, true, AnillosDePasada::Separados, destino, partidas, indice,
                        traslado);
      // A ring with nothing placed keeps how it was cut (split off, its
      // parts and multi-unit id) and its flags and choices where the same
      // line still has the same member: fresh, an unplaced split lesson
      // came back joined with another id, and a rebuild over unchanged data
      // changed the document. Documents whose multi-hour sessions were one
      // record have nothing of that to keep.
      EmparejarPasada(viejas, ultimaVieja, 3, false, AnillosDePasada::Todos, destino, partidas, indice, traslado);
    }
  }
  RepararAnillos();
  // The cuts the matching and the repair wrote into the grids (the pieces of
  // blocks split by hand) make other blocks there: numbered as data
  // preparation numbers them.
  for (int k = 0; k < MaxConexiones; ++k) NumerarBloquesConexion(k);
  QuitarChoques(viejas, ultimaVieja, destino);
  ReunirAnillos(destino);
  RehacerOcupacion();
  // A caller whose data did not change (the merge) keeps only what the full
  // matches carried, and lists the rest itself.
  if (shell::VersionHorario >= 'E' && !soloIguales)
    ReponerQuitadas(viejas, ultimaVieja, destino, partidas, *indiceGuardado, traslado);

  platform::ui().setProgress(0, 0);
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda < 0) Sesiones[s].Celda = NoColocada;
  RecontarUsosAsigProf();

  // The warning is about sessions the rebuild took off the timetable: an
  // old placed session whose placement did not reach a new session that is
  // still placed (sessions of new lines, never placed, do not count). It is
  // not shown when the data now build no session at all. UltimaSesion is
  // the last index, not a count: a timetable of one session, before or
  // after, warns as a larger one does.
  // Each lesson taken off is named, as it stood (LeccionEnMensaje, by its
  // first member): the warning said only "algunas sesiones", and the user
  // could not tell which to place again.
  bool quitada = false;
  std::vector<std::string> quitadas;
  const int unidad = 2 - MediasHoras;
  for (int i = 0; i <= ultimaVieja && (!quitada || avisar); ++i) {
    if (!Real(viejas[i]) || viejas[i].Celda < 0) continue;
    const int s = destino[static_cast<size_t>(i)];
    if (s >= 0 && s <= UltimaSesion && Sesiones[s].Celda >= 0 &&
        (shell::VersionHorario < 'E' || Sesiones[s].Celda == viejas[i].Celda))
      continue;
    quitada = true;
    if (!avisar) continue;
    if (std::string d = LeccionEnMensaje(viejas[i], unidad);
        !d.empty() && std::find(quitadas.begin(), quitadas.end(), d) == quitadas.end())
      quitadas.push_back(std::move(d));
  }
  if (avisar && UltimaSesion >= 0 && quitada) AvisarQuitadasPorDatos(quitadas);
  // The same rings, placements and flags in another record order are the
  // same solution.
  if (!solucionModificada) {
    const std::span<const TSesion> despues(Sesiones, static_cast<size_t>(std::max(UltimaSesion + 1, 0)));
    const uint64_t huellaDespues = HuellaSesiones(despues, huellasDespues);
    if (MismaSolucion(despues, antes, huellaDespues, huellaAntes, huellasDespues, huellasAntes)) SolucionModificada = 0;
  }
  shell::SesionesActualizadas = 1;
  if (shell::VersionHorario < 'K') shell::VersionHorario = 'K';
  SesionCopiada = -1;
  return 1;
}

}  // namespace model
