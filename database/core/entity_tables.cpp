/*
 * Moves the model's in-memory records (subject names, teachers, groups, rooms) into the data
 * module's DBF working tables and back. It also rebuilds the level-course and department tables
 * and gives the data-entry grids line filters and row-number helpers. Fills close the list twin,
 * empty and reopen the table with controls frozen, and append one row per valid record under
 * Llenando. They then rewind, enable controls and reopen the twin. Stores write pending edits,
 * walk every row, rebuild each model record at its ID along with the row-position map, restore the
 * bookmark and call the validator seam. Every entry point returns silently when
 * database::ModuloDatos or the model array it needs is null.
 */
#include "database/core/entity_tables.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "database/core/data_module_core.h"
#include "database/core/field_copy.h"
#include "model/availability.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace dataentry {

using namespace model;
using platform::DbfCursor;
using platform::DbfFilter;

// Hooks a fill calls with the resource kind ('P', 'G' or 'A') before closing and after reopening
// the tables; a hook left empty is skipped.
TAccionesVistasEntidad AccionesVistasEntidad;

namespace {

database::TModuloDatos* Modulo() { return database::ModuloDatos; }

// Raises LlenandoTablas for the life of a fill.
struct Llenando {
  // Sets the flag to 1 and back to 0 rather than to its previous value; the destructor also runs
  // when a fill throws.
  Llenando() { Modulo()->LlenandoTablas = 1; }
  ~Llenando() { Modulo()->LlenandoTablas = 0; }
};

// Empties a table through the data module and opens it with its controls
// frozen; the caller enables them.
void VaciarYAbrir(DbfCursor& tabla) {
  // Closed first and reopened after emptying, so the cursor shows the empty file.
  tabla.close();
  Modulo()->VaciarTabla(tabla);
  tabla.open();
  tabla.disableControls();
}

void AbrirSiCerrada(DbfCursor& tabla) {
  if (!tabla.isOpen()) tabla.open();
}

// Writes any unposted edit of a table before it is read whole (a new row
// nobody typed into is dropped).
void EscribirPendiente(DbfCursor& tabla) {
  if (tabla.isOpen()) tabla.writePending();
}

std::string PreferenciasTexto(const char* codigos) {
  // Zero-initialised, so the text ends at the first zero byte DecodificarPref leaves.
  char texto[LongMacroPref + 1] = {};
  DecodificarPref(codigos, texto);
  return texto;
}

// The meaningful part of an availability grid split over CUAD1 (first 200
// characters) and CUAD2 (the rest).
void EscribirCuadro(DbfCursor& t, const char* cuadro) {
  // n is twice days times hours, clamped to one layer of the grid. With 5 days and 30 hours, n is
  // 300: CUAD1 gets 200 characters and CUAD2 the other 100. With 5 days and 12 hours, n is 120,
  // all in CUAD1, and CUAD2 is written empty.
  const int n = std::clamp(NumDias * NumHoras * 2, 0, static_cast<int>(CeldasPorCapa));
  const std::string todo(cuadro, static_cast<size_t>(n));
  t.setText("CUAD1", todo.substr(0, 200));
  t.setText("CUAD2", n > 200 ? todo.substr(200) : std::string());
}

// Default colours of a subject name or connection kept in range; the record
// takes the corrections.
void CorregirColores(int& fondo, int& estilo, int& fuente, int n) {
  // Background and font colours at or above 16777215 are replaced: the background by the
  // connection colour for position n, the font by 0. A style above 7 becomes 0. The references
  // write into the record itself.
  if (fondo >= 16777215) fondo = ObtenerColorConexion(n);
  if (estilo > 7) estilo = 0;
  if (fuente >= 16777215) fuente = 0;
}

int Numero(const DbfCursor& t, const char* campo) {
  // Blank or non-numeric text reads as 0.
  long v = 0;
  return LeerEntero(t.text(campo), v) ? static_cast<int>(v) : 0;
}

// The "*" row with ID Variable that the room filter for "*" matches through AULAN; its N is 0.
void PseudoFila(DbfCursor& t, const char* nombre) {
  t.append();
  t.setInt("N", 0);
  t.setInt("ID", Variable);
  t.setText("ABREV", "*");
  t.setText("NOMBRE", nombre);
  t.post();
}

// Fills one of the three resource tables.
template <typename EscribirFila>
void LlenarRecursos(char tipo, DbfCursor& tabla, DbfCursor& lista, TRecurso* registros, int cuenta, int capacidad,
                    int* filas, const char* pseudo, EscribirFila&& escribir) {
  if (!Modulo() || !registros) return;
  lista.close();
  if (AccionesVistasEntidad.CerrarTablas) AccionesVistasEntidad.CerrarTablas(tipo);
  VaciarYAbrir(tabla);
  {
    Llenando llenando;
    int posicion = 0;
    // Only the first min(cuenta, capacidad) records are read.
    for (int i = 0; i < std::min(cuenta, capacidad); ++i) {
      TRecurso& r = registros[i];
      // Records with an Id outside the array are skipped and get no position. Example: Ids 0, 9999
      // and 2 with capacity 100 give filas[0] = 1 and filas[2] = 2.
      if (r.Id < 0 || r.Id >= capacidad) continue;
      filas[r.Id] = ++posicion;
      tabla.append();
      tabla.setInt("N", r.N);
      // ID holds the array index i, while filas is indexed by the record's Id.
      tabla.setInt("ID", i);
      tabla.setText("ABREV", Texto(r.ABREV));
      escribir(tabla, r);
      tabla.setText("PREF", PreferenciasTexto(r.CodigosPref));
      EscribirCuadro(tabla, r.Cuadro);
      tabla.post();
    }
    // The pseudo row goes last, still under Llenando.
    if (pseudo) PseudoFila(tabla, pseudo);
  }
  tabla.first();
  tabla.enableControls();
  lista.open();
  if (AccionesVistasEntidad.AbrirTablas) AccionesVistasEntidad.AbrirTablas(tipo);
}

// Common part of the single-row stores of the three resources.
TRecurso* RecursoDeFila(DbfCursor& t, TRecurso* registros, int r, int capacidad, int& cuenta) {
  // Returns null, storing nothing, for a null array, an index outside the capacity or a closed
  // table.
  if (!registros || r < 0 || r >= capacidad || !t.isOpen()) return nullptr;
  TRecurso& g = registros[r];
  CopiarTexto(g.ABREV, t.text("ABREV"));
  g.N = Numero(t, "N");
  g.Id = r;
  // The occupancy buffers are the model's own, one per record.
  if (cuenta <= r) cuenta = r + 1;
  return &g;
}

// Stores a whole resource table; false when nothing was stored.
template <typename Guardar>
void GuardarRecursos(DbfCursor& tabla, DbfCursor& lista, int& cuenta, int capacidad, int* filas, Guardar&& guardar) {
  if (!Modulo()) return;
  EscribirPendiente(tabla);
  AbrirSiCerrada(tabla);
  if (lista.isOpen()) lista.refresh();
  const platform::DbfBookmark marca = tabla.bookmark();
  tabla.disableControls();
  // The count restarts at 0 and RecursoDeFila grows it to the highest stored ID plus one.
  cuenta = 0;
  int posicion = 0;
  RecorrerFilas(tabla, [&] {
    const int id = Numero(tabla, "ID");
    // Rows whose ID is outside the array are left out and take no position.
    if (id < 0 || id >= capacidad) return;
    guardar(tabla, id);
    filas[id] = ++posicion;
  });
  // The bookmark is restored only when one was taken, so a walk of an empty table does not move
  // the cursor.
  if (!marca.isNull()) tabla.gotoBookmark(marca);
  tabla.enableControls();
}

// The data editors' validator of a kind of resource, reached through the
// seam the model's data check owns (installed at start-up).
void ValidarRecursos(const char* tipo) {
  if (model::ValidacionDatos.ValidarRecursos) model::ValidacionDatos.ValidarRecursos(tipo, -1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Subject names

void LlenarTablaNomAsg() {
  if (!Modulo() || !NombresAsig) return;
  database::TModuloDatos& m = *Modulo();
  m.TablaNomAsgList.close();
  VaciarYAbrir(m.TablaNomAsg);
  DbfCursor& t = m.TablaNomAsg;
  {
    Llenando llenando;
    int n = 0;
    for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig); ++i) {
      TNombreAsig& a = NombresAsig[i];
      if (a.Id < 0 || a.Id >= MaxNombresAsig) continue;
      // Corrected before writing, so the record and the row hold the same colours.
      CorregirColores(a.COLORFONDO, a.ESTILOFOND, a.COLORFUENT, i);
      // The row position: the N the row gets, the line number of its errors.
      model::FilaNombreAsig[a.Id] = ++n;
      t.append();
      t.setInt("N", n);
      t.setInt("ID", i);
      t.setText("ABREV", Texto(a.ABREV));
      t.setText("ABREV8", Texto(a.ABREV8));
      t.setText("NOMBRE", Texto(a.NOMBRE));
      t.setInt("POND", a.POND);
      t.setInt("ACTIV", a.ACTIV);
      t.setText("COLORFONDO", std::to_string(a.COLORFONDO));
      t.setInt("ESTILOFOND", a.ESTILOFOND);
      t.setText("COLORFUENT", std::to_string(a.COLORFUENT));
      t.setText("DENIVEL", Texto(a.DENIVEL));
      t.setText("DECURSO", Texto(a.DECURSO));
      t.post();
    }
  }
  t.first();
  t.enableControls();
  m.TablaNomAsgList.open();
}

void GuardarNombreAsig(DbfCursor& t, int r) {
  if (!NombresAsig || r < 0 || r >= MaxNombresAsig || !t.isOpen()) return;
  TNombreAsig& a = NombresAsig[r];
  // The record is cleared and marked SinValor first, and only gets Id r once every field is
  // copied.
  std::memset(&a, 0, sizeof a);
  a.Id = SinValor;
  CopiarTexto(a.ABREV, t.text("ABREV"));
  CopiarTexto(a.ABREV8, t.text("ABREV8"));
  CopiarTexto(a.NOMBRE, t.text("NOMBRE"));
  a.POND = static_cast<uint8_t>(Numero(t, "POND"));
  a.ACTIV = Numero(t, "ACTIV");
  a.COLORFONDO = Numero(t, "COLORFONDO");
  a.ESTILOFOND = Numero(t, "ESTILOFOND");
  a.COLORFUENT = Numero(t, "COLORFUENT");
  CopiarTexto(a.DENIVEL, t.text("DENIVEL"));
  CopiarTexto(a.DECURSO, t.text("DECURSO"));
  a.Id = r;
  // The position comes from the row's N here, not from a running count as in the fill.
  model::FilaNombreAsig[r] = Numero(t, "N");
  // A name that some line uses as its activity stays an activity.
  if (LineasAsig)
    for (int l = 0; l < std::min(NumLineasAsig, MaxLineasAsig); ++l)
      if (LineasAsig[l].Id != SinValor && LineasAsig[l].IndActividad == r) {
        a.ACTIV = 1;
        break;
      }
  // The count grows to cover the highest stored index.
  if (NumNombresAsig <= r) NumNombresAsig = r + 1;
}

void GuardarNombresAsig() {
  if (!Modulo() || !NombresAsig) return;
  database::TModuloDatos& m = *Modulo();
  DbfCursor& t = m.TablaNomAsg;
  EscribirPendiente(t);
  AbrirSiCerrada(t);
  if (m.TablaNomAsgList.isOpen()) m.TablaNomAsgList.refresh();
  const platform::DbfBookmark marca = t.bookmark();
  t.disableControls();
  // Every slot is cleared first, so a row deleted from the table leaves its slot empty.
  // NumNombresAsig is then rebuilt by GuardarNombreAsig.
  for (int i = 0; i < MaxNombresAsig; ++i) {
    std::memset(&NombresAsig[i], 0, sizeof NombresAsig[i]);
    NombresAsig[i].Id = SinValor;
  }
  NumNombresAsig = 0;
  // GuardarNombreAsig ignores rows whose ID is outside the array.
  RecorrerFilas(t, [&] { GuardarNombreAsig(t, Numero(t, "ID")); });
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
  if (model::ValidacionDatos.ValidarNombresAsig) model::ValidacionDatos.ValidarNombresAsig();
}

// ---------------------------------------------------------------------------
// Teachers, groups, rooms

void LlenarTablaProf() {
  if (!Modulo()) return;
  // The "*" pseudo row is added only when ProfIndeterminado is set.
  LlenarRecursos('P', Modulo()->TablaProf, Modulo()->TablaProfList, Profesores, NumProfesores, MaxProfesores,
                 FilaProfesor, ProfIndeterminado ? NombreProfIndeterminado : nullptr,
                 [](DbfCursor& t, const TRecurso& r) {
                   t.setText("NOMBRE", Texto(r.NOMBRE));
                   t.setInt("MAXHDIA", r.MAXHDIA);
                   t.setInt("MINHDIA", r.MINHDIA);
                   t.setText("DEPART", Texto(r.DEPART));
                 });
}

void LlenarTablaGrup() {
  if (!Modulo()) return;
  LlenarRecursos('G', Modulo()->TablaGrup, Modulo()->TablaGrupList, Grupos, NumGrupos, MaxGrupos, FilaGrupo, nullptr,
                 [](DbfCursor& t, const TRecurso& r) {
                   // The group accessors take a non-const record, hence the cast.
                   TRecurso& g = const_cast<TRecurso&>(r);
                   t.setText("TURNO", Texto(TurnoGrupo(g), LongTurnoGrupo));
                   t.setText("NIVEL", Texto(NivelGrupo(g), LongNivelGrupo));
                   t.setText("CURSO", Texto(CursoGrupo(g), LongCursoGrupo));
                   t.setText("GRUPO", Texto(LetraGrupo(g), LongLetraGrupo));
                   t.setText("TUTOR", Texto(TutorGrupo(g), LongTutorGrupo));
                   t.setInt("MAXALUM", r.MAXALUM);
                   t.setText("DESCRIP", Texto(r.DESCRIP));
                   t.setText("BANDAH", std::to_string(r.BANDAH));
                 });
}

void LlenarTablaAula() {
  if (!Modulo()) return;
  // Rooms get the pseudo row when either AulaIndeterminada or AulasAlternativas is set.
  LlenarRecursos('A', Modulo()->TablaAula, Modulo()->TablaAulaList, Aulas, NumAulas, MaxAulas, FilaAula,
                 AulaIndeterminada || AulasAlternativas ? NombreAulaIndeterminada : nullptr,
                 [](DbfCursor& t, const TRecurso& r) {
                   t.setText("NOMBRE", Texto(r.NOMBRE));
                   t.setInt("MAXALUM", r.MAXALUM);
                   // EDIFICIO is written as one character; GuardarAula reads back only the first
                   // one.
                   t.setText("EDIFICIO", Texto(r.EDIFICIO, 1));
                 });
}

void GuardarProfesor(DbfCursor& t, int r) {
  TRecurso* p = RecursoDeFila(t, Profesores, r, MaxProfesores, NumProfesores);
  if (!p) return;
  CopiarTexto(p->NOMBRE, t.text("NOMBRE"));
  p->MAXHDIA = Numero(t, "MAXHDIA");
  p->MINHDIA = Numero(t, "MINHDIA");
  CopiarTexto(p->DEPART, t.text("DEPART"));
}

void GuardarGrupo(DbfCursor& t, int r) {
  TRecurso* g = RecursoDeFila(t, Grupos, r, MaxGrupos, NumGrupos);
  if (!g) return;
  CopiarTexto(TurnoGrupo(*g), LongTurnoGrupo, t.text("TURNO"));
  CopiarTexto(NivelGrupo(*g), LongNivelGrupo, t.text("NIVEL"));
  CopiarTexto(CursoGrupo(*g), LongCursoGrupo, t.text("CURSO"));
  CopiarTexto(LetraGrupo(*g), LongLetraGrupo, t.text("GRUPO"));
  CopiarTexto(TutorGrupo(*g), LongTutorGrupo, t.text("TUTOR"));
  g->MAXALUM = Numero(t, "MAXALUM");
  CopiarTexto(g->DESCRIP, t.text("DESCRIP"));
  g->BANDAH = Numero(t, "BANDAH");
}

void GuardarAula(DbfCursor& t, int r) {
  TRecurso* a = RecursoDeFila(t, Aulas, r, MaxAulas, NumAulas);
  if (!a) return;
  CopiarTexto(a->NOMBRE, t.text("NOMBRE"));
  a->MAXALUM = Numero(t, "MAXALUM");
  CopiarTexto(a->EDIFICIO, t.text("EDIFICIO").substr(0, 1));
}

void GuardarProfesores() {
  if (!Modulo() || !Profesores) return;
  GuardarRecursos(Modulo()->TablaProf, Modulo()->TablaProfList, NumProfesores, MaxProfesores, FilaProfesor,
                  [](DbfCursor& t, int id) { GuardarProfesor(t, id); });
  ValidarRecursos("Prof");
}

void GuardarGrupos() {
  if (!Modulo() || !Grupos) return;
  DbfCursor& t = Modulo()->TablaGrup;
  // Unlike teachers and rooms, an empty group table leaves Grupos and NumGrupos untouched and
  // skips the validator.
  AbrirSiCerrada(t);
  EscribirPendiente(t);
  if (t.isEmpty()) return;
  GuardarRecursos(t, Modulo()->TablaGrupList, NumGrupos, MaxGrupos, FilaGrupo,
                  [](DbfCursor& c, int id) { GuardarGrupo(c, id); });
  ValidarRecursos("Grup");
}

void GuardarAulas() {
  if (!Modulo() || !Aulas) return;
  GuardarRecursos(Modulo()->TablaAula, Modulo()->TablaAulaList, NumAulas, MaxAulas, FilaAula,
                  [](DbfCursor& t, int id) { GuardarAula(t, id); });
  ValidarRecursos("Aula");
}

// ---------------------------------------------------------------------------
// Levels and courses, departments

void ConstruirNivCur(int modo) {
  if (!Modulo()) return;
  database::TModuloDatos& m = *Modulo();
  // NivCur is closed and created again on each call, with fields N, NIVEL and CURSO, indexed on
  // NIVEL and CURSO.
  m.TablaNivCur.close();
  platform::DbfDatabase& db = m.Database;
  db.createTable("NivCur", {platform::numericField("N", 6), platform::charField("NIVEL", 5), platform::charField("CURSO", 3)},
                 {platform::indexOn("NIVEL"), platform::indexOn("CURSO")});
  DbfCursor& nc = m.TablaNivCur;
  nc.open();
  nc.disableControls();
  int n = 0;
  auto fila = [&](const std::string& nivel, const std::string& curso) {
    nc.append();
    nc.setInt("N", ++n);
    nc.setText("NIVEL", nivel);
    nc.setText("CURSO", curso);
    nc.post();
  };
  // The first row, N 1, has a blank level and course.
  fila("", "");
  DbfCursor& grupos = m.TablaGrupList;
  const bool abierta = grupos.isOpen();
  AbrirSiCerrada(grupos);
  const platform::DbfBookmark marca = grupos.bookmark();
  grupos.disableControls();
  std::set<std::string> vistas;  // levels and joined level-course pairs share one list
  for (grupos.first(); !grupos.eof(); grupos.next()) {
    const std::string nivel = grupos.text("NIVEL"), curso = grupos.text("CURSO");
    // Example: groups ESO 1, ESO 2 and ESO 1 again. With modo 1 the rows after the blank one are
    // (ESO, ""), (ESO, 1) and (ESO, 2); with any other modo the (ESO, "") row is left out. The
    // repeated pair is added once.
    if (modo == 1 && vistas.insert(nivel).second) fila(nivel, "");
    if (vistas.insert(nivel + curso).second) fila(nivel, curso);
  }
  if (!marca.isNull()) grupos.gotoBookmark(marca);
  grupos.enableControls();
  // The group list is left as open or closed as it was found.
  if (!abierta) grupos.close();
  nc.first();
  nc.enableControls();
}

void ReconstruirDepartamentos() {
  if (!Modulo() || !Profesores) return;
  DbfCursor& d = Modulo()->TablaDepart;
  AbrirSiCerrada(d);
  d.setIndexName("DEP");
  auto anadir = [&](const std::string& dep) {
    // A department already in the table under tag DEP is not added twice.
    if (d.findKey({platform::DbfValue(dep)})) return;
    d.append();
    d.setText("DEP", dep);
    d.post();
  };
  for (int i = 0; i < std::min(NumProfesores, MaxProfesores); ++i) {
    TRecurso& p = Profesores[i];
    if (p.Id == SinValor) continue;
    std::string dep = Texto(p.DEPART);
    while (!dep.empty() && dep.front() == ' ') dep.erase(0, 1);
    if (dep.empty()) {
      dep = "-";
      CopiarTexto(p.DEPART, dep);
    }
    anadir(dep);
  }
  // A table left empty gets a "-" row, so it always holds at least one department.
  if (d.isEmpty()) anadir("-");
  d.close();
}

// ---------------------------------------------------------------------------
// Line filters

DbfFilter FiltroLineasEntidad(char tipo, DbfCursor& maestra) {
  // With no master row, teachers, groups and rooms filter on the text "####".
  const bool vacia = !maestra.isOpen() || maestra.isEmpty();
  const std::string x = vacia ? std::string() : maestra.text("ABREV");
  switch (tipo) {
    case 'P':
      return DbfFilter::equals("PROF", vacia ? "####" : x);
    case 'G':
      return DbfFilter::equals("GRUP", vacia ? "####" : x);
    case 'A': {
      if (vacia) return DbfFilter::equals("AULA0", "####");
      // The pseudo row "*" selects the lines whose AULAN equals Variable.
      if (x == "*") return DbfFilter::compare("AULAN", platform::DbfOp::Equal, platform::DbfValue(Variable));
      // The lines whose only room is x, in whichever of the five fields.
      DbfFilter todas;
      // For each k, one alternative requires AULAk to equal x and every other room field to be
      // empty; the alternatives are joined by OR.
      for (int k = 0; k < MaxAulasLinea; ++k) {
        DbfFilter una;
        for (int j = 0; j < MaxAulasLinea; ++j)
          una = una && DbfFilter::equals("AULA" + std::to_string(j), j == k ? x : std::string());
        todas = k == 0 ? una : todas || una;
      }
      return todas;
    }
    case 'C': {
      if (vacia) return DbfFilter::none();
      long n = 0;
      // A connection number from 1 to MaxConexiones - 1 whose Conexiones entry has a nonzero Tipo
      // is matched on NCONFLEX; any other value is matched on NCON.
      const bool flexible =
          LeerEntero(x, n) && n >= 1 && n < MaxConexiones && Conexiones && Conexiones[n].Tipo != 0;
      return DbfFilter::equals(flexible ? "NCONFLEX" : "NCON", x);
    }
  }
  return DbfFilter::none();
}

std::vector<int> IdsDeTabla(const DbfCursor& t) {
  std::vector<int> ids;
  if (!t.database() || !t.isOpen() || !t.hasField("ID")) return ids;
  // A second cursor over the same file, so the IDs of rows hidden by t's filter count too.
  // Non-numeric IDs are skipped, duplicates are kept and the result is sorted.
  DbfCursor todas(*t.database(), t.tableName());
  todas.open();
  const int f = todas.fieldIndex("ID");
  for (uint32_t r : todas.visibleRows()) {
    long v = 0;
    if (LeerEntero(todas.textAt(r, f), v)) ids.push_back(static_cast<int>(v));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool EntidadNombrada(char tipo, int id) {
  // Ids below 0 or at or above Variable are never named.
  if (id < 0 || id >= Variable) return false;
  const TRecurso* aula = tipo == 'A' && Aulas && id < MaxAulas && Aulas[id].Id == id ? &Aulas[id] : nullptr;
  for (int l = 0; LineasAsig && l < std::min(NumLineasAsig, MaxLineasAsig); ++l) {
    const TLineaAsig& x = LineasAsig[l];
    if (x.Id == SinValor) continue;
    if (tipo == 'N' && (x.IndNombreAsig == id || x.IndActividad == id)) return true;
    if (tipo == 'P' && x.IndProfesor == id) return true;
    if (tipo == 'G' && x.IndGrupo == id) return true;
    if (tipo == 'A' && x.IndAula == id) return true;
    // A room also counts when its abbreviation matches any of the line's AULA fields, compared
    // over LongAbrev characters.
    if (aula && aula->ABREV[0])
      for (const auto& a : x.AULA)
        if (std::strncmp(a, aula->ABREV, LongAbrev) == 0) return true;
  }
  auto filas = [&](const auto* tabla, int cuenta, int capacidad) {
    for (int r = 0; tabla && r < std::min(cuenta, capacidad); ++r) {
      if (tabla[r].Id == SinValor) continue;
      if (tipo == 'N' && tabla[r].IndNombreAsig == id) return true;
      if (tipo == 'P')
        for (int p : tabla[r].IndPR)
          if (p == id) return true;
    }
    return false;
  };
  // Teacher and department assignments are checked only for subject names ('N', by IndNombreAsig)
  // and teachers ('P', by any IndPR); groups and rooms only through the lines.
  return filas(AsigProfs, NumAsigProf, MaxAsigProf) || filas(AsigDeparts, NumAsigDepart, MaxAsigDepart);
}

namespace {

// The numbers of every row of the table's file, whatever the cursor's
// filter or range: a row hidden from one grid still holds its number.
template <typename F>
void RecorrerNumeros(const DbfCursor& t, F&& f) {
  if (!t.database() || !t.isOpen() || !t.hasField("N")) return;
  DbfCursor todas(*t.database(), t.tableName());
  todas.open();
  const int campo = todas.fieldIndex("N");
  for (uint32_t r : todas.visibleRows()) {
    long v = 0;
    if (LeerEntero(todas.textAt(r, campo), v)) f(static_cast<int>(v));
  }
}

}  // namespace

// 0 when the table has no numbered rows.
int MayorN(DbfCursor& t) {
  int mayor = 0;
  RecorrerNumeros(t, [&](int n) { mayor = std::max(mayor, n); });
  return mayor;
}

int NumeroParaFila(DbfCursor& t, int pedido) {
  bool ocupado = false;
  int mayor = 0;
  RecorrerNumeros(t, [&](int n) {
    ocupado = ocupado || n == pedido;
    mayor = std::max(mayor, n);
  });
  // Example with numbers 1, 2 and 4: a request for 3 gives 3; a request for 2, or for 0, gives 5.
  return pedido >= 1 && !ocupado ? pedido : mayor + 1;
}

void AbrirHuecoN(DbfCursor& t, int n, int k) {
  // A shift k below 1 does nothing.
  if (k < 1 || !t.isOpen() || !t.hasField("N") || !t.database()) return;
  EscribirPendiente(t);
  {
    DbfCursor todas(*t.database(), t.tableName());
    todas.open();
    const int campo = todas.fieldIndex("N");
    RecorrerFilas(todas, [&] {
      long actual = 0;
      // Every row numbered n or above moves up by k. Example: n 3 and k 2 turn 3 and 4 into 5 and
      // 6, leaving 1 and 2. A row whose post fails is cancelled and keeps its number.
      if (!LeerEntero(todas.text(campo), actual) || actual < n) return;
      todas.edit();
      todas.setInt(campo, static_cast<int>(actual) + k);
      if (!todas.post()) todas.cancel();
    });
  }
  // Refreshes every cursor over the file, t included, so they show the new numbers.
  t.database()->refreshCursors(t.tableName());
}

}  // namespace dataentry
