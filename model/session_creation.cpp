/*
 * Turns prepared subject lines into the session table. OrganizarLineas allocates the working
 * arrays, runs the data check, fills each group's mean weighting and each line's difficulty, then
 * sorts DificultadLineas. CrearSesiones walks the lines in that order through
 * RecorrerLineasOrdenadas, which also drives ContarSesionesACrear. For each line it first writes
 * the blocks of the line's connection (once, at the first line of it met), then one ring per
 * unpaired session length. OrganizarLineas frees the load and connection-weight arrays and
 * CrearSesiones frees DificultadLineas, so CrearSesiones must follow a successful OrganizarLineas
 * and cannot run twice without another one.
 */
#include "model/session_creation.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "model/connection_layout.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

TEstadoAula* EstadoAulas = nullptr;
int* AlumnosProfesor = nullptr;
uint8_t* PonderacionGrupo = nullptr;

namespace {

template <class T>
void Liberar(T*& p) {
  // delete[] on null does nothing, so LiberarTodo can run on arrays never allocated or already
  // freed, and the nulled pointer is what CrearSesiones tests for.
  delete[] p;
  p = nullptr;
}

template <class T>
bool Reservar(T*& p, size_t n, const char* lugar) {
  // The trailing () value-initialises, so every entry starts zeroed. With nothrow, failure yields
  // null and the named place is reported instead of an exception.
  p = new (std::nothrow) T[n]();
  if (!p) shell::MemoriaInsuficiente(lugar);
  return p != nullptr;
}

void Organizando(const char* paso) {
  platform::ui().setStatusText(0, shell::TraducirTexto("SOrganizando", "-Un momento... organizando") + paso);
  platform::ui().setBusyCursor(true);
}

// CrearSesiones calls this on each of its returns to undo Organizando's status text and busy
// cursor.
void FinTrabajo() {
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
}

void LiberarTodo() {
  Liberar(DificultadLineas);
  // Zeroed together with the array it measures, so no loop bounded by EntradasDificultad reads a
  // freed DificultadLineas.
  EntradasDificultad = 0;
  Liberar(PesoConexion);
  Liberar(CargaGrupo);
  Liberar(CargaProfesor);
  Liberar(CargaAula);
  Liberar(EstadoAulas);
  Liberar(AlumnosProfesor);
  Liberar(HorasClaseProfesor);
  Liberar(HorasClaseGrupo);
  Liberar(HorasClaseAula);
  Liberar(PonderacionGrupo);
}

}  // namespace

int ReservarFigurasOrdenacion() {
  LiberarTodo();
  // A negative NumLineasAsig counts as 0, so the difficulty table always gets at least the
  // RegistrosDeReserva spare entries.
  const size_t nl = static_cast<size_t>(std::max(NumLineasAsig, 0)) + RegistrosDeReserva;
  const bool reservado =
      Reservar(EstadoAulas, MaxAulas + RegistrosDeReserva, "EN NUMERAR 6") &&
      Reservar(AlumnosProfesor, MaxProfesores + RegistrosDeReserva, "EN NUMERAR 7") &&
      Reservar(HorasClaseProfesor, MaxProfesores + RegistrosDeReserva, "EN NUMERAR 8") &&
      Reservar(HorasClaseGrupo, MaxGrupos + RegistrosDeReserva, "EN NUMERAR 9") &&
      Reservar(HorasClaseAula, MaxAulas + RegistrosDeReserva, "EN NUMERAR 10") &&
      Reservar(PonderacionGrupo, MaxGrupos + RegistrosDeReserva, "EN NUMERAR 11") &&
      Reservar(CargaGrupo, MaxGrupos + RegistrosDeReserva, "EN NUMERAR 1") &&
      Reservar(CargaProfesor, MaxProfesores + RegistrosDeReserva, "EN NUMERAR 2") &&
      Reservar(CargaAula, MaxAulas + RegistrosDeReserva, "EN NUMERAR 3") &&
      Reservar(PesoConexion, NumPesosConexion, "EN NUMERAR 4") &&
      Reservar(DificultadLineas, nl, "EN NUMERAR 5");
  if (!reservado) LiberarTodo();
  // Records the allocated length of DificultadLineas, which bounds every walk over it.
  EntradasDificultad = reservado ? static_cast<int>(nl) : 0;
  return reservado ? 1 : 0;
}

void LiberarFigurasOrdenacion() { LiberarTodo(); }

int ConexionDeLinea(const TLineaAsig& l) {
  // A flexible connection takes precedence over the fixed one; SinValor or an index outside the
  // connection table falls through, and -1 means no connection.
  if (l.NCONFLEX != SinValor && l.NCONFLEX >= 0 && l.NCONFLEX < MaxConexiones) return l.NCONFLEX;
  if (l.NCON != SinValor && l.NCON >= 0 && l.NCON < MaxConexiones) return l.NCON;
  return -1;
}

// Greedy pairing, in place: each length takes the first equal unpaired pattern entry. For example,
// lengths {2,2,1} against pattern {2,1} leave lengths {*,2,*}, so one session of length 2 stays
// outside the connection. Zero and '*' entries are never paired.
void EmparejarSesiones(uint8_t* longSesi, uint8_t* patronCon) {
  constexpr int Entradas = 14;
  for (int i = 0; i < Entradas; ++i) {
    const uint8_t e = longSesi[i];
    if (e == 0 || e == '*') continue;
    for (int j = 0; j < Entradas; ++j)
      if (patronCon[j] == e) {
        longSesi[i] = patronCon[j] = '*';
        break;
      }
  }
}

char EdificioDeLinea(const TLineaAsig& l, int aula) {
  if (l.EDIFICIO != 0) return l.EDIFICIO;
  // A room index at or above Variable, or outside the room table, gives no building (0).
  if (aula >= 0 && aula < Variable && aula < MaxAulas) return Aulas[aula].EDIFICIO[0];
  return 0;
}

namespace {

bool EnUso(int linea) { return LineasAsig[linea].Id != SinValor; }

bool LineaValidaCelda(const TCeldaConexion* c) {
  // A cell names a line only when it exists and its index lies within the line table.
  return c && c->Linea >= 0 && c->Linea < MaxLineasAsig;
}

// The blocks of connection k: (first column, run length) of each.
std::vector<std::pair<int, int>> BloquesConexion(int k) {
  std::vector<std::pair<int, int>> bloques;
  const TConexion& cx = Conexiones[k];
  if (!cx.Rejilla || cx.Filas <= 0 || cx.Columnas <= 0) return bloques;
  auto columnaConLinea = [&](int c) {
    for (int f = 0; f < cx.Filas; ++f)
      if (LineaValidaCelda(AccederCeldaConexion(k, f, c))) return true;
    return false;
  };
  for (int c = 0; c < cx.Columnas;) {
    if (!columnaConLinea(c)) {
      ++c;
      continue;
    }
    // The row at index Filas, one past the last line row, holds each column's summary length. A
    // run extends while that length stays equal, even over columns with no line. For example,
    // summaries 2,2,1 on three filled columns give blocks (0,2) and (2,1).
    const uint8_t resumen = AccederCeldaConexion(k, cx.Filas, c)->Longitud;
    int fin = c + 1;
    while (fin < cx.Columnas && AccederCeldaConexion(k, cx.Filas, fin)->Longitud == resumen) ++fin;
    bloques.push_back({c, fin - c});
    c = fin;
  }
  return bloques;
}

// The cells one record spans: 1 in half-hour mode, otherwise 2.
int CeldasPorUnidad() { return 2 - MediasHoras; }

// The entity fields of a member of line linea.
void CopiarLinea(TSesion& s, int linea) {
  const TLineaAsig& l = LineasAsig[linea];
  s.Linea = linea;
  s.NombreAsig = l.IndNombreAsig;
  s.Grupo = l.IndGrupo;
  s.Profesor = l.IndProfesor;
  s.Aula = l.IndAula;
  // Every member starts unplaced, with no chosen, saved or reassigned resource. Length, connection
  // fields and ring links are left for the caller.
  s.ProfesorElegido = s.ProfesorGuardado = s.AulaElegida = s.AulaGuardada = SinValor;
  s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = SinValor;
  s.FilaAsigProf = LineasAux[linea].FilaAsigProf;
  s.Estado = 0;
  s.Celda = NoColocada;
  s.NAlum = l.NALUM;
  s.Tipo = l.TIPO[0];
  s.Edificio = EdificioDeLinea(l, l.IndAula);
  s.Separada = 0;
  s.Marco = LineasAux[linea].Marco;
}

void CrearBloquesConexion(int k, int lineaInicial, int& siguiente) {
  const TConexion& cx = Conexiones[k];
  // Cells with no line still become records. They take the connection numbers of the last line
  // seen in this connection, beginning with the line that triggered it, so they stay part of it.
  int reciente = lineaInicial;
  for (const auto& [desde, columnas] : BloquesConexion(k)) {
    const int primero = siguiente;
    const int total = cx.Filas * columnas;
    for (int c = desde; c < desde + columnas; ++c) {
      for (int f = 0; f < cx.Filas; ++f) {
        const int indice = siguiente++;
        TSesion& s = Sesiones[indice];
        const TCeldaConexion& celda = *AccederCeldaConexion(k, f, c);
        if (LineaValidaCelda(&celda)) {
          reciente = celda.Linea;
          const TLineaAsig& l = LineasAsig[celda.Linea];
          CopiarLinea(s, celda.Linea);
          s.Longitud = celda.Longitud;
          s.NCon = l.NCON;
          s.NConFlex = l.NCONFLEX;
          s.NivelCon = l.NIVELCON;
          s.DesplBloque = celda.DesplBloque;
          s.Ordinal = celda.Ordinal;
          s.NumPartes = celda.NumPartes;
          s.IdMultihora = celda.IdMultihora;
        } else {
          s.Linea = s.NombreAsig = s.Grupo = s.Profesor = s.ProfesorElegido = s.ProfesorGuardado = SinValor;
          s.Aula = s.AulaElegida = s.AulaGuardada = SinValor;
          s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = SinValor;
          s.Celda = NoColocada;
          s.NCon = LineasAsig[reciente].NCON;
          s.NConFlex = LineasAsig[reciente].NCONFLEX;
          s.Marco = 0;
        }
        s.FilaConexion = static_cast<uint8_t>(f);
        s.ColumnaConexion = static_cast<uint8_t>(c);
        // The records of each block form one ring: the first points to the last and every other
        // one to its predecessor. For example, six records from index 10 give 10→15, 11→10, …,
        // 15→14.
        s.Siguiente = indice == primero ? primero + total - 1 : indice - 1;
      }
    }
  }
}

void CrearSesionesLinea(int linea, int& siguiente) {
  TLineaAux& aux = LineasAux[linea];
  const int u = CeldasPorUnidad();
  int miembro = 0;
  for (int i = 0; i < 14; ++i) {
    const int e = aux.LongSesi[i];
    if (e == 0 || e == '*') continue;
    // ContadorMultihora is global, so each member longer than one record gets an identifier no
    // other member shares, and all its records carry it.
    if (e > u) ++ContadorMultihora;
    // The records needed round up and the parts round down. With u = 2 and e = 4, this gives two
    // records, both parts of one ring: record 0 points to record 1 and record 1 to record 0.
    const int registros = (e + u - 1) / u;
    const int partes = e / u;
    const int primero = siguiente;
    for (int k = 0; k < registros; ++k) {
      const int indice = siguiente++;
      TSesion& s = Sesiones[indice];
      CopiarLinea(s, linea);
      s.Longitud = static_cast<uint8_t>(u);
      s.DesplBloque = 0;
      s.Ordinal = static_cast<int16_t>(k);
      s.NumPartes = static_cast<int16_t>(partes);
      s.IdMultihora = static_cast<int16_t>(e > u ? ContadorMultihora : SinValor);
      // A session outside the connection's blocks belongs to no connection,
      // whatever connection its line is in: every service that recognises
      // connected sessions by NCon must leave it alone.
      s.NCon = s.NConFlex = s.NivelCon = SinValor;
      s.FilaConexion = 0;
      // Numbers the line's unconnected records 0, 1, 2, … across all its lengths, not per length.
      s.ColumnaConexion = static_cast<uint8_t>(miembro++);
      // With fewer than two parts, each record is a ring of itself.
      if (partes < 2)
        s.Siguiente = indice;
      else
        s.Siguiente = k == 0 ? primero + partes - 1 : indice - 1;
    }
  }
}

}  // namespace

float PesoSesionesLinea(int linea) {
  const TLineaAux* aux = AccederLineaAux(linea);
  if (!aux) return 0;
  int n = 0;
  while (n < LongPatronAux && aux->LongSesi[n] != 0) ++n;
  int m = 0;
  for (int i = 0; i < 7 && i < n; ++i) m = std::max(m, static_cast<int>(aux->LongSesi[i]));
  // For example, with NumDias 5 and lengths {2,2,1}: 2·5·2 + 3/5 = 20.6. The odd length 1 then
  // multiplies it by 10, giving 206.
  float w = static_cast<float>(m * NumDias * 2) + static_cast<float>(n) / static_cast<float>(NumDias);
  for (int i = 0; i < 14; ++i)
    if (aux->LongSesi[i] % 2 == 1) {
      w = w * 10;
      break;
    }
  int g = 0;
  for (int i = 0; i < 14; ++i) {
    const uint8_t e = aux->PatronCon[i];
    // g counts the entries from '(' to ')' inclusive, plus one: "(ab)" gives 5. Without ')' it
    // runs to the fourteenth entry. That count, times 10, multiplies the weight.
    if (e == '(') g += 1;
    if (g != 0) g += 1;
    if (e == ')') break;
  }
  if (g > 0) w = w * static_cast<float>(g) * 10;
  return w;
}

namespace {

// Sum of POND x half hours per group, each connection counted once per
// group by its first line. grupo -1 sums every group.
void SumarPonderaciones(std::vector<long long>& sumas, int grupo) {
  std::set<std::pair<int, int>> conexionesContadas;
  const int nl = std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.IndGrupo < 0 || l.IndGrupo >= MaxGrupos) continue;
    if (grupo >= 0 && l.IndGrupo != grupo) continue;
    if (!IndiceValido(l.IndNombreAsig) || l.IndNombreAsig < 0 || l.IndNombreAsig >= MaxNombresAsig) continue;
    // The set is keyed by (group, connection), so within a group only the first line of each
    // connection in index order adds its weighting.
    if (l.NCON != SinValor && !conexionesContadas.insert({l.IndGrupo, l.NCON}).second) continue;
    sumas[l.IndGrupo] += static_cast<long long>(NombresAsig[l.IndNombreAsig].POND) * ConvertirHora(l.NHORAS);
  }
}

uint8_t PonderacionMedia(long long suma, int horasClase) {
  if (horasClase <= 0) return 1;
  // Integer mean plus one, so it is at least 1. For example, a sum of 50 over 12 hours gives 4 + 1
  // = 5.
  return static_cast<uint8_t>(suma / horasClase + 1);
}

}  // namespace

uint8_t PonderacionMediaGrupo(int grupo, int horasClase) {
  if (grupo < 0 || grupo >= MaxGrupos) return 1;
  // Sums over every line anew for a single group, so each call costs a full pass over the lines.
  std::vector<long long> sumas(MaxGrupos, 0);
  SumarPonderaciones(sumas, grupo);
  return PonderacionMedia(sumas[grupo], horasClase);
}

int CompararDificultad(int a, int b) {
  const float x = DificultadLineas[a].Dificultad, y = DificultadLineas[b].Dificultad;
  return x > y ? 1 : (x < y ? -1 : 0);
}

void IntercambiarDificultad(int a, int b) { std::swap(DificultadLineas[a], DificultadLineas[b]); }

int OrganizarLineas() {
  if (!PrepararDatos()) return 0;
  Organizando(" 1");
  if (!ReservarFigurasOrdenacion()) {
    FinTrabajo();
    return 0;
  }
  // Every teacher-subject row's use counts are zeroed before the data check.
  for (int r = 0; r < std::min(NumAsigProf, MaxAsigProf); ++r)
    std::memset(AsigProfs[r].Usos, 0, sizeof AsigProfs[r].Usos);

  if (!ComprobarDatos()) {
    LiberarTodo();
    FinTrabajo();
    return 0;
  }
  Organizando(" 2");
  {
    std::vector<long long> sumas(MaxGrupos, 0);
    SumarPonderaciones(sumas, -1);
    // Uses HorasClaseGrupo as it stands after the check; a group with no hours gets weighting 1.
    for (int g = 0; g < std::min(NumGrupos, MaxGrupos); ++g)
      PonderacionGrupo[g] = PonderacionMedia(sumas[g], HorasClaseGrupo[g]);
  }
  const int lineas = std::min({NumLineasAsig, MaxLineasAsig, EntradasDificultad});
  for (int i = 0; i < lineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    TDificultadLinea& d = DificultadLineas[i];
    float grupo = 0, profesor = 0, aula = 0;
    if (l.GRUP[0] != 0 && l.IndGrupo >= 0 && l.IndGrupo < MaxGrupos && Grupos[l.IndGrupo].Id != SinValor)
      grupo = CargaGrupo[l.IndGrupo];
    // An indeterminate teacher or room adds a fixed 0.5. A blank or '*' text adds nothing, and
    // otherwise the resource's load counts only when its index is valid and it is in use.
    if (l.IndProfesor == Variable)
      profesor = 0.5f;
    else if (l.PROF[0] == 0 || l.PROF[0] == '*')
      profesor = 0;
    else if (l.IndProfesor >= 0 && l.IndProfesor < MaxProfesores && Profesores[l.IndProfesor].Id != SinValor)
      profesor = CargaProfesor[l.IndProfesor];
    bool aulaComodin = false;
    // A wildcard in any of the line's room texts, searched within LongAbrev, counts as no fixed
    // room.
    for (const auto& a : l.AULA) aulaComodin = aulaComodin || std::memchr(a, '*', strnlen(a, LongAbrev)) != nullptr;
    if (l.IndAula == Variable)
      aula = 0.5f;
    else if (l.AULA[0][0] == 0 || aulaComodin)
      aula = 0;
    else if (l.IndAula >= 0 && l.IndAula < MaxAulas && Aulas[l.IndAula].Id != SinValor)
      aula = CargaAula[l.IndAula];
    // Zero free cells count as one, avoiding a division by zero.
    const int celdas = d.CeldasDisponibles == 0 ? 1 : d.CeldasDisponibles;
    const float r = static_cast<float>(ConvertirHora(l.NHORAS)) / static_cast<float>(celdas);
    // Hours per free cell, scaled more steeply as it rises: 6 hours over 12 cells gives r = 0.5
    // and a base of 5. A flexible connection's weight is added twice.
    float base = r >= 1 ? r * 20 : (r >= 0.5f ? r * 10 : r * 2);
    if (l.NCON >= 0 && l.NCON < NumPesosConexion) base += PesoConexion[l.NCON];
    if (l.NCONFLEX >= 0 && l.NCONFLEX < NumPesosConexion) base += 2 * PesoConexion[l.NCONFLEX];
    float dificultad = PesoSesionesLinea(i);
    dificultad += grupo;
    dificultad += profesor;
    dificultad += aula;
    dificultad += base;
    d.Dificultad = dificultad;
  }
  OrdenarShell(lineas, CompararDificultad, IntercambiarDificultad);
  // Only the check's load and connection-weight figures are dropped. The sorted difficulty table
  // stays for CrearSesiones, and the other arrays stay for the search.
  Liberar(PesoConexion);
  Liberar(CargaAula);
  Liberar(CargaProfesor);
  Liberar(CargaGrupo);
  return 1;
}

namespace {

// Walks the lines in the order of DificultadLineas (in index order when
// there is none): conexion(k, linea) for the first line of each connection,
// then linea(linea) for every line in use. Stops when either returns false.
template <class Conexion, class Linea>
void RecorrerLineasOrdenadas(Conexion&& conexion, Linea&& linea) {
  // Marks each connection once its blocks are emitted, so they are built at the first of its lines
  // met in the walk's order and never again.
  std::vector<uint8_t> construida(MaxConexiones, 0);
  const int lineas =
      DificultadLineas ? std::min({NumLineasAsig, MaxLineasAsig, EntradasDificultad}) : std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < lineas; ++i) {
    const int l = DificultadLineas ? DificultadLineas[i].Linea : i;
    if (l < 0 || l >= MaxLineasAsig || !EnUso(l)) continue;
    const int k = ConexionDeLinea(LineasAsig[l]);
    if (k >= 0 && !construida[k]) {
      construida[k] = 1;
      if (!conexion(k, l)) return;
    }
    if (!linea(l)) return;
  }
}

}  // namespace

int ContarSesionesACrear() {
  if (!LineasAux || !LineasAsig) return 0;
  const int u = CeldasPorUnidad();
  long long total = 0;
  RecorrerLineasOrdenadas(
      [&](int k, int) {
        for (const auto& bloque : BloquesConexion(k)) total += static_cast<long long>(Conexiones[k].Filas) * bloque.second;
        return true;
      },
      [&](int linea) {
        // Pairs copies, so counting leaves LineasAux as it was, unlike CrearSesiones, which pairs
        // in place.
        uint8_t longSesi[LongPatronAux], patronCon[LongPatronAux];
        std::memcpy(longSesi, LineasAux[linea].LongSesi, LongPatronAux);
        std::memcpy(patronCon, LineasAux[linea].PatronCon, LongPatronAux);
        EmparejarSesiones(longSesi, patronCon);
        for (int j = 0; j < 14; ++j)
          if (longSesi[j] != 0 && longSesi[j] != '*') total += (longSesi[j] + u - 1) / u;
        return true;
      });
  // Clamped so a sum beyond int range still compares as too many.
  return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

namespace {

// The message of a timetable that needs more session records than a
// document holds: how many it needs, the limit and the excess, what a
// record is in this mode (an hour of class, or a half hour), and what to do.
void AvisarDemasiadasSesiones(int necesarias) {
  const char* horas =
      "El horario necesita %s sesiones de una hora y un documento admite como máximo %s: sobran %s. No se ha "
      "creado ninguna sesión. Reduzca las horas de clase de las líneas de asignaturas hasta no pasar de ese máximo.";
  const char* medias =
      "El horario necesita %s sesiones de media hora (por medias horas, cada media hora de clase es una sesión) y "
      "un documento admite como máximo %s: sobran %s. No se ha creado ninguna sesión. Reduzca las horas de clase "
      "de las líneas de asignaturas hasta no pasar de ese máximo.";
  const std::string traducido = MediasHoras ? shell::TraducirTexto("SDemasiadasSesionesMedias", medias)
                                            : shell::TraducirTexto("SDemasiadasSesiones", horas);
  // The three placeholders take, in order, the records needed, MaxSesiones and their difference.
  shell::MostrarAtencion(shell::FormatearTexto(
      traducido, MediasHoras ? medias : horas,
      {std::to_string(necesarias), std::to_string(MaxSesiones), std::to_string(necesarias - MaxSesiones)}));
}

}  // namespace

bool CabenSesionesACrear() {
  const int necesarias = ContarSesionesACrear();
  if (necesarias <= MaxSesiones) return true;
  AvisarDemasiadasSesiones(necesarias);
  return false;
}

namespace {

// Calls f(resource, cells of its occupancy) for every teacher, group and
// room in use that has an occupancy, while f returns true; false when f
// stopped it.
template <class F>
bool RecorrerOcupaciones(F&& f) {
  // Resources with no occupancy are skipped. Teachers and groups have NumMarcos layers and rooms
  // NumCapasAula, each CeldasPorCapa cells. A false from f stops the rest of the tables too.
  auto tabla = [&f](TRecurso* t, int capacidad, int celdas) {
    if (!t) return true;
    for (int i = 0; i < capacidad; ++i)
      if (t[i].Id != SinValor && t[i].Ocupacion && !f(t[i], static_cast<size_t>(celdas))) return false;
    return true;
  };
  return tabla(Profesores, MaxProfesores, NumMarcos * CeldasPorCapa) &&
         tabla(Grupos, MaxGrupos, NumMarcos * CeldasPorCapa) && tabla(Aulas, MaxAulas, NumCapasAula * CeldasPorCapa);
}

// Whether every occupancy cell of the resources in use is free, as
// LimpiarOcupaciones leaves it.
[[maybe_unused]] bool OcupacionesLibres() {
  // Used only in the assert, hence maybe_unused for builds without it.
  return RecorrerOcupaciones([](const TRecurso& r, size_t celdas) { return CeldasLibres(r.Ocupacion, celdas); });
}

}  // namespace

int CrearSesiones(TOcupacionAlCrear ocupacion) {
  Organizando(" 3");
  if (!DificultadLineas || !LineasAux || !Sesiones) {
    FinTrabajo();
    return 0;
  }
  // Checked before anything is written, so a table that would overflow leaves the sessions and
  // LineasAux untouched.
  if (!CabenSesionesACrear()) {
    FinTrabajo();
    return 0;
  }
  int siguiente = 0;
  RecorrerLineasOrdenadas(
      [&](int k, int linea) {
        CrearBloquesConexion(k, linea, siguiente);
        return true;
      },
      [&](int linea) {
        // Pairs in place, so afterwards the line's lengths and pattern keep '*' over every paired
        // entry.
        EmparejarSesiones(LineasAux[linea].LongSesi, LineasAux[linea].PatronCon);
        CrearSesionesLinea(linea, siguiente);
        return true;
      });
  // -1 when no line produced a record.
  UltimaSesion = siguiente - 1;
  AnotarSesionesRecienCreadas();
  // With the difficulty table freed, another CrearSesiones returns 0 at the null check until
  // OrganizarLineas runs again.
  Liberar(DificultadLineas);
  EntradasDificultad = 0;
  if (ocupacion == TOcupacionAlCrear::Liberar)
    LimpiarOcupaciones();
  else
    assert(OcupacionesLibres() && "the occupancy was to be free already");
  HaySolucion = 1;
  FinTrabajo();
  return 1;
}

void LimpiarOcupaciones() {
  RecorrerOcupaciones([](TRecurso& r, size_t celdas) {
    // Every resource in use is freed through PrepararOcupacion; the walk never stops early.
    LiberarCeldas(PrepararOcupacion(&r), celdas);
    return true;
  });
}

}  // namespace model
