/*
 * Checks the school's in-memory records and writes one error row per problem through AnadirError,
 * each row pointing at the row number the user sees. NumerarFilas fills the row-number arrays
 * (FilaNombreAsig, FilaAsigProf, FilaGrupo, ...) that every per-record check reads, so a
 * single-record check relies on an earlier numbering. The whole-table validators raise Validando
 * for their span and write a heading row. They share lookups prepared once with the per-record
 * checks through file-scope pointers (AbrevsNombres, ContextoActual), which are set only during
 * their loop; a per-record check called alone searches or builds its own. ValidarFilaAsigProf on
 * the last index also runs the cross-row group-count pass.
 */
#include "editors/core/data_validation.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"

namespace editors {

using namespace model;
using database::AnadirError;

uint8_t ValidacionActiva = 1;
// Its entries stay null unless the frame fills them; ValidarAsigProf tests MostrarPestanaAsigProf
// before calling it.
TAccionesMarcoValidacion AccionesMarcoValidacion;

// Looks the message up by key, then fills its placeholders by position from args, passing the
// default text along as well.
std::string TextoValidacion(const char* clave, const char* textoPorDefecto,
                            const std::vector<shell::ArgumentoTexto>& args) {
  return shell::FormatearTexto(shell::TraducirTexto(clave, textoPorDefecto), textoPorDefecto, args);
}

namespace {

// Raises TDataMod::Validando for the life of a validator call.
struct Validando {
  // Without a data module there is no flag to raise, and the guard does nothing.
  Validando() {
    if (database::ModuloDatos) database::ModuloDatos->Validando = 1;
  }
  // Writes 0 on the way out, whatever the flag held on entry.
  ~Validando() {
    if (database::ModuloDatos) database::ModuloDatos->Validando = 0;
  }
};

// Trimmed copy of a fixed text area (at most n bytes).
std::string Recortado(const char* texto, size_t n) {
  // strnlen bounds the scan to n bytes, so a field that fills its whole area with no terminating
  // zero still stops at n; trailing spaces are then dropped: "MAT  " with n 5 gives "MAT".
  size_t l = strnlen(texto, n);
  while (l > 0 && texto[l - 1] == ' ') --l;
  return std::string(texto, l);
}

// The data module's cursor for each numbered table; null without a data module, which makes
// NumerarFilas number the records from memory alone.
platform::DbfCursor* Cursor(TTablaNumerada t) {
  if (!database::ModuloDatos) return nullptr;
  database::TModuloDatos& m = *database::ModuloDatos;
  switch (t) {
    case TTablaNumerada::NombresAsig: return &m.TablaNomAsg;
    case TTablaNumerada::Profesores: return &m.TablaProf;
    case TTablaNumerada::Grupos: return &m.TablaGrup;
    case TTablaNumerada::Aulas: return &m.TablaAula;
    case TTablaNumerada::AsigProf: return &m.TablaAsigProf;
  }
  return nullptr;
}

// Id of record i of the in-memory table, and the count bounding the table.
int IdRegistro(TTablaNumerada t, int i) {
  // Callers keep i below the clamped count; no bound is checked here.
  switch (t) {
    case TTablaNumerada::NombresAsig: return NombresAsig[i].Id;
    case TTablaNumerada::Profesores: return Profesores[i].Id;
    case TTablaNumerada::Grupos: return Grupos[i].Id;
    case TTablaNumerada::Aulas: return Aulas[i].Id;
    case TTablaNumerada::AsigProf: return AsigProfs[i].Id;
  }
  return SinValor;
}
// The in-memory record count; NumerarFilas clamps it to the capacity before indexing with it.
int Cuenta(TTablaNumerada t) {
  switch (t) {
    case TTablaNumerada::NombresAsig: return NumNombresAsig;
    case TTablaNumerada::Profesores: return NumProfesores;
    case TTablaNumerada::Grupos: return NumGrupos;
    case TTablaNumerada::Aulas: return NumAulas;
    case TTablaNumerada::AsigProf: return NumAsigProf;
  }
  return 0;
}

}  // namespace

// Walks the open table in its current order and gives each row whose ID lies in 0..capacidad-1 the
// next number at numeros[ID]. Example: rows with IDs 7, 2, 9 give numeros[7] = 1, numeros[2] = 2
// and numeros[9] = 3.
int NumerarFilas(TTablaNumerada tabla, int* numeros, int capacidad) {
  for (int i = 0; i < capacidad; ++i) numeros[i] = 0;
  int numero = 0;
  int filas = -1;  // rows walked in the open table
  platform::DbfCursor* c = Cursor(tabla);
  if (c && c->isOpen()) {
    // The bookmark brings the user's selected row back once the walk is over.
    const platform::DbfBookmark marca = c->bookmark();
    c->disableControls();
    // Set to 0 only when a table is walked, so -1 afterwards means no open table and the return
    // gives the numbering count instead.
    filas = 0;
    for (c->first(); !c->eof(); c->next()) {
      ++filas;
      const int id = static_cast<int>(c->asInt("ID"));
      if (id >= 0 && id < capacidad) numeros[id] = ++numero;
    }
    if (!marca.isNull()) c->gotoBookmark(marca);
    c->enableControls();
  }
  // Records the table does not hold (all of them when it is not open; the
  // teacher-subject rows the check adds for the lines of an undetermined
  // teacher before the table is filled again) follow its rows in index
  // order, as the next fill writes them: never row 0.
  const int n = std::min(Cuenta(tabla), capacidad);
  // Continues after the table's rows: with 3 rows walked and unnumbered records in use at indexes
  // 4 and 5, they get 4 and 5.
  for (int i = 0; i < n; ++i)
    if (numeros[i] == 0 && IdRegistro(tabla, i) != SinValor) numeros[i] = ++numero;
  // An open but empty table returns 0 even when memory still holds records; ValidarRecursos then
  // writes nothing.
  return filas >= 0 ? filas : numero;
}

// --- Subject names -----------------------------------------------------------

namespace {
// Abbreviation -> how many subject names carry it, for the repeated-name rule.
std::unordered_map<std::string, int>* AbrevsNombres = nullptr;
}  // namespace

// The abbreviation and name are trimmed in place, so the stored record loses its trailing spaces.
// The row comes from FilaNombreAsig[i], which must have been numbered; an unnumbered record gives
// linea -1 and the number 0 in its messages.
void ValidarNombreAsig(int i) {
  if (i < 0 || i >= MaxNombresAsig || NombresAsig[i].Id == SinValor) return;
  TNombreAsig& n = NombresAsig[i];
  RecortarDerecha(n.ABREV);
  RecortarDerecha(n.NOMBRE);
  // linea is the 0-based row AnadirError takes; fila is the 1-based number the message shows.
  const int linea = FilaNombreAsig[i] - 1;
  const long long fila = linea + 1;
  if (n.ABREV[0] == 0)
    AnadirError(TextoValidacion("SErrSinNomAsig", "Sin abreviatura en línea nº %d", {fila}), "NOMASG", linea, 0);
  bool repetida;
  // During ValidarNombresAsig the prepared counts are used, and a count above 1 means another
  // record shares the abbreviation; an empty abbreviation is never reported as repeated. Called
  // alone, the record asks BuscarNombreAsig with its own index instead.
  if (AbrevsNombres) {
    auto it = AbrevsNombres->find(n.ABREV);
    repetida = n.ABREV[0] != 0 && it != AbrevsNombres->end() && it->second > 1;
  } else {
    repetida = BuscarNombreAsig(n.ABREV, i) != SinValor;
  }
  if (repetida)
    AnadirError(TextoValidacion("SErrAbrevRep", "Abreviatura repetida en nº %d", {fila}), "NOMASG", linea, 0);
  // POND must lie in 1..5; this error points at the POND column, the others at item 0.
  if (n.POND < 1 || n.POND > 5)
    AnadirError(TextoValidacion("SErrPond", "Ponderación errónea en línea nº %d (entre 1 y 5)", {fila}), "NOMASG",
                linea, database::CodigoCampo("NOMASG", "POND"));
}

// Rows are numbered first so every message carries the visible row, then the abbreviations are
// counted once; the map lives on this stack, so AbrevsNombres points at it only while the loop
// runs.
void ValidarNombresAsig() {
  if (!ValidacionActiva || !NombresAsig) return;
  Validando v;
  NumerarFilas(TTablaNumerada::NombresAsig, FilaNombreAsig, MaxNombresAsig);
  AnadirError(shell::TraducirTexto("SErrNomAsig", "EN NOMBRES DE ASIGNATURAS"), "NOMASG", -1, -1);
  const int n = std::min(NumNombresAsig, MaxNombresAsig);
  std::unordered_map<std::string, int> abrevs;
  for (int i = 0; i < n; ++i) {
    RecortarDerecha(NombresAsig[i].ABREV);
    // Trimmed before counting so the keys match what ValidarNombreAsig looks up; a record not in
    // use still counts when it keeps an abbreviation.
    if (NombresAsig[i].Id != SinValor || NombresAsig[i].ABREV[0]) ++abrevs[NombresAsig[i].ABREV];
  }
  AbrevsNombres = &abrevs;
  for (int i = 0; i < n; ++i) ValidarNombreAsig(i);
  AbrevsNombres = nullptr;
}

// --- Teacher-subject rows ----------------------------------------------------

namespace {

using ClaveNivel = std::tuple<std::string, std::string, std::string>;  // subject, level, course

// What the rows of one run are compared with, built once per run.
struct ContextoAsigProf {
  std::set<std::pair<std::string, std::string>> nivelesGrupos;  // (level, course) of the groups
  // (subject, level, course) -> connection number -> lines with teacher '*'.
  std::map<ClaveNivel, std::map<int, int>> lineasIndet;
};
// Set by ValidarAsigProf for its loop so every row reuses one context; null otherwise, and a lone
// row check builds a local one.
ContextoAsigProf* ContextoActual = nullptr;

// The group's level and course, trimmed, as compared with a teacher-subject row's NIVEL and CURSO.
std::string NivelDe(const TRecurso& g) { return Recortado(NivelGrupo(g), 5); }
std::string CursoDe(const TRecurso& g) { return Recortado(CursoGrupo(g), 3); }

// Index of the first group whose abbreviation is abrev (exact), per abbreviation.
std::unordered_map<std::string, std::vector<int>> GruposPorAbrev() {
  // Every group in use is kept in index order under its trimmed abbreviation, so the front entry
  // is the lowest index; ConstruirContexto uses only that one, while ComprobarSumasAsigProf tries
  // each.
  std::unordered_map<std::string, std::vector<int>> m;
  const int n = std::min(NumGrupos, MaxGrupos);
  for (int g = 0; g < n; ++g)
    if (Grupos[g].Id != SinValor) m[Recortado(Grupos[g].ABREV, LongAbrev)].push_back(g);
  return m;
}

// Collects the (level, course) pairs the groups use and counts, per subject, level and course of
// the line's group and per connection number, the lines whose teacher starts with '*'. Lines whose
// connection lies outside 0..MaxConexiones-1, or whose group is unknown, are left out.
void ConstruirContexto(ContextoAsigProf& c) {
  const int ng = std::min(NumGrupos, MaxGrupos);
  for (int g = 0; g < ng; ++g)
    if (Grupos[g].Id != SinValor) c.nivelesGrupos.insert({NivelDe(Grupos[g]), CursoDe(Grupos[g])});
  auto grupos = GruposPorAbrev();
  const int nl = std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.PROF[0] != '*' || l.NCON < 0 || l.NCON >= MaxConexiones) continue;
    auto it = grupos.find(Recortado(l.GRUP, LongAbrev));
    if (it == grupos.end()) continue;
    const TRecurso& g = Grupos[it->second.front()];
    ++c.lineasIndet[{Recortado(l.ASIG, LongAbrev), NivelDe(g), CursoDe(g)}][l.NCON];
  }
}

// Counts teacher columns with a non-blank abbreviation, whether or not the column has groups.
int ColumnasConProfesor(const TAsigProf& r) {
  int n = 0;
  for (int k = 0; k < MaxProfesAsig; ++k)
    if (Recortado(r.PR[k], LongAbrev) != "" ) ++n;
  return n;
}

// The column code of teacher column k (from 0) of a teacher-subject row:
// its teacher ("PR") or its number of groups ("NGR").
int ColumnaAsigProf(const char* campo, int k) {
  // Builds the field name and asks its code: campo "PR" and k 0 give "PR1".
  return database::CodigoCampo("ASIGPROF", campo + std::to_string(k + 1));
}

// Errors written through here set ProfIndeterminado to 1, which ValidarAsigProf reads at the end
// to show the tab.
void ErrorAsigProf(const std::string& texto, int linea, int item) {
  AnadirError(texto, "ASIGPROF", linea, item);
  ProfIndeterminado = 1;
}

// The cross-row pass: the groups each row distributes against the lines
// that need it.
void ComprobarSumasAsigProf() {
  // First maps each subject, level and course to its lowest-index row in use. Each '*'-teacher
  // line is then charged to the row matching one of its group's records, and each row compares
  // that count with the sum of its NGR columns.
  const int nr = std::min(NumAsigProf, MaxAsigProf);
  std::vector<int> necesitan(nr, 0);
  // (subject, level, course) -> the first row in use holding it.
  std::map<ClaveNivel, int> primeraFila;
  for (int r = 0; r < nr; ++r) {
    const TAsigProf& f = AsigProfs[r];
    if (f.Id == SinValor) continue;
    primeraFila.emplace(ClaveNivel{Recortado(f.ASIG, LongAbrev), Recortado(f.NIVEL, 6), Recortado(f.CURSO, 4)}, r);
  }
  auto grupos = GruposPorAbrev();
  const int nl = std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.PROF[0] != '*') continue;
    auto it = grupos.find(Recortado(l.GRUP, LongAbrev));
    if (it == grupos.end()) continue;
    const std::string asig = Recortado(l.ASIG, LongAbrev);
    // Groups sharing the abbreviation are tried in index order; the break keeps one line from
    // counting for two rows.
    for (int g : it->second) {
      auto f = primeraFila.find({asig, NivelDe(Grupos[g]), CursoDe(Grupos[g])});
      if (f != primeraFila.end()) {
        ++necesitan[f->second];
        break;
      }
    }
  }
  // Set before BuscarPorAbrev searches Profesores below.
  NumTablaBusqueda = &NumProfesores;
  for (int r = 0; r < nr; ++r) {
    TAsigProf& f = AsigProfs[r];
    const int linea = FilaAsigProf[r] - 1;
    int total = 0;
    // Only a column with groups must name a known teacher; its teacher is trimmed in place first.
    for (int c = 0; c < MaxProfesAsig; ++c) {
      total += f.NGR[c];
      if (f.NGR[c] == 0) continue;
      RecortarDerecha(f.PR[c]);
      const long long col = c + 1, fila = linea + 1;
      if (f.PR[c][0] == 0)
        ErrorAsigProf(TextoValidacion("SErrSinProfCol", "Sin profesor en columna %d, línea %d.", {col, fila}), linea,
                      ColumnaAsigProf("PR", c));
      else if (BuscarPorAbrev(Profesores, f.PR[c], -1) == SinValor)
        ErrorAsigProf(TextoValidacion("SErrProfDescCol", "Profesor desconocido en columna %d línea %d.", {col, fila}),
                      linea, ColumnaAsigProf("PR", c));
    }
    // Example: a row distributing 2 + 1 groups while 4 '*' lines map to it reports puestos 3 and
    // en asignaturas 4.
    if (necesitan[r] != total)
      ErrorAsigProf(TextoValidacion("SErrSimGrupIncorr",
                                    "Suma de grupos en línea %d incorrecto (puestos: %d; en asignaturas:%d)",
                                    {static_cast<long long>(linea + 1), static_cast<long long>(total),
                                     static_cast<long long>(necesitan[r])}),
                    linea, ColumnaAsigProf("NGR", 0));
  }
}

}  // namespace

// Works on the row trimmed in place; errors point at item 0, 1 or 2 for subject, level and course,
// or at the PR1 and NGR1 columns.
void ValidarFilaAsigProf(int indice) {
  if (indice < 0 || indice >= MaxAsigProf) return;
  TAsigProf& r = AsigProfs[indice];
  if (r.Id != SinValor) {
    RecortarDerecha(r.ASIG);
    RecortarDerecha(r.NIVEL);
    RecortarDerecha(r.CURSO);
    const int linea = FilaAsigProf[indice] - 1;
    const long long fila = linea + 1;
    if (r.ASIG[0] == 0)
      ErrorAsigProf(TextoValidacion("SErrSinAsig", "Sin asignatura en línea nº %d", {fila}), linea, 0);
    if (r.NIVEL[0] == 0) ErrorAsigProf(TextoValidacion("SErrSinNivel", "Sin nivel en línea nº %d", {fila}), linea, 1);
    if (r.CURSO[0] == 0) ErrorAsigProf(TextoValidacion("SErrSinCurso", "Sin curso en línea nº %d", {fila}), linea, 2);
    if (r.ASIG[0] != 0 && BuscarNombreAsig(r.ASIG, -1) == SinValor)
      ErrorAsigProf(TextoValidacion("SErrNoExistAsig", "No existe asignatura de línea nº %d", {fila}), linea, 0);
    ContextoAsigProf local;
    ContextoAsigProf* c = ContextoActual;
    if (!c) {
      ConstruirContexto(local);
      c = &local;
    }
    if (!c->nivelesGrupos.count({r.NIVEL, r.CURSO}))
      ErrorAsigProf(TextoValidacion("SErrNoExistNivCur", "No existe Nivel/Curso de línea nº %d", {fila}), linea, 1);
    int grupos = 0;
    for (int k = 0; k < MaxProfesAsig; ++k) grupos += r.NGR[k];
    if (grupos <= 0)
      ErrorAsigProf(TextoValidacion("SErrSinNGrup", "No se ha asignado ningún Nº de grupos en línea nº %d", {fila}),
                    linea, ColumnaAsigProf("NGR", 0));
    const int profesores = ColumnasConProfesor(r);
    if (profesores == 0)
      ErrorAsigProf(TextoValidacion("SErrSinProf", "No se ha asignado ningún profesor en línea nº %d", {fila}), linea,
                    ColumnaAsigProf("PR", 0));
    // One error for each connection whose '*' lines for this subject, level and course outnumber
    // the row's teacher columns: 3 such lines in connection 12 against 2 teachers name connection
    // 12. It is written directly, so ProfIndeterminado is left as it is.
    auto it = c->lineasIndet.find({r.ASIG, r.NIVEL, r.CURSO});
    if (it != c->lineasIndet.end()) {
      for (const auto& [conexion, lineas] : it->second) {
        if (lineas <= profesores) continue;
        // Only the message names the connection; the row is told by LINEA.
        std::string texto = shell::TraducirTexto("SNoSufProfes", "No hay suficientes profesores para la conexión");
        texto += " " + std::to_string(conexion) + ".";
        AnadirError(texto, "ASIGPROF", linea, ColumnaAsigProf("PR", 0));
      }
    }
  }
  // Reached on the last index both in a full run and when that row is checked alone, so both run
  // the cross-row pass.
  if (indice == NumAsigProf - 1) ComprobarSumasAsigProf();
}

void ValidarAsigProf() {
  // Runs only while ProfIndeterminado is set; the tab is shown afterwards only when the flag
  // equals 1, which every ErrorAsigProf call leaves.
  if (!ValidacionActiva || !ProfIndeterminado || !AsigProfs) return;
  Validando v;
  NumerarFilas(TTablaNumerada::AsigProf, FilaAsigProf, MaxAsigProf);
  AnadirError(shell::TraducirTexto("SErrAsigProf", "EN ASIGNATURAS DE PROFESORES"), "ASIGPROF", -1, -1);
  ContextoAsigProf contexto;
  ConstruirContexto(contexto);
  ContextoActual = &contexto;
  const int n = std::min(NumAsigProf, MaxAsigProf);
  for (int i = 0; i < n; ++i) ValidarFilaAsigProf(i);
  ContextoActual = nullptr;
  if (ProfIndeterminado == 1 && AccionesMarcoValidacion.MostrarPestanaAsigProf)
    AccionesMarcoValidacion.MostrarPestanaAsigProf();
}

// --- Teachers, groups and rooms ------------------------------------------------

int ValidarRecursos(const char* tipo, int indice) {
  // Lower-casing the kind lets "Prof", "PROF" and "prof" match; the kind picks the table, its
  // row-number array, count, message keys and table code, and an unknown kind returns 0.
  if (!ValidacionActiva || !tipo) return 0;
  std::string t(tipo);
  for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  TRecurso* tabla;
  int* filas;
  int* cuenta;
  int capacidad;
  TTablaNumerada numerada;
  const char *clave, *cabecera, *codigo;
  int desplazamiento = 0;
  const bool grupos = t == "grup";
  if (grupos) {
    tabla = Grupos, filas = FilaGrupo, cuenta = &NumGrupos, capacidad = MaxGrupos;
    numerada = TTablaNumerada::Grupos, clave = "SErrGrup", cabecera = "EN GRUPOS:", codigo = "GRUPOS";
  } else if (t == "prof") {
    tabla = Profesores, filas = FilaProfesor, cuenta = &NumProfesores, capacidad = MaxProfesores;
    numerada = TTablaNumerada::Profesores, clave = "SErrProf", cabecera = "EN PROFESORES:", codigo = "PROFES";
    // While ProfIndeterminado is set, every reported teacher row shifts by one.
    desplazamiento = ProfIndeterminado ? 1 : 0;
  } else if (t == "aula") {
    tabla = Aulas, filas = FilaAula, cuenta = &NumAulas, capacidad = MaxAulas;
    numerada = TTablaNumerada::Aulas, clave = "SErrAula", cabecera = "EN AULAS:", codigo = "AULAS";
    // The "*" row stands first in aula.DBF with either option.
    desplazamiento = AulaIndeterminada || AulasAlternativas ? 1 : 0;
  } else {
    return 0;
  }
  if (!tabla) return 0;
  Validando v;
  // No rows in the open table, or no records in use without one, means nothing is written, not
  // even the heading.
  if (NumerarFilas(numerada, filas, capacidad) == 0) return 0;
  AnadirError(shell::TraducirTexto(clave, cabecera) + " ", codigo, -1, -1);
  NumTablaBusqueda = cuenta;
  // The repeated-abbreviation test of every record asks one index.
  TIndiceAbrev abreviaturas(tabla, *cuenta);
  const int n = std::min(*cuenta, capacidad);
  int desde = 0, hasta = n;
  // A given index narrows the loop to that record; an index at or past the count gives an empty
  // range, so only the heading is written.
  if (indice >= 0) desde = indice, hasta = std::min(indice + 1, n);
  // Cleared after the heading is written, so the heading alone does not make the result 1.
  database::HayErrores = 0;
  // Checks 2 × NumDias × NumHoras cells, capped at CeldasPorCapa: 5 days of 6 hours give 60.
  const int celdas = std::min(2 * NumDias * NumHoras, CeldasPorCapa);
  const bool aulas = t == "aula";  // a room's cell may hold its capacity, a digit
  for (int i = desde; i < hasta; ++i) {
    TRecurso& r = tabla[i];
    if (r.Id == SinValor) continue;
    const int linea = filas[i] - 1 + desplazamiento;
    const long long fila = linea + 1;
    // The untrimmed text is kept so the index can be told of the rename when trimming changed the
    // abbreviation.
    const std::string antes(r.ABREV, strnlen(r.ABREV, LongAbrev));
    RecortarDerecha(r.ABREV);
    if (antes != std::string_view(r.ABREV, strnlen(r.ABREV, LongAbrev))) abreviaturas.Renombrado(i, antes);
    auto error = [&](const char* k, const char* def) { AnadirError(TextoValidacion(k, def, {fila}), codigo, linea, -1); };
    if (r.ABREV[0] == 0) error("SErrSinAbrev", "Nº %d sin abreviatura");
    if (grupos) {
      if (Recortado(NivelGrupo(r), 5).empty()) error("SErrGrupSinNivel", "Grupo nº %d sin nivel");
      if (Recortado(CursoGrupo(r), 3).empty()) error("SErrGrupSinCurso", "Grupo nº %d sin curso");
      const char letra = LetraGrupo(r)[0];
      if (letra == 0 || letra == ' ') error("SErrGrupSinGrupo", "Grupo nº %d sin grupo");
    }
    // A bare "*" is reported with the repeated-abbreviation message.
    if (std::strcmp(r.ABREV, "*") == 0) error("SErrAbrevRep", "Abreviatura repetida en nº %d");
    if (r.ABREV[0] != 0 && abreviaturas.Buscar(r.ABREV, i) < Variable)
      error("SErrAbrevRep", "Abreviatura repetida en nº %d");
    // Allowed marks are . p x z o a d, and digits for rooms; any other character is reset to '.'
    // in memory and reported once per cell, so one record can get several such rows.
    for (int c = 0; c < celdas; ++c) {
      const char ch = r.Cuadro[c];
      bool bien = ch == '.' || ch == 'p' || ch == 'x' || ch == 'z' || ch == 'o' || ch == 'a' || ch == 'd';
      if (aulas && ch >= '0' && ch <= '9') bien = true;
      if (!bien) {
        r.Cuadro[c] = '.';
        error("SErrCaracIncorr", "Caracter incorrecto en el cuadro horario Nº %d");
      }
    }
  }
  return database::HayErrores ? 1 : 0;
}

}  // namespace editors
