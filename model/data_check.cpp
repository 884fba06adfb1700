/*
 * Checks the data before sessions are built, in a fixed order. ComprobarDatos empties the error
 * list, renumbers the subject lines and runs the installed validators. It then prepares the data
 * and fills the shared figure arrays: class hours per group, teacher and room, usable cells per
 * line, and member counts per connection. When the user agrees, it adds the feasibility warnings.
 * CuadrosLinea and ResumenesEntidades cache merged grids so each connection's grid is built once
 * per check. HayErrores is cleared before each step, and its value is read after the step, so
 * findings can be told apart as errors or warnings.
 */
#include "model/data_check.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/error_list.h"
#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

using database::AnadirError;
using database::HayErrores;

uint8_t HacerComprobaciones = 1;
int AdvertenciasHalladas = 0;
int* HorasClaseGrupo = nullptr;
int* HorasClaseProfesor = nullptr;
int* HorasClaseAula = nullptr;
float* CargaGrupo = nullptr;
float* CargaProfesor = nullptr;
float* CargaAula = nullptr;
TDificultadLinea* DificultadLineas = nullptr;
int EntradasDificultad = 0;
float* PesoConexion = nullptr;
void (*AjustarVistaErrores)() = nullptr;
int (*NumerarLineasEnTabla)(bool separada) = nullptr;
TValidacionDatos ValidacionDatos;

// Counts entries until the first -1, stopping at 100 even with no -1. For example, members {4, 7,
// -1} give 2. It returns a float because the value goes straight into PesoConexion.
float ContarLineasConexion(int c) {
  if (!Conexiones || c < 0 || c >= MaxConexiones || !Conexiones[c].Miembros) return 0;
  int n = 0;
  while (n < 100 && Conexiones[c].Miembros[n] != -1) ++n;
  return static_cast<float>(n);
}

namespace {

// strnlen bounds the copy, so an abbreviation that fills all LongAbrev bytes with no terminator
// still yields exactly LongAbrev characters.
std::string Abrev(const TRecurso& r) { return std::string(r.ABREV, strnlen(r.ABREV, LongAbrev)); }

// A message that ends in a blank, followed by one more blank and the value.
std::string ConValor(const char* clave, const char* defecto, const std::string& valor) {
  return shell::TraducirTexto(clave, defecto) + " " + valor;
}

std::string Formateado(const char* clave, const char* defecto, const std::vector<shell::ArgumentoTexto>& args) {
  return shell::FormatearTexto(shell::TraducirTexto(clave, defecto), defecto, args);
}

// Step before the validators: the subject lines numbered on a table of
// their own (the frame's tables closed meanwhile). Headless: index order.
int RenumerarLineasSeparada() {
  // A hook result of 0 (its data preparation failed) is passed through. With no hook, or a hook
  // returning -1, data preparation runs here first and the lines are then numbered in index order.
  const int resultado = NumerarLineasEnTabla ? NumerarLineasEnTabla(true) : -1;
  if (resultado >= 0) return resultado;
  if (!PrepararDatos()) return 0;
  ValidacionDatos.NumerarLineasAsig();
  return 1;
}

// The second numbering of the warnings, on the frame's own table.
int RenumerarLineasPropia() {
  // Unlike the first numbering, the fallback does not prepare the data again, because
  // ComprobarDatos has already prepared it before this step.
  const int resultado = NumerarLineasEnTabla ? NumerarLineasEnTabla(false) : -1;
  if (resultado >= 0) return resultado;
  ValidacionDatos.NumerarLineasAsig();
  return 1;
}

// The line's conditions merged over a free grid. Lines of one connection
// share their merged grid, which is made once per connection from the
// connection's lines, found for every connection in one walk.
class CuadrosLinea {
 public:
  // For a connected line, the pointer is valid as long as this object lives: the strings sit in
  // unordered_map nodes, which rehashing does not move. For an unconnected line, the pointer
  // refers to propio_, so the next unconnected line overwrites it. The line-to-connection table is
  // built only when the first connected line is met.
  const char* Cuadro(int linea) {
    const TLineaAsig& l = LineasAsig[linea];
    if (IndiceValido(l.NCON)) {
      auto it = conexiones_.find(l.NCON);
      if (it != conexiones_.end()) return it->second.data();
      if (!lineasConexion_) lineasConexion_ = LineasPorConexion();
      std::string& c = conexiones_[l.NCON];
      Mezclar(linea, (*lineasConexion_)[l.NCON], c);
      return c.data();
    }
    Mezclar(linea, {}, propio_);
    return propio_.data();
  }

 private:
  static void Mezclar(int linea, const std::vector<int>& lineas, std::string& cuadro) {
    // The merge starts from an all-free grid ('.' in every cell). An empty line list means the
    // line's own conditions alone.
    cuadro.assign(CeldasPorCapa, '.');
    MezclarPrefLinea(linea, lineas, cuadro.data(), 0);
  }
  std::unordered_map<int, std::string> conexiones_;
  std::optional<std::unordered_map<int, std::vector<int>>> lineasConexion_;
  std::string propio_;
};

// A record slot whose Id is SinValor holds no line and is skipped by every walk here.
bool EnUso(const TLineaAsig& l) { return l.Id != SinValor; }

// Warnings on the groups, teachers and rooms: usable cells against class hours.
void AdvertirHuecos(TRecurso* tabla, int cuenta, int maximo, const int* horas, float* carga, const char* clave,
                    const char* defecto, const char* codigo, const int* filas) {
  // An entity with no usable cell gets neither a load nor a warning, so its carga entry keeps
  // whatever it held. For example, 20 class half hours over 16 usable cells give a load of 1.25
  // and a warning.
  for (int i = 0; i < cuenta && i < maximo; ++i) {
    const TRecurso& r = tabla[i];
    if (r.Id == SinValor) continue;
    const int libres = ContarCeldasDisponibles(r.Cuadro, r.CodigosPref);
    if (libres <= 0) continue;
    carga[i] = static_cast<float>(horas[i]) / static_cast<float>(libres);
    if (horas[i] > libres) AnadirError(ConValor(clave, defecto, Abrev(r)), codigo, filas[i] - 1, -1);
  }
}

// Teachers with class hours whose maximum of hours a day (0 included) cannot
// hold them in the week: the search refuses every cell past that maximum, so
// their sessions would stay unplaced with no word why. Class hours count half
// hours, as the maximum does once doubled.
void AdvertirMaximoDiario() {
  // The daily maximum is in hours, hence the doubling. For example, MAXHDIA 4 over 5 days holds 40
  // half hours, so 42 class half hours warn. A maximum of 0 or less always warns.
  for (int p = 0; p < std::min(NumProfesores, MaxProfesores); ++p) {
    const TRecurso& r = Profesores[p];
    if (r.Id == SinValor || HorasClaseProfesor[p] <= 0) continue;
    if (r.MAXHDIA <= 0 || 2 * r.MAXHDIA * NumDias < HorasClaseProfesor[p])
      AnadirError(ConValor("SMaxHorDiaProf", "Nº máx. de horas por día insuficiente para sus horas de clase en prof: ",
                           Abrev(r)),
                  "PROFES", FilaProfesor[p] - 1, -1);
  }
}

// The per-line warnings.
void AdvertirLineas(CuadrosLinea& cuadros) {
  // The bound includes EntradasDificultad, so DificultadLineas is never read past its allocation.
  const int nl = std::min({NumLineasAsig, MaxLineasAsig, EntradasDificultad});
  // Each hour has two cells, one per half hour. Here a cell counts as usable when its code is
  // below 'x'.
  const int celdasDia = 2 * NumHoras;
  // Lines met so far per connection, for the same-room test.
  std::unordered_map<int, std::vector<int>> porConexion;
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (!EnUso(l)) continue;
    const char* cuadro = cuadros.Cuadro(i);
    const int h = ConvertirHora(l.NHORAS);
    const TLineaAux& aux = LineasAux[i];
    const int r = aux.FilaTabla - 1;
    const std::string numero = std::to_string(r + 1);
    const int disponibles = DificultadLineas[i].CeldasDisponibles;
    // A line whose merged grid has no usable cell warns even when it needs no hours.
    if (disponibles <= 0 || disponibles < h)
      AnadirError(ConValor("SNumHueInsuf", "Nº de huecos insuficiente para asig. nº ", numero), "ASIG", r, -1);
    // TIPO 'B' and 'G' skip the free-days test. For the others, a day counts when it has at least
    // one usable cell, and the line warns when UnidadesCon exceeds those days.
    if (l.TIPO[0] != 'B' && l.TIPO[0] != 'G') {
      int dias = 0;
      for (int d = 0; d < NumDias; ++d) {
        bool libre = false;
        for (int k = 0; k < celdasDia && !libre; ++k) libre = cuadro[d * celdasDia + k] < 'x';
        dias += libre;
      }
      if (aux.UnidadesCon > dias)
        AnadirError(ConValor("SNumDiasInsuf", "Nº de dias libres insuf. para las sesiones de asig nº ", numero), "ASIG",
                    r, -1);
    }
    // m is the longest session in the line's pattern, at least 1. A run of usable cells restarts
    // at every blocked cell and at every new day. For example, with m = 3 the cells '.', '.', 'x',
    // '.', '.', '.' fit only at the last cell.
    int m = 1;
    for (int k = 0; k < NumDias && k < LongPatronAux; ++k) m = std::max(m, static_cast<int>(aux.LongSesi[k]));
    if (m > 1) {
      bool cabe = false;
      for (int d = 0; d < NumDias && !cabe; ++d) {
        int seguidas = 0;
        for (int k = 0; k < celdasDia && !cabe; ++k) {
          seguidas = cuadro[d * celdasDia + k] < 'x' ? seguidas + 1 : 0;
          cabe = seguidas >= m;
        }
      }
      if (!cabe) {
        AnadirError(Formateado("SNoCabeSes", "No cabe la sesión de %s horas de la asig. nº %d",
                               {TextoMediasHoras(m), static_cast<long long>(r + 1)}),
                    "ASIG", r, -1);
      }
    }
    // Only lines with a fixed room and teacher take part. Each earlier such line of the same
    // connection that shares the room but not the teacher adds its own warning, so a line can be
    // reported more than once.
    if (l.NCON != SinValor && l.IndAula < Variable && l.IndProfesor < Variable) {
      std::vector<int>& antes = porConexion[l.NCON];
      for (int j : antes) {
        const TLineaAsig& o = LineasAsig[j];
        if (o.IndProfesor != l.IndProfesor && o.IndAula == l.IndAula)
          AnadirError(Formateado("SAsigMismaAulaDistProf",
                                 "Revise la conexión nº %d. Asigs.en conexión tienen igual aula y distinto profesor. "
                                 "Línea nº %d.",
                                 {static_cast<long long>(l.NCON), static_cast<long long>(r + 1)}),
                      "ASIG", r, -1);
      }
      antes.push_back(i);
    }
  }
}

// The summaries of every group, teacher and room at once, in one walk over
// the lines: the same sums as ResumirPreferencias over the lines of one
// entity (its abbreviation as the pattern, "*" for the others), where a line
// of a connection contributes the connection's merged grid once per entity.
class ResumenesEntidades {
 public:
  // Each entity gets NumDias x NumHoras summary entries. Several entities with the same
  // abbreviation are all listed under it and each receives the same sums.
  ResumenesEntidades() : horas_(NumDias * NumHoras) {
    TRecurso* tablas[3] = {Grupos, Profesores, Aulas};
    const int cuentas[3] = {std::min(NumGrupos, MaxGrupos), std::min(NumProfesores, MaxProfesores),
                            std::min(NumAulas, MaxAulas)};
    for (int k = 0; k < 3; ++k) {
      datos_[k].assign(static_cast<size_t>(cuentas[k]) * horas_, TResumenPref{});
      for (int e = 0; e < cuentas[k]; ++e) {
        const TRecurso& r = tablas[k][e];
        if (r.Id == SinValor) continue;
        const std::string a = Abrev(r);
        if (a.find('*') != std::string::npos) continue;  // a pattern: summarised on its own
        porAbrev_[k][a].push_back(e);
      }
    }
    std::unordered_map<int, std::string> conexiones;
    // The key combines kind, entity and connection. As a result, a connection whose several lines
    // name the same entity adds its merged grid to that entity only once.
    std::unordered_set<long long> contadas;  // (kind, entity, connection) already summed
    std::string propio;
    const int nl = std::min(NumLineasAsig, MaxLineasAsig);
    std::vector<int> aulas;
    for (int i = 0; i < nl; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id == SinValor) continue;
      const bool conectada = IndiceValido(l.NCON);
      const char* cuadro = nullptr;
      // The grid is built only when some entity matches the line. A connection's grid merges every
      // used line with that NCON, found by a full scan the first time the connection is met.
      auto cuadroLinea = [&]() -> const char* {
        if (cuadro) return cuadro;
        if (conectada) {
          auto it = conexiones.find(l.NCON);
          if (it == conexiones.end()) {
            std::string c(CeldasPorCapa, '.');
            for (int j = 0; j < nl; ++j)
              if (LineasAsig[j].Id != SinValor && LineasAsig[j].NCON == l.NCON) Mezclar(c.data(), LineasAsig[j]);
            it = conexiones.emplace(l.NCON, std::move(c)).first;
          }
          return cuadro = it->second.data();
        }
        propio.assign(CeldasPorCapa, '.');
        Mezclar(propio.data(), l);
        return cuadro = propio.data();
      };
      auto sumar = [&](int k, int e) {
        if (conectada && !contadas.insert((static_cast<long long>(k) * MaxProfesores + e) * MaxConexiones + l.NCON).second)
          return;
        Sumar(&datos_[k][static_cast<size_t>(e) * horas_], cuadroLinea());
      };
      for (int k = 0; k < 2; ++k) {
        auto it = porAbrev_[k].find(Texto(k == 0 ? l.GRUP : l.PROF));
        if (it != porAbrev_[k].end())
          for (int e : it->second) sumar(k, e);
      }
      // One line may list several rooms. Sorting and removing duplicates keeps a room named twice
      // from being summed twice for the same line.
      aulas.clear();
      for (const auto& a : l.AULA) {
        auto it = porAbrev_[2].find(Texto(a));
        if (it != porAbrev_[2].end()) aulas.insert(aulas.end(), it->second.begin(), it->second.end());
      }
      std::sort(aulas.begin(), aulas.end());
      aulas.erase(std::unique(aulas.begin(), aulas.end()), aulas.end());
      for (int e : aulas) sumar(2, e);
    }
  }

  // The summary of entity e of kind k (0 group, 1 teacher, 2 room) into
  // resumen; abbreviations that are patterns go through ResumirPreferencias.
  void Copiar(int k, int e, TResumenPref* resumen) const {
    // A pattern abbreviation is summed over every line it matches, with "*" in the other two
    // places, instead of being read from the one-walk tables.
    const TRecurso& r = (k == 0 ? Grupos : (k == 1 ? Profesores : Aulas))[e];
    const std::string a = Abrev(r);
    if (a.find('*') != std::string::npos) {
      ResumirPreferencias("*", k == 0 ? a.c_str() : "*", k == 1 ? a.c_str() : "*", k == 2 ? a.c_str() : "*", 0,
                          resumen);
      return;
    }
    std::copy_n(&datos_[k][static_cast<size_t>(e) * horas_], horas_, resumen);
  }

 private:
  static std::string Texto(const char* t) { return std::string(t, strnlen(t, LongAbrev)); }
  // Merges the grid and codes of the line's teacher, group and room, skipping any invalid or
  // out-of-range index, then adds the line's own codes.
  static void Mezclar(char* cuadro, const TLineaAsig& m) {
    auto recurso = [&](const TRecurso* tabla, int maximo, int indice) {
      if (!tabla || !IndiceValido(indice) || indice < 0 || indice >= maximo) return;
      MezclarCuadro(cuadro, tabla[indice].Cuadro, 0);
      MezclarCodigosPref(cuadro, tabla[indice].CodigosPref, 0);
    };
    recurso(Profesores, MaxProfesores, m.IndProfesor);
    recurso(Grupos, MaxGrupos, m.IndGrupo);
    recurso(Aulas, MaxAulas, m.IndAula);
    MezclarCodigosPref(cuadro, m.CodigosPref, 0);
  }
  void Sumar(TResumenPref* resumen, const char* cuadro) const {
    // Cell 2i is the first half of hour i and cell 2i+1 the second. Each line adds one to the
    // available or prohibited count of each half.
    auto disponible = [](char c) { return c == '.' || c == 'a' || c == 'd' || c == 'o' || c == 'p'; };
    for (int i = 0; i < horas_; ++i) {
      const char primera = cuadro[2 * i], segunda = cuadro[2 * i + 1];
      resumen[i].DisponiblesPrimera += disponible(primera);
      resumen[i].ProhibidasPrimera += CeldaProhibida(primera);
      resumen[i].DisponiblesSegunda += disponible(segunda);
      resumen[i].ProhibidasSegunda += CeldaProhibida(segunda);
    }
  }
  int horas_;
  std::vector<TResumenPref> datos_[3];
  std::unordered_map<std::string, std::vector<int>> porAbrev_[3];
};

// The per-hour comparison of the summaries with the class hours.
int AdvertirResumenes() {
  const int horas = NumDias * NumHoras;
  const char* lugares[3] = {"EN PRUEBAS 1", "EN PRUEBAS 2", "EN PRUEBAS 3"};
  std::vector<TResumenPref*> buffers;
  for (const char* lugar : lugares) {
    // The buffers are allocated all or nothing: on a failure, those already made are released
    // before the memory message and the 0 result.
    TResumenPref* b = new (std::nothrow) TResumenPref[static_cast<size_t>(NumDias) * NumHoras * 4]();
    if (!b) {
      for (TResumenPref* p : buffers) delete[] p;
      shell::MemoriaInsuficiente(lugar);
      return 0;
    }
    buffers.push_back(b);
  }
  TResumenPref* resumen = buffers[0];
  const ResumenesEntidades resumenes;
  const int ng = std::min(NumGrupos, MaxGrupos);
  for (int g = 0; g < ng; ++g) {
    const TRecurso& r = Grupos[g];
    if (r.Id == SinValor) continue;
    const std::string abrev = Abrev(r);
    resumenes.Copiar(0, g, resumen);
    int permitidas = 0;
    for (int d = 0; d < NumDias; ++d)
      for (int h = 0; h < NumHoras; ++h) {
        const TResumenPref& x = resumen[d * NumHoras + h];
        const int a = x.DisponiblesPrimera, p = x.ProhibidasPrimera;
        // Each hour with at least one available line allows both of its half hours. An hour where
        // the group's own cell is usable, fewer than 3 lines are available and at least one
        // forbids it gets a warning. For example, a = 2 and p = 1 warn.
        if (a > 0) permitidas += 2;
        if (r.Cuadro[CeldaDeDiaFranja(d, 2 * h)] < 'x' && a < 3 && p > 0)
          AnadirError(Formateado("SNAsigPermit",
                                 "Nº de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d",
                                 {abrev, std::string(shell::NombresDias[d]), static_cast<double>(h + 1),
                                  static_cast<long long>(a)}),
                      "GRUPOS", FilaGrupo[g] - 1, -1);
      }
    if (HorasClaseGrupo[g] > permitidas)
      AnadirError(ConValor("SNHorClaMayorGrup", "Nº de h. de clase mayor que nº de h. permit. en grupo ", abrev),
                  "GRUPOS", FilaGrupo[g] - 1, -1);
  }
  const int np = std::min(NumProfesores, MaxProfesores);
  for (int p = 0; p < np; ++p) {
    const TRecurso& r = Profesores[p];
    if (r.Id == SinValor) continue;
    const std::string abrev = Abrev(r);
    resumenes.Copiar(1, p, resumen);
    int permitidas = 0;
    bool alguno = false;
    for (int k = 0; k < horas; ++k) {
      const TResumenPref& x = resumen[k];
      // A teacher with no summed line at all gets no warning. Any hour that some line marks,
      // available or prohibited, counts as two allowed half hours.
      alguno = alguno || x.DisponiblesPrimera || x.ProhibidasPrimera || x.DisponiblesSegunda || x.ProhibidasSegunda;
      if (x.DisponiblesPrimera + x.ProhibidasPrimera > 0) permitidas += 2;
    }
    if (alguno && HorasClaseProfesor[p] > permitidas)
      AnadirError(ConValor("SNHorClaMayorProf", "Nº de h. de clase mayor que nº de h. permit. en prof. ", abrev),
                  "PROFES", FilaProfesor[p] - 1, -1);
  }
  const int na = std::min(NumAulas, MaxAulas);
  for (int a = 0; a < na; ++a) {
    const TRecurso& r = Aulas[a];
    if (r.Id == SinValor) continue;
    const std::string abrev = Abrev(r);
    resumenes.Copiar(2, a, resumen);
    int permitidas = 0;
    for (int k = 0; k < horas; ++k) {
      const int suma = resumen[k].DisponiblesPrimera + resumen[k].ProhibidasPrimera;
      // Here the count grows by the number of lines at that hour, not by two. For example, 3 lines
      // at an hour add 3.
      if (suma > 0) permitidas += suma;
    }
    if (HorasClaseAula[a] > permitidas)
      AnadirError(ConValor("SNHorClaMayorAula", "Nº de h. de clase mayor que nº de h. permit. en aula ", abrev),
                  "AULAS", FilaAula[a] - 1, -1);
  }
  for (TResumenPref* p : buffers) delete[] p;
  return 1;
}

}  // namespace

int ComprobarDatos() {
  // Without the figure arrays or the validation hooks, the function returns 0 and leaves the error
  // list untouched.
  if (!HorasClaseGrupo || !HorasClaseProfesor || !HorasClaseAula || !CargaGrupo || !CargaProfesor || !CargaAula ||
      !DificultadLineas || !PesoConexion || !ValidacionDatos.Completa())
    return 0;
  AdvertenciasHalladas = 0;
  database::VaciarErrores();
  if (AjustarVistaErrores) AjustarVistaErrores();
  // With no subject names, the emptied list stays empty and HayErrores is cleared.
  if (NumNombresAsig < 1) {
    HayErrores = 0;
    return 0;
  }
  AnadirError(shell::TraducirTexto("SErrores", "ERRORES:"), "", -1, -1);
  bool fallida = false;
  if (NumLineasAsig < 1) {
    AnadirError(shell::TraducirTexto("SNoHayAsig", "No hay asignaturas para colocar."), "", -1, -1);
    HayErrores = 1;
    return 0;
  }
  if (!RenumerarLineasSeparada()) return 0;

  const TValidacionDatos& v = ValidacionDatos;
  // HayErrores is cleared before each validator so that its own finding can be read after it.
  // fallida keeps every finding for the final result. The three resource validators run without a
  // reset between them, which leaves fallida the same.
  HayErrores = 0;
  v.ValidarNombresAsig();
  fallida |= HayErrores != 0;
  HayErrores = 0;
  v.ValidarLineasAsig();
  fallida |= HayErrores != 0;
  HayErrores = 0;
  v.AsegurarAsigProfIndet();
  v.ValidarAsigProf();
  fallida |= HayErrores != 0;
  v.ValidarRecursos("Grup", -1);
  fallida |= HayErrores != 0;
  v.ValidarRecursos("Prof", -1);
  fallida |= HayErrores != 0;
  v.ValidarRecursos("Aula", -1);
  fallida |= HayErrores != 0;

  PrepararDatosActivo = 1;
  if (!PrepararDatos()) return 0;
  PrepararDatosActivo = 0;
  {
    // Every entity's class time in one walk over the lines.
    const THorasRecursos horas = CalcularHorasRecursos();
    for (int g = 0; g < std::min(NumGrupos, MaxGrupos); ++g)
      if (Grupos[g].Id != SinValor) HorasClaseGrupo[g] = horas.grupos[static_cast<size_t>(g)];
    for (int p = 0; p < std::min(NumProfesores, MaxProfesores); ++p)
      if (Profesores[p].Id != SinValor) HorasClaseProfesor[p] = horas.profesores[static_cast<size_t>(p)];
    for (int a = 0; a < std::min(NumAulas, MaxAulas); ++a)
      if (Aulas[a].Id != SinValor) HorasClaseAula[a] = horas.aulas[static_cast<size_t>(a)];
  }
  PrepararDatosActivo = 1;

  CuadrosLinea cuadros;
  // The same CuadrosLinea is reused by the line warnings, so connection grids are merged once.
  // Unused lines keep their earlier CeldasDisponibles.
  const int nl = std::min({NumLineasAsig, MaxLineasAsig, EntradasDificultad});
  for (int i = 0; i < nl; ++i) {
    DificultadLineas[i].Linea = i;
    if (EnUso(LineasAsig[i])) DificultadLineas[i].CeldasDisponibles = ContarCeldasDisponibles(cuadros.Cuadro(i), nullptr);
  }
  // Entry 0 is never written; connections are numbered from 1.
  for (int c = 1; c < NumPesosConexion; ++c) PesoConexion[c] = ContarLineasConexion(c);

  if (HacerComprobaciones) {
    const platform::Answer respuesta =
        platform::ui().messageBox(shell::TraducirTexto("SHacerComprob", " ¿ HACER COMPROBACIONES ? "),
                                  shell::TituloAtencion, platform::MessageIcon::Question, platform::Buttons::YesNo);
    // Declining clears HayErrores, so the result then rests on the validators alone.
    if (respuesta != platform::Answer::Yes) {
      HayErrores = 0;
    } else {
      platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
      platform::ui().setBusyCursor(true);
      AnadirError(shell::TraducirTexto("SADVERTENCIAS", "ADVERTENCIAS"), "", -1, -1);
      // HayErrores is cleared here so that AdvertenciasHalladas reflects the warnings only.
      HayErrores = 0;
      AdvertirHuecos(Grupos, NumGrupos, MaxGrupos, HorasClaseGrupo, CargaGrupo, "SHueHorGrup",
                     "Nº de huecos menor que nº de horas de clase en grupo: ", "GRUPOS", FilaGrupo);
      AdvertirHuecos(Profesores, NumProfesores, MaxProfesores, HorasClaseProfesor, CargaProfesor, "SHueHorProf",
                     "Nº de huecos menor que nº de horas de clase en prof: ", "PROFES", FilaProfesor);
      AdvertirMaximoDiario();
      AdvertirHuecos(Aulas, NumAulas, MaxAulas, HorasClaseAula, CargaAula, "SHueHorAula",
                     "Nº de huecos menor que nº de horas de clase en aula: ", "AULAS", FilaAula);
      if (!RenumerarLineasPropia()) return 0;
      AdvertirLineas(cuadros);
      if (!AdvertirResumenes()) return 0;
      AdvertenciasHalladas = HayErrores != 0;
    }
  }
  // A validator finding always makes the result 0. Otherwise any warning written also gives 0.
  if (fallida) {
    HayErrores = 1;
    return 0;
  }
  return HayErrores ? 0 : 1;
}

}  // namespace model
