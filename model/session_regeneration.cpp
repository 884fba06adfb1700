#include "model/session_regeneration.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "model/data_check.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"

namespace model {

namespace {

bool Colocada(int s) { return Sesiones[s].Celda >= 0; }
bool Real(const TSesion& s) { return LineaDeSesionValida(s.Linea); }

// What a failed rebuild puts back: the occupancy of every entity in use and
// the use counters of the teacher-subject rows.
class Instantanea {
 public:
  bool Tomar() {
    try {
      Guardar(Grupos, MaxGrupos, NumMarcos * CeldasPorCapa);
      Guardar(Profesores, MaxProfesores, NumMarcos * CeldasPorCapa);
      Guardar(Aulas, MaxAulas, NumCapasAula * CeldasPorCapa);
      usos_.resize(MaxAsigProf);
      for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(usos_[r].data(), AsigProfs[r].Usos, MaxProfesAsig);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  void Restaurar() {
    for (const auto& [ocupacion, datos] : ocupaciones_) std::copy(datos.begin(), datos.end(), ocupacion);
    for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(AsigProfs[r].Usos, usos_[r].data(), MaxProfesAsig);
  }

 private:
  void Guardar(TRecurso* tabla, int capacidad, int celdas) {
    for (int i = 0; i < capacidad; ++i)
      if (tabla[i].Id != SinValor && tabla[i].Ocupacion)
        ocupaciones_.emplace_back(tabla[i].Ocupacion, std::vector<int>(tabla[i].Ocupacion, tabla[i].Ocupacion + celdas));
  }
  std::vector<std::pair<int*, std::vector<int>>> ocupaciones_;
  std::vector<std::array<uint8_t, MaxProfesAsig>> usos_;
};

void Estado(const char* paso) {
  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . .") + paso);
  platform::ui().setProgress(0, 100);
}

// The progress meter over a walk of total steps, updated on even percentages.
class Medidor {
 public:
  explicit Medidor(int total) : total_(std::max(total, 1)) {}
  void Paso(int hecho) {
    const int p = static_cast<int>(100LL * hecho / total_);
    if (p != ultimo_ && p % 2 == 0) {
      ultimo_ = p;
      platform::ui().setProgress(p, 100);
    }
  }

 private:
  int total_;
  int ultimo_ = -1;
};

int* CeldaOcupacion(TRecurso* tabla, int capacidad, int entidad, int capa, int celda) {
  if (!tabla || entidad < 0 || entidad >= capacidad || !tabla[entidad].Ocupacion) return nullptr;
  if (celda < 0 || celda >= CeldasPorCapa) return nullptr;
  return tabla[entidad].Ocupacion + capa * CeldasPorCapa + celda;
}

// Enters member s in its room at cell c by the room's capacity; 0 when the
// ring had to be removed.
int EntrarEnAula(int s, int c) {
  TSesion& ses = Sesiones[s];
  const int aula = ObtenerAulaSesion(ses);
  if (aula < 0 || aula >= MaxAulas || !Aulas[aula].Ocupacion) return 1;
  const int capacidad = CapacidadAula(Aulas[aula].Cuadro, ses.Celda, ses.Longitud);
  const AnilloConocido anillo(s);
  auto capa = [&](int k) { return CeldaOcupacion(Aulas, MaxAulas, aula, k, c); };
  if (!capa(0)) return 1;
  if (!DosMarcos) {
    if (capacidad == 0) return 1;
    if (capacidad == 1) {
      *capa(0) = s;
      return 1;
    }
    for (int k = 0; k < capacidad && k < NumCapasAula; ++k) {
      int& v = *capa(k);
      if (v == CeldaLibre) {
        v = s;
        return 1;
      }
      if (anillo.Contiene(v)) return 1;
    }
    QuitarSesion(s);
    return 0;
  }
  const int franja = ses.Celda % (NumHoras * 2);
  if (franja < FranjasPorMarco && SolapeFranjas[0][1][franja][franja]) {
    for (int k = 0; k < capacidad && k < NumCapasAula; ++k) {
      int& v = *capa(k);
      if (v == CeldaLibre) {
        v = s;
        return 1;
      }
      if (anillo.Contiene(v)) return 1;
      if (AccederSesion(v) && SolapaHoraDia(s, v, ses.Celda) == 0) return 1;
    }
    QuitarSesion(s);
    return 0;
  }
  int porMarco[NumMarcos] = {0, 0};
  for (int k = 0; k < NumCapasAula; ++k) {
    const int v = *capa(k);
    if (AccederSesion(v) && Sesiones[v].Marco < NumMarcos) ++porMarco[Sesiones[v].Marco];
  }
  for (int k = 0; k < NumCapasAula; ++k) {
    int& v = *capa(k);
    if (v == CeldaLibre || anillo.Contiene(v)) {
      if (ses.Marco < NumMarcos && porMarco[ses.Marco] < capacidad) {
        v = s;
        return 1;
      }
      break;
    }
  }
  QuitarSesion(s);
  return 0;
}

// Group and teacher cells of member s, without any test.
void EntrarGrupoProfesor(int s, int c) {
  const TSesion& ses = Sesiones[s];
  if (int* g = CeldaOcupacion(Grupos, MaxGrupos, ObtenerGrupoSesion(ses), ses.Marco, c)) *g = s;
  if (int* p = CeldaOcupacion(Profesores, MaxProfesores, ObtenerProfesorSesion(ses), ses.Marco, c)) *p = s;
}

// Takes the placement of old record o over to new member s (k-th of the
// matched ring, whose first new member is primero, of n members).
void TrasladarColocacion(TSesion& o, int s, int k, int primero, int n) {
  TSesion& ses = Sesiones[s];
  const int u = 2 - MediasHoras;
  auto reenlazar = [&] { ses.Siguiente = k == 0 ? primero + n - 1 : s - 1; };
  if (!Real(ses)) {
    ses.Separada = o.Separada;
    if (ses.Separada) reenlazar();
    o.MarcaTrabajo = 1;
    return;
  }
  ses.Celda = o.Celda;
  ses.Marco = o.Marco;
  ses.Estado = o.Estado;
  ses.ProfesorElegido = o.ProfesorElegido;
  ses.ProfesorGuardado = o.ProfesorGuardado;
  ses.AulaElegida = o.AulaElegida;
  ses.AulaGuardada = o.AulaGuardada;
  ses.GrupoReasignado = o.GrupoReasignado;
  ses.ProfesorReasignado = o.ProfesorReasignado;
  ses.AulaReasignada = o.AulaReasignada;
  if (shell::VersionHorario > 'D') {
    if (o.Separada) reenlazar();
    ses.IdMultihora = o.IdMultihora;
    ses.Ordinal = o.Ordinal;
    ses.NumPartes = o.NumPartes;
    ses.Separada = o.Separada;
    ses.DesplBloque = o.DesplBloque;
    if (ses.NCon != SinValor)
      if (TCeldaConexion* celda = AccederCeldaConexion(ses.NCon, ses.FilaConexion, ses.ColumnaConexion)) {
        celda->Ordinal = ses.Ordinal;
        celda->NumPartes = ses.NumPartes;
      }
  }
  if (shell::VersionHorario < 'E' && o.Longitud > u) ses.Celda += ses.Ordinal * u;
  const int semana = NumDias * NumHoras * 2;
  if (ses.Celda < 0 || ses.Celda + ses.Longitud > semana) {
    ses.Celda = NoColocada;
    return;
  }
  o.MarcaTrabajo = 1;
  for (int j = 0; j < ses.Longitud; ++j) {
    const int c = ses.Celda + j;
    EntrarGrupoProfesor(s, c);
    if (!EntrarEnAula(s, c)) return;
  }
}

// Step 4: the two matching passes over the old rings.
void EmparejarPasada(std::vector<TSesion>& viejas, int ultimaVieja, int pasada) {
  Medidor medidor(ultimaVieja + 1);
  std::vector<int> nuevos, posiciones;
  for (int i = 0; i <= ultimaVieja;) {
    medidor.Paso(i);
    const TSesion& o = viejas[i];
    if (o.MarcaTrabajo == 1 || (Real(o) && o.Celda < 0)) {
      ++i;
      continue;
    }
    int n = o.Siguiente - i + 1;
    if (n < 1 || n > UltimaSesion || i + n - 1 > ultimaVieja) n = 1;
    const int inicio = i;
    i += n;
    int miembros = n;
    const int r = EmparejarAnillo(&viejas[inicio], nuevos, posiciones, pasada, miembros, shell::VersionHorario < 'E');
    if (r == 0 || (pasada == 1 && r != 15)) continue;
    int primero = -1;
    for (int s : nuevos)
      if (s >= 0 && (primero < 0 || s < primero)) primero = s;
    for (size_t k = 0; k < nuevos.size() && k < posiciones.size(); ++k) {
      const int s = nuevos[k];
      const int p = posiciones[k];
      if (!AccederSesion(s) || s > UltimaSesion || p < 0 || inicio + p > ultimaVieja) continue;
      TrasladarColocacion(viejas[inicio + p], s, static_cast<int>(k), primero, miembros);
    }
  }
}

// Step 5: a member whose chain does not come back within 201 steps becomes
// a ring of its own.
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
    TSesion& ses = Sesiones[s];
    ses.Siguiente = s;
    ses.Ordinal = 0;
    ses.NumPartes = 1;
    ses.IdMultihora = SinValor;
    ses.Separada = 1;
  }
}

std::vector<int> Miembros(int s) {
  std::vector<int> v;
  RecorrerAnillo(s, [&](int m) {
    v.push_back(m);
    return v.size() <= 201;
  });
  return v;
}

// The placed sessions indexed by cell, and by day for the other frame: the
// only sessions that can overlap a given one.
class IndiceCeldas {
 public:
  IndiceCeldas() : porCelda_(CeldasPorCapa), porDia_(7) {
    for (int s = 0; s <= UltimaSesion; ++s) {
      const int c = Sesiones[s].Celda;
      if (c < 0 || c >= CeldasPorCapa) continue;
      porCelda_[c].push_back(s);
      if (DosMarcos) porDia_[std::min(DiaDeCelda(c), 6)].push_back(s);
    }
  }
  // Calls f(q) for every session indexed that may overlap m.
  template <class F>
  void Solapadas(int m, F&& f) const {
    const int c = Sesiones[m].Celda;
    if (c < 0 || c >= CeldasPorCapa) return;
    if (!DosMarcos) {
      for (int q : porCelda_[c]) f(q);
      return;
    }
    for (int q : porDia_[std::min(DiaDeCelda(c), 6)]) f(q);
  }

 private:
  std::vector<std::vector<int>> porCelda_, porDia_;
};

bool Comparten(int a, int b) { return a >= 0 && a == b; }

// Sessions t met by the walk from 0 up to r one ring at a time that use the
// room and overlap m (m not counted).
int OcupantesAula(int aula, int m, int r) {
  int n = 0;
  for (int t = 0; t <= r && t <= UltimaSesion;) {
    if (t != m && Colocada(t) && ObtenerAulaSesion(Sesiones[t]) == aula && SolapanSesiones(m, t)) ++n;
    const int siguiente = Sesiones[t].Siguiente + 1;
    t = siguiente <= t ? t + 1 : siguiente;
  }
  return n;
}

// Step 6.1 for one placed session e. Returns the next e.
int ResolverChoques(int e, const IndiceCeldas& indice, const std::vector<std::vector<int>>& porLinea) {
  const std::vector<int> anilloE = Miembros(e);
  const AnilloConocido enAnillo(e);
  // The candidates r > e: sessions of e's line, and every member of a ring
  // with a member that may overlap a member of e's ring.
  std::vector<int> candidatas;
  const int linea = Sesiones[e].Linea;
  if (LineaDeSesionValida(linea))
    for (int r : porLinea[linea])
      if (r > e) candidatas.push_back(r);
  for (int m : anilloE) {
    if (!Colocada(m)) continue;
    indice.Solapadas(m, [&](int q) {
      if (enAnillo.Contiene(q)) return;
      for (int r : Miembros(q))
        if (r > e) candidatas.push_back(r);
    });
  }
  std::sort(candidatas.begin(), candidatas.end());
  candidatas.erase(std::unique(candidatas.begin(), candidatas.end()), candidatas.end());

  bool comparado = false;
  int choque = -1;
  for (int r : candidatas) {
    if (!Colocada(r)) continue;
    if (Sesiones[r].Linea == linea) {
      if (SolapanSesiones(e, r)) QuitarSesion(r);
      continue;
    }
    if (enAnillo.Contiene(r)) continue;
    comparado = true;
    const std::vector<int> anilloR = Miembros(r);
    for (int m : anilloE) {
      const TSesion& sm = Sesiones[m];
      const int gm = ObtenerGrupoSesion(sm), pm = ObtenerProfesorSesion(sm), am = ObtenerAulaSesion(sm);
      for (int q : anilloR) {
        const TSesion& sq = Sesiones[q];
        if (sm.Celda < 0 || !SolapanSesiones(m, q)) continue;
        bool hay = Comparten(gm, ObtenerGrupoSesion(sq)) || Comparten(pm, ObtenerProfesorSesion(sq));
        if (!hay && Comparten(am, ObtenerAulaSesion(sq)) && am < MaxAulas)
          hay = OcupantesAula(am, m, r) > CapacidadAula(Aulas[am].Cuadro, sm.Celda, sm.Longitud);
        if (hay) {
          const bool conexionQ = sq.NCon != SinValor, conexionM = sm.NCon != SinValor;
          QuitarSesion(conexionQ && !conexionM ? e : r);
          choque = m;
          break;
        }
      }
      if (choque >= 0) break;
    }
    if (choque >= 0) break;
  }
  int x = choque >= 0 ? choque : (comparado ? anilloE.back() : e);
  const int siguiente = Sesiones[x].Siguiente + 1;
  return siguiente <= e ? e + 1 : siguiente;
}

int ProfesorFijado(const TSesion& s) {
  auto enUso = [](int p) { return p >= 0 && p < Variable && p < MaxProfesores && Profesores[p].Id != SinValor; };
  if (enUso(s.Profesor)) return s.Profesor;
  if (enUso(s.ProfesorElegido)) return s.ProfesorElegido;
  return -1;
}

// Steps 6 to 8.
void QuitarChoques(const std::vector<TSesion>& viejas, int ultimaVieja) {
  Estado(" 3/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaTrabajo = 0;
  std::vector<std::vector<int>> porLinea(MaxLineasAsig);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea)) porLinea[Sesiones[s].Linea].push_back(s);
  {
    const IndiceCeldas indice;
    Medidor medidor(UltimaSesion + 1);
    for (int e = 0; e <= UltimaSesion;) {
      medidor.Paso(e);
      if (!Colocada(e)) {
        ++e;
        continue;
      }
      e = ResolverChoques(e, indice, porLinea);
    }
  }
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Colocada(s) && Sesiones[s].Profesor == Variable && Sesiones[s].ProfesorElegido == SinValor) QuitarSesion(s);
  {
    const IndiceCeldas indice;
    for (int e = 0; e <= UltimaSesion; ++e) {
      if (!Colocada(e)) continue;
      const AnilloConocido anillo(e);
      std::vector<int> candidatas;
      indice.Solapadas(e, [&](int r) {
        if (r > e) candidatas.push_back(r);
      });
      std::sort(candidatas.begin(), candidatas.end());
      for (int r : candidatas) {
        if (!Colocada(e)) break;
        if (!Colocada(r) || !SolapanSesiones(e, r) || anillo.Contiene(r)) continue;
        const TSesion &se = Sesiones[e], &sr = Sesiones[r];
        if (Comparten(ObtenerGrupoSesion(se), ObtenerGrupoSesion(sr)) ||
            Comparten(ObtenerProfesorSesion(se), ObtenerProfesorSesion(sr)))
          QuitarSesion(sr.NCon != SinValor && se.NCon == SinValor ? e : r);
      }
    }
  }

  // Flexible connections: a session whose grid cell stayed gets its old record back.
  Estado(" 4/4");
  std::map<std::tuple<int, int, int, int, int, int>, int> viejasFlex;
  for (int i = 0; i <= ultimaVieja; ++i) {
    const TSesion& o = viejas[i];
    if (o.NConFlex == SinValor) continue;
    viejasFlex.emplace(std::make_tuple(int(o.NConFlex), int(o.FilaConexion), int(o.ColumnaConexion), o.NombreAsig,
                                       o.Grupo, o.Profesor),
                       i);
  }
  for (int s = 0; s <= UltimaSesion && !viejasFlex.empty(); ++s) {
    TSesion& ses = Sesiones[s];
    if (!Colocada(s) || ses.NConFlex == SinValor) continue;
    auto it = viejasFlex.find(std::make_tuple(int(ses.NConFlex), int(ses.FilaConexion), int(ses.ColumnaConexion),
                                              ses.NombreAsig, ses.Grupo, ses.Profesor));
    if (it == viejasFlex.end()) continue;
    const int siguiente = ses.Siguiente;
    ses = viejas[it->second];
    ses.Siguiente = siguiente;
    if (ses.NombreAsig != SinValor && ses.NombreAsig >= 0 && ses.NombreAsig < MaxNombresAsig) {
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

// The occupancy entered again from the placed members once every clash is
// resolved: entering without tests and then removing a clashing ring would
// otherwise free cells that the ring which stays still holds.
void RehacerOcupacion() {
  LimpiarOcupaciones();
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& ses = Sesiones[s];
    if (!Real(ses) || ses.Celda < 0) continue;
    const int dia = DiaDeCelda(ses.Celda);
    const int aula = ObtenerAulaSesion(ses);
    const bool conAula = aula >= 0 && aula < MaxAulas && Aulas[aula].Ocupacion;
    const int capacidad = conAula ? CapacidadAula(Aulas[aula].Cuadro, ses.Celda, ses.Longitud) : 0;
    const AnilloConocido anillo(s);
    for (int c = ses.Celda; c < ses.Celda + ses.Longitud && c < CeldasPorCapa; ++c) {
      if (DiaDeCelda(c) != dia) continue;
      EntrarGrupoProfesor(s, c);
      if (!conAula || capacidad == 0) continue;
      const int capas = DosMarcos ? NumCapasAula : std::min(capacidad, NumCapasAula);
      for (int k = 0; k < capas; ++k) {
        int& v = *CeldaOcupacion(Aulas, MaxAulas, aula, k, c);
        if (v == CeldaLibre || anillo.Contiene(v)) {
          v = s;
          break;
        }
      }
    }
  }
}

}  // namespace

int RegenerarSesiones() {
  const int ultimaVieja = UltimaSesion;
  std::vector<TSesion> viejas;
  Instantanea instantanea;
  try {
    viejas.assign(Sesiones, Sesiones + std::max(ultimaVieja + 1, 0));
    viejas.resize(viejas.size() + 100);
  } catch (const std::bad_alloc&) {
    viejas.clear();
  }
  if ((viejas.empty() && ultimaVieja >= 0) || !instantanea.Tomar()) {
    platform::ui().messageBox(shell::TraducirTexto("SMemInsufRegen", "Memoria insuficiente para regenerar."),
                              shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
    return 0;
  }
  const uint8_t hacerComprobaciones = HacerComprobaciones;
  const uint8_t haySolucion = HaySolucion;
  HacerComprobaciones = 0;
  VaciarSolucion(0);
  if (!OrganizarLineas() || !CrearSesiones()) {
    // Put the old timetable back as it was.
    VaciarSolucion(0);
    std::copy(viejas.begin(), viejas.begin() + std::max(ultimaVieja + 1, 0), Sesiones);
    UltimaSesion = ultimaVieja;
    instantanea.Restaurar();
    HaySolucion = haySolucion;
    HacerComprobaciones = hacerComprobaciones;
    platform::ui().setProgress(0, 0);
    return 0;
  }
  HacerComprobaciones = hacerComprobaciones;

  Estado(" 1/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaTrabajo = 0;
  for (TSesion& o : viejas) o.MarcaTrabajo = 0;
  EmparejarPasada(viejas, ultimaVieja, 1);
  Estado(" 2/4");
  EmparejarPasada(viejas, ultimaVieja, 2);
  RepararAnillos();
  QuitarChoques(viejas, ultimaVieja);
  RehacerOcupacion();

  platform::ui().setProgress(0, 0);
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Celda < 0) Sesiones[s].Celda = NoColocada;
  for (int r = 0; r < MaxAsigProf; ++r) std::memset(AsigProfs[r].Usos, 0, sizeof AsigProfs[r].Usos);
  for (int s = 0; s <= UltimaSesion; ++s) AsignarFilaAsigProf(s);

  int antes = 0, despues = 0;
  for (int i = 0; i <= ultimaVieja; ++i)
    if (Real(viejas[i]) && viejas[i].Celda < 0) ++antes;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Celda < 0) ++despues;
  if (ultimaVieja > 0 && UltimaSesion > 0 && despues > antes) {
    std::string texto = shell::TraducirTexto(
        "SQuitadoSes", "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\n\n");
    if (shell::ReorganizacionAutomatica)
      texto += shell::TraducirTexto("STengaEnCuenta", "Tenga en cuenta que está activada la reorganización automática.");
    platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Exclamation, platform::Buttons::Ok);
  }
  shell::SesionesActualizadas = 1;
  if (shell::VersionHorario < 'K') shell::VersionHorario = 'K';
  SesionCopiada = -1;
  return 1;
}

}  // namespace model
