#include "editors/core/line_validation.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "database/core/line_numbering.h"
#include "editors/core/data_validation.h"
#include "model/connection_layout.h"
#include "model/lookups.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/text_keys.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "shell/core/general_parameters.h"

namespace editors {

using namespace model;
using database::AnadirError;

namespace {

bool Fijado(int v) { return v != SinValor; }

// The column code of a field of asig.dbf, worked out once per field.
int Columna(const char* campo) {
  static std::unordered_map<std::string, int> codigos;
  auto it = codigos.find(campo);
  if (it == codigos.end()) it = codigos.emplace(campo, database::CodigoCampo("ASIG", campo)).first;
  return it->second;
}

// The text of a field of n bytes without its trailing blanks.
std::string_view Recortada(const char* texto, size_t n) {
  size_t l = strnlen(texto, n);
  while (l > 0 && texto[l - 1] == ' ') --l;
  return std::string_view(texto, l);
}
std::string Recortado(const char* texto, size_t n) { return std::string(Recortada(texto, n)); }

// The text of a line's field once all its fields are trimmed, from the
// length its own trim left: that text when it ends inside the field (the
// trims of the fields after it write after it), else, for a field with no
// end, the text as it reads on now.
template <size_t N>
std::string_view TextoRecortado(const char (&campo)[N], size_t largo) {
  return largo < N ? std::string_view(campo, largo) : std::string_view(campo);
}

// The value of text t in the table, or nullptr (a text too long for a key
// is in none).
template <class V>
V* BuscarTexto(TablaClaves<V>& tabla, std::string_view t) {
  ClaveTexto k;
  return HacerClave(t, k) ? tabla.Buscar(k) : nullptr;
}
template <class V>
void AnadirTexto(TablaClaves<V>& tabla, std::string_view t, const V& v) {
  ClaveTexto k;
  if (HacerClave(t, k)) tabla.Insertar(k, v);
}

// Calls f(e) for each element of a session pattern: a length in half hours
// (a digit, with a following '½' one more), or '(', ')', '.' as negative
// codes. Walked in place: every line is checked at every rebuild.
template <class F>
void RecorrerElementos(const char* patron, F&& f) {
  for (int i = 0; i < LongSesi && patron[i]; ++i) {
    const char c = patron[i];
    if (c >= '0' && c <= '9') {
      int valor = 2 * (c - '0');
      if (i + 1 < LongSesi && patron[i + 1] == CarMedia) ++valor, ++i;
      f(valor);
    } else if (c == '(' || c == ')' || c == '.') {
      f(-c);
    }
  }
}

int CuantosElementos(const char* patron) {
  int n = 0;
  RecorrerElementos(patron, [&n](int) { ++n; });
  return n;
}

// Summed length in half hours of the elements other than '(', ')' and '.'.
int LongitudConectada(const char* sesicon) {
  int total = 0;
  RecorrerElementos(sesicon, [&total](int e) {
    if (e > 0) total += e;
  });
  return total;
}

// Total of a pattern: '½' counts 1, '.', '(' and ')' 0 (the last two only
// when conParentesis), any other character c counts 2 x (c - '0').
int TotalPatron(const char* patron, bool conParentesis) {
  int total = 0;
  for (int i = 0; i < LongSesi && patron[i]; ++i) {
    const char c = patron[i];
    if (c == CarMedia)
      total += 1;
    else if (c == '.' || (conParentesis && (c == '(' || c == ')')))
      continue;
    else
      total += 2 * (c - '0');
  }
  return total;
}

// Whether the connected sessions C can be taken from the sessions S.
bool SesionesConexionCoinciden(const char* sesi, const char* sesicon) {
  const std::string_view s(sesi, strnlen(sesi, LongSesi)), c(sesicon, strnlen(sesicon, LongSesi));
  char usadaS[LongSesi] = {}, usadaC[LongSesi] = {};
  for (size_t i = 1; i < c.size(); ++i) {
    if (c[i] != CarMedia || usadaC[i] || usadaC[i - 1]) continue;
    for (size_t j = 1; j < s.size(); ++j) {
      if (s[j] == CarMedia && s[j - 1] == c[i - 1] && !usadaS[j] && !usadaS[j - 1]) {
        usadaC[i - 1] = usadaC[i] = usadaS[j - 1] = usadaS[j] = 1;
        break;
      }
    }
  }
  for (size_t i = 0; i < c.size(); ++i) {
    const char ch = c[i];
    if (ch == '.' || ch == CarMedia || ch == '(' || ch == ')' || usadaC[i]) continue;
    for (size_t j = 0; j < s.size(); ++j) {
      if (s[j] == ch && !usadaS[j]) {
        usadaC[i] = usadaS[j] = 1;
        break;
      }
    }
  }
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] == '.' || c[i] == '(' || c[i] == ')') usadaC[i] = 1;
  return std::all_of(usadaC, usadaC + c.size(), [](char u) { return u != 0; });
}

// Indexes of one validation run over the lines in use below NumLineasAsig.
struct ContextoLineas {
  // Subject abbreviations, each with the activity flag of its first name.
  TablaClaves<int> nombres;
  TablaClaves<bool> grupos, profesores, aulas;  // exact abbreviations
  std::unordered_map<std::string, std::vector<int>> gruposPorAbrev;
  std::set<std::tuple<std::string, std::string, std::string>> asigProfs;  // subject, level, course
  // Rules 20, 21: lines per (connection, frame).
  std::map<std::pair<int, int>, int> marcosNCon, marcosNConFlex;
  // Lines with both numbers set.
  std::map<std::tuple<int, int, int>, int> ambosNConFlexNivel;  // (NCON, NCONFLEX, NIVELCON)
  std::set<int> nconflexDeAmbos;                                // NCONFLEX of those lines
  std::map<std::pair<int, int>, int> ambosNConNivel;            // (NCON, NIVELCON)
  std::map<int, std::map<int, int>> ambosNConLongitud;          // NCON -> summed SESICON -> lines
  // Lines with NCON set: NCON -> NCONFLEX (SinValor included) -> lines.
  std::map<int, std::map<int, int>> nconNConFlex;
  std::map<int, int> nconSinFlex;  // NCON -> lines without NCONFLEX
  std::set<int> ncons;             // every NCON in use
  // Rule 23: the running sum up to and including each line.
  std::vector<int> sumaNivel;
};
ContextoLineas* ContextoActual = nullptr;

// Per line index, from the last numbering: the number the line's row holds
// (the "Nº" its grid shows; 0 when it was not met), and the row position
// that the error rows written for it carry (-1 when none were written).
std::vector<int> NumeroLinea;
std::vector<int> FilaConErrores;

void PrepararNumeros() {
  NumeroLinea.assign(MaxLineasAsig, 0);
  FilaConErrores.assign(MaxLineasAsig, -1);
}

// The line's subject and group after a message, so that the line is found
// whatever order the grid shows.
std::string ConLinea(std::string texto, const TLineaAsig& l) {
  std::string quien = Recortado(l.ASIG, LongAbrev);
  const std::string grupo = Recortado(l.GRUP, LongAbrev);
  if (!grupo.empty()) quien += (quien.empty() ? "" : " ") + grupo;
  if (!quien.empty()) texto += " (" + quien + ")";
  return texto;
}

void ConstruirContexto(ContextoLineas& c) {
  const int nn = std::min(NumNombresAsig, MaxNombresAsig);
  c.nombres.Vaciar(static_cast<size_t>(std::max(nn, 0)));
  for (int i = 0; i < nn; ++i) {
    const TNombreAsig& n = NombresAsig[i];
    if (n.Id == SinValor && !n.ABREV[0]) continue;
    const std::string_view a = Recortada(n.ABREV, LongAbrev);
    if (a.empty()) continue;
    AnadirTexto(c.nombres, a, n.ACTIV);
  }
  auto recursos = [](const TRecurso* t, int n, TablaClaves<bool>& s) {
    s.Vaciar(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) AnadirTexto(s, Recortada(t[i].ABREV, LongAbrev), true);
  };
  recursos(Grupos, std::min(NumGrupos, MaxGrupos), c.grupos);
  recursos(Profesores, std::min(NumProfesores, MaxProfesores), c.profesores);
  recursos(Aulas, std::min(NumAulas, MaxAulas), c.aulas);
  for (int g = 0; g < std::min(NumGrupos, MaxGrupos); ++g)
    if (Grupos[g].Id != SinValor) c.gruposPorAbrev[Recortado(Grupos[g].ABREV, LongAbrev)].push_back(g);
  for (int r = 0; r < std::min(NumAsigProf, MaxAsigProf); ++r) {
    const TAsigProf& f = AsigProfs[r];
    if (f.Id == SinValor) continue;
    c.asigProfs.insert({Recortado(f.ASIG, LongAbrev), Recortado(f.NIVEL, 6), Recortado(f.CURSO, 4)});
  }
  const int nl = std::min(NumLineasAsig, MaxLineasAsig);
  c.sumaNivel.assign(nl, 0);
  std::map<std::pair<int, int>, int> acumulado;  // (NCONFLEX, NIVELCON) -> running sum
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor) continue;
    const int marco = LineasAux ? LineasAux[i].Marco : 0;
    const bool nc = Fijado(l.NCON), nf = Fijado(l.NCONFLEX);
    if (nc) {
      ++c.marcosNCon[{l.NCON, marco}];
      ++c.nconNConFlex[l.NCON][l.NCONFLEX];
      if (!nf) ++c.nconSinFlex[l.NCON];
      c.ncons.insert(l.NCON);
    }
    if (nf) {
      ++c.marcosNConFlex[{l.NCONFLEX, marco}];
      int& suma = acumulado[{l.NCONFLEX, l.NIVELCON}];
      suma += LongitudConectada(l.SESICON);
      c.sumaNivel[i] = suma;
    }
    if (nc && nf) {
      ++c.ambosNConFlexNivel[{l.NCON, l.NCONFLEX, l.NIVELCON}];
      c.nconflexDeAmbos.insert(l.NCONFLEX);
      ++c.ambosNConNivel[{l.NCON, l.NIVELCON}];
      ++c.ambosNConLongitud[l.NCON][LongitudConectada(l.SESICON)];
    }
  }
}

int Buscar(const std::map<std::pair<int, int>, int>& m, int a, int b) {
  auto it = m.find({a, b});
  return it == m.end() ? 0 : it->second;
}

// Lines with number n other than those of frame marco.
int OtroMarco(const std::map<std::pair<int, int>, int>& m, int n, int marco) {
  int total = 0;
  for (auto it = m.lower_bound({n, -1000}); it != m.end() && it->first.first == n; ++it)
    if (it->first.second != marco) total += it->second;
  return total;
}

// linea: the row position the error rows carry, for the jump to the line.
void ValidarLinea(ContextoLineas& cx, int indice, int linea) {
  TLineaAsig& l = LineasAsig[indice];
  if (l.Id == SinValor) return;
  const size_t largoAsig = RecortarDerechaLargo(l.ASIG), largoGrup = RecortarDerechaLargo(l.GRUP),
               largoProf = RecortarDerechaLargo(l.PROF);
  size_t largoAula[MaxAulasLinea];
  for (int k = 0; k < MaxAulasLinea; ++k) largoAula[k] = RecortarDerechaLargo(l.AULA[k]);
  RecortarDerecha(l.SESI);
  RecortarDerecha(l.SESICON);
  const std::string_view asig = TextoRecortado(l.ASIG, largoAsig), grup = TextoRecortado(l.GRUP, largoGrup),
                         prof = TextoRecortado(l.PROF, largoProf);
  const TLineaAux* aux = AccederLineaAux(indice);
  // The message names the line by its number in the grid, which may differ
  // from its position in the walk (an entity tab numbers its own lines).
  const int numero = indice < static_cast<int>(NumeroLinea.size()) ? NumeroLinea[indice] : 0;
  const long long fila = numero > 0 ? numero : linea + 1;
  // Each row names the field it is about, for the jump from the error list.
  auto anadir = [&](const std::string& texto, const char* campo) {
    AnadirError(ConLinea(texto, l), "ASIG", linea, Columna(campo));
    if (linea >= 0 && indice < static_cast<int>(FilaConErrores.size())) FilaConErrores[indice] = linea;
  };
  auto error = [&](const char* clave, const char* def, const char* campo) {
    anadir(TextoValidacion(clave, def, {fila}), campo);
  };
  auto errorArgs = [&](const char* clave, const char* def, std::vector<shell::ArgumentoTexto> args,
                       const char* campo) {
    anadir(TextoValidacion(clave, def, args), campo);
  };
  const int h = ConvertirHora(l.NHORAS);
  const bool nc = Fijado(l.NCON), nf = Fijado(l.NCONFLEX), nv = Fijado(l.NIVELCON);

  // 1-8: subject, activity, group, teacher, rooms.
  if (!BuscarTexto(cx.nombres, asig)) error("SErrAsigDesc", "Asignatura desconocida en línea nº %d", "ASIG");
  const std::string_view activ = Recortada(l.ACTIV, LongAbrev);
  if (!activ.empty()) {
    const int* activa = BuscarTexto(cx.nombres, activ);
    if (!activa || !*activa) error("SErrActivDesc", "Actividad desconocida en línea nº %d", "ACTIV");
  }
  // abrev is the text of the field at texto.
  auto encontrado = [](TablaClaves<bool>& exactos, const TRecurso* tabla, int* cuenta, std::string_view abrev,
                       const char* texto) {
    if (BuscarTexto(exactos, abrev)) return true;
    NumTablaBusqueda = cuenta;
    return BuscarPorAbrev(tabla, texto, -1) != SinValor;
  };
  if (!grup.empty() && !encontrado(cx.grupos, Grupos, &NumGrupos, grup, l.GRUP))
    error("SErrGrupDesc", "Grupo desconocido en línea nº %d", "GRUP");
  if (!prof.empty() && !encontrado(cx.profesores, Profesores, &NumProfesores, prof, l.PROF))
    error("SErrProfDesc", "Profesor desconocido en línea nº %d", "PROF");
  if (prof.find('*') != std::string_view::npos && prof.size() > 1)
    error("SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d", "PROF");
  if (prof == "*" && grup.empty()) error("SErrProfIndet2", "Profesor indeterminado y sin grupo en línea nº %d", "PROF");
  if (grup.find('*') != std::string_view::npos)
    error("SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d", "GRUP");
  int aulasLlenas = 0;
  bool aulaComodin = false;
  static const char* const camposAula[MaxAulasLinea] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
  for (int k = 0; k < MaxAulasLinea; ++k) {
    const char* a = l.AULA[k];
    if (!a[0]) continue;
    ++aulasLlenas;
    if (std::strchr(a, '*')) aulaComodin = true;
    if (!encontrado(cx.aulas, Aulas, &NumAulas, TextoRecortado(l.AULA[k], largoAula[k]), a))
      error("SErrAulaDesc", "Aula desconocida en línea nº %d", camposAula[k]);
  }

  // 9-13: hours and sessions.
  if (h < 1 || h > 2 * NumDias * NumHoras) error("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", "NHORAS");
  for (int k = static_cast<int>(strnlen(l.SESI, LongSesi)); k < std::min(2 * NumDias, LongSesi); ++k) l.SESI[k] = 0;
  {
    const size_t n = strnlen(l.SESI, LongSesi);
    bool mal = n > 0 && l.SESI[0] == CarMedia;
    for (size_t k = 1; k < n && !mal; ++k) mal = l.SESI[k] == CarMedia && l.SESI[k - 1] == CarMedia;
    if (mal) error("SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)", "SESI");
  }
  if (TotalPatron(l.SESI, false) != h)
    error("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", "SESI");
  if (CuantosElementos(l.SESI) > 14) error("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", "SESI");
  if (l.TIPO[0] != 0 && l.TIPO[0] != ' ' && l.TIPO[0] != 'G' && l.TIPO[0] != 'B')
    error("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", "TIPO");

  // 14-19: connection numbers and levels.
  if (nc && (l.NCON < 1 || l.NCON > 999))
    error("SErrNConIncorr", "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", "NCON");
  if (nf && (l.NCONFLEX < 1 || l.NCONFLEX > 999))
    error("SErrNConFlexIncorr", "Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d", "NCONFLEX");
  if (nv && (l.NIVELCON < 0 || l.NIVELCON > 20))
    error("SErrNivConIncorr", "Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d", "NIVELCON");
  if (nv && !nf) error("SErrNivSinNconF", "Hay nivel de conexión sin nº de conexión flexible en línea nº %d", "NCONFLEX");
  if (nf && !nv) error("SErrConFSinNiv", "Nº de conexión flexible sin nivel en línea nº %d", "NIVELCON");
  if (nf && nv && std::strchr(l.SESICON, '.'))
    error("SErrNoPtosFlex", "No se puede poner puntos en conexión flexible - línea nº %d", "SESICON");

  // 20-31: the line against the other lines, through the indexes.
  const int marco = aux ? aux->Marco : 0;
  const char* difMarco = "Marco horario diferente dentro de conexión %d en línea nº %d";
  if (DosMarcos && nc && OtroMarco(cx.marcosNCon, l.NCON, marco) > 0)
    errorArgs("SErrDifMarcoEnConex", difMarco, {static_cast<long long>(l.NCON), fila}, "NCON");
  if (DosMarcos && nf && OtroMarco(cx.marcosNConFlex, l.NCONFLEX, marco) > 0)
    errorArgs("SErrDifMarcoEnConex", difMarco, {static_cast<long long>(l.NCONFLEX), fila}, "NCONFLEX");
  if (nf && nc && l.NCON == l.NCONFLEX) {
    auto it = cx.ambosNConFlexNivel.find({l.NCON, l.NCONFLEX, l.NIVELCON});
    if (it != cx.ambosNConFlexNivel.end() && it->second > 1)
      errorArgs("SErrIgualNivCon", "Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d",
                {static_cast<long long>(l.NCON), static_cast<long long>(l.NCONFLEX), fila}, "NIVELCON");
  }
  if (nf && indice < static_cast<int>(cx.sumaNivel.size())) {
    const int suma = cx.sumaNivel[indice] / (MediasHoras ? 1 : 2);
    if (suma > ColumnasConexion())
      errorArgs("SErrDemasHorasNiv", "Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d",
                {static_cast<long long>(l.NIVELCON), static_cast<long long>(l.NCONFLEX), fila}, "SESICON");
  }
  if (nf && prof.size() > 0 && prof[0] == '*')
    error("SErrProfIndetConF", "Profesor indeterminado usado en conexión flexible en línea nº %d", "PROF");
  if (nf && (aulasLlenas >= 2 || aulaComodin))
    error("SErrAulaindetConF", "Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.", "AULA0");
  const char* usaConConF = "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d";
  if (nf && cx.nconflexDeAmbos.count(l.NCON))
    errorArgs("SErrNUsaConConF", usaConConF, {static_cast<long long>(l.NCON), fila}, "NCON");
  if (nc && nf && Buscar(cx.ambosNConNivel, l.NCON, l.NIVELCON) > 1)
    errorArgs("SErr2AsigNivelCon", "Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d",
              {static_cast<long long>(l.NCONFLEX), fila}, "NIVELCON");
  if (nc && nf) {
    const auto& longitudes = cx.ambosNConLongitud[l.NCON];
    const int propia = LongitudConectada(l.SESICON);
    bool otra = false;
    for (const auto& [longitud, n] : longitudes) otra = otra || (longitud != propia && n > 0);
    if (otra)
      error("SErrAsigIgualNSes",
            "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d", "SESICON");
  }
  const char* flexNoFlex = "Conex. normal %d usada dentro y fuera de conex. flexible %d. Línea nº %d";
  if (nc && nf) {
    int otras = 0;
    for (const auto& [flex, n] : cx.nconNConFlex[l.NCON])
      if (flex != l.NCONFLEX) otras += n;
    if (otras > 0)
      errorArgs("SErrNConFlexNoFlex", flexNoFlex,
                {static_cast<long long>(l.NCON), static_cast<long long>(l.NCONFLEX), fila}, "NCON");
  }
  if (nf && nc && cx.nconSinFlex.count(l.NCON))
    errorArgs("SErrNConFlexNoFlex", flexNoFlex,
              {static_cast<long long>(l.NCON), static_cast<long long>(l.NCONFLEX), fila}, "NCON");
  if (nf && cx.ncons.count(l.NCONFLEX))
    errorArgs("SErrNUsaConConF", usaConConF, {static_cast<long long>(l.NCONFLEX), fila}, "NCONFLEX");

  // 32-36: connected sessions.
  const bool conSesicon = l.SESICON[0] != 0;
  if (!conSesicon && (nc || nf))
    error("SErrConexSinSes", "Hay nº de conexión y no hay sesiones conectadas en línea nº %d", "SESICON");
  if (conSesicon && !nc && !nf)
    error("SErrSesSinConex", "Hay sesiones conectadas y no hay nº de conexión en línea nº %d", "NCON");
  if (prof == "*" && conSesicon && TotalPatron(l.SESICON, true) != h)
    error("SErrTotSesDif", "Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d", "SESICON");
  for (int k = static_cast<int>(strnlen(l.SESICON, LongSesi)); k < std::min(2 * NumDias, LongSesi); ++k)
    l.SESICON[k] = 0;
  if (!SesionesConexionCoinciden(l.SESI, l.SESICON))
    error("SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d", "SESICON");
  if (conSesicon && std::strspn(l.SESICON, ".") == strnlen(l.SESICON, LongSesi))
    error("SErrSesConexIncorr", "Sesiones de conexión incorrectas en línea nº %d", "SESICON");

  // 37: an indeterminate teacher needs a teacher-subject row per group.
  if (!prof.empty() && prof[0] == '*') {
    auto it = cx.gruposPorAbrev.find(std::string(grup));
    if (it != cx.gruposPorAbrev.end()) {
      for (int g : it->second) {
        const TRecurso& gr = Grupos[g];
        if (!cx.asigProfs.count({l.ASIG, Recortado(NivelGrupo(gr), 5), Recortado(CursoGrupo(gr), 3)}))
          error("SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en línea nº %d", "PROF");
      }
    }
  }

  // 38-39: parentheses.
  const std::string_view sc(l.SESICON, strnlen(l.SESICON, LongSesi));
  const size_t abre = sc.rfind('('), cierra = sc.rfind(')');
  if (abre != std::string_view::npos && cierra == std::string_view::npos)
    error("SErrFaltParent", "Falta cierre de paréntesis en línea nº %d", "SESICON");
  if (abre != std::string_view::npos && cierra == abre + 1)
    error("SErrParentVac", "Paréntesis vacío en línea nº %d", "SESICON");
}

}  // namespace

void NumerarLineasAsig() {
  if (!LineasAux) return;
  for (int i = 0; i < MaxLineasAsig; ++i) LineasAux[i].FilaTabla = 0;
  PrepararNumeros();
  platform::DbfCursor* t = database::ModuloDatos ? &database::ModuloDatos->TablaAsig : nullptr;
  if (t && t->isOpen() && t->database()) {
    // Each line is named by the number of its row, whatever filter or range
    // the frame's cursors show: the number the grids show and the error
    // list's jump looks for.
    for (const auto& [id, n] : database::NumerosDeLineas(*t->database()))
      if (id >= 0 && id < MaxLineasAsig) LineasAux[id].FilaTabla = NumeroLinea[id] = n;
    return;
  }
  int numero = 0;
  const int n = std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < n; ++i)
    if (LineasAsig[i].Id != SinValor) LineasAux[i].FilaTabla = ++numero;
}

namespace {

// A '½' in a line's hours or sessions puts the document in half hours
// before the lines are checked in that unit: the mode, the period tables and
// a timetable's records switch together, the lessons the switch takes off
// named first. When the records cannot be rebuilt, or the user will not
// have those lessons go, the mode stays, agreeing with them, and the next
// validation asks again. Not while the sessions are being rebuilt (the data
// check of a rebuild validates the lines): the rebuild has emptied them, so
// the switch could name nothing, and the old sessions it carries over would
// go to the other unit unasked; the rebuild builds them in the mode in
// force.
void MediasHorasDeLineas() {
  if (!MediasHoras && !RegenerandoSesiones() && ComprobarMediasHoras() == 1) shell::FijarMediasHoras(true);
}

int FilaDeLinea(int indice) {
  const TLineaAux* aux = AccederLineaAux(indice);
  return (aux ? aux->FilaTabla : 0) - 1;
}

}  // namespace

void ValidarLineaAsig(int indice) {
  if (!AccederLineaAsig(indice)) return;
  MediasHorasDeLineas();
  if (ContextoActual) {
    ValidarLinea(*ContextoActual, indice, FilaDeLinea(indice));
    return;
  }
  ContextoLineas cx;
  ConstruirContexto(cx);
  ValidarLinea(cx, indice, FilaDeLinea(indice));
}

void RevisarLineaAsig(int indice) {
  if (!ValidacionActiva || !LineasAsig || indice < 0 || indice >= static_cast<int>(FilaConErrores.size())) return;
  const int linea = FilaConErrores[indice];
  if (linea < 0) return;
  FilaConErrores[indice] = -1;
  database::QuitarErrores("ASIG", linea);
  if (LineasAsig[indice].Id == SinValor) return;
  MediasHorasDeLineas();
  // A stored row left its number in FilaTabla.
  if (const TLineaAux* aux = AccederLineaAux(indice)) NumeroLinea[indice] = aux->FilaTabla;
  ContextoLineas cx;
  ConstruirContexto(cx);
  ValidarLinea(cx, indice, linea);
}

void ValidarLineasAsig() {
  if (!ValidacionActiva || !LineasAsig) return;
  if (database::ModuloDatos) database::ModuloDatos->Validando = 1;
  NumerarLineasAsig();
  database::HayErroresAsig = 0;
  AnadirError(shell::TraducirTexto("SErrAsig", "EN ASIGNATURAS"), "ASIG", -1, -1);
  NumLineasAsig = 0;
  for (int i = MaxLineasAsig - 1; i >= 0; --i)
    if (LineasAsig[i].Id != SinValor) {
      NumLineasAsig = i + 1;
      break;
    }
  MediasHorasDeLineas();
  ContextoLineas cx;
  ConstruirContexto(cx);
  ContextoActual = &cx;
  for (int i = 0; i < NumLineasAsig; ++i) ValidarLinea(cx, i, FilaDeLinea(i));
  ContextoActual = nullptr;
  if (AccionesMarcoValidacion.AjustarFiltroAsig) AccionesMarcoValidacion.AjustarFiltroAsig(database::HayErroresAsig);
  if (database::ModuloDatos) database::ModuloDatos->Validando = 0;
}

}  // namespace editors
