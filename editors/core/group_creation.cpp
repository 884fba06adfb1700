/*
 * Creates a new group, or rewrites the subject lines of an existing one, from a course template
 * and the user's edits. The scratch table TablaAsigTemp holds the lines the group will get, while
 * Optativas holds the template subjects left out. CargarGrupo fills both, the Mover and Devolver
 * methods shift subjects between them, and CrearGrupo writes the result. CrearGrupo first counts
 * the group, line and name records it needs against the free ones and writes nothing unless all
 * fit. It then deletes an existing group's lines, appends the group, its lines and any new subject
 * names, renumbers the names and refreshes the module's cursors.
 */
#include "editors/core/group_creation.h"

#include <algorithm>
#include <set>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "model/tables.h"
#include "services/translation.h"

namespace editors {

using platform::DbfCursor;
using model::SinValor;

namespace {

// Each tests whether in-memory record i is free (Id SinValor); a missing table counts as not free.
bool GrupoLibre(int i) { return model::Grupos && model::Grupos[i].Id == SinValor; }
bool LineaLibre(int i) {
  const model::TLineaAsig* l = model::LineasAsig ? model::AccederLineaAsig(i) : nullptr;
  return l && l->Id == SinValor;
}
bool NombreLibre(int i) { return model::NombresAsig && model::NombresAsig[i].Id == SinValor; }

// The fields a line keeps when it goes into the group's list and back.
const char* const CamposLinea[] = {"PROF", "AULA0", "NALUM", "NHORAS", "SESI",    "TIPO",
                                   "NCON", "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PREF"};

// Keeps LlenandoTablas up while the tables are written, on every way out.
struct Llenando {
  int& bandera;
  int antes;
  // Saves the flag and puts that saved value back on exit, so an enclosing fill keeps it raised.
  explicit Llenando(int& b) : bandera(b), antes(b) { bandera = 1; }
  ~Llenando() { bandera = antes; }
};

std::string Primero(const std::string& s) { return s.substr(0, 1); }

// Rows of a table whose field equals value, in the cursor's order.
std::vector<uint32_t> FilasCon(DbfCursor& t, const char* campo, const std::string& valor) {
  // Compares each visible row's text exactly, reading it by row index through textAt.
  std::vector<uint32_t> filas;
  const int f = t.fieldIndexChecked(campo);
  for (uint32_t fila : t.visibleRows())
    if (t.textAt(fila, f) == valor) filas.push_back(fila);
  return filas;
}

// -1 for empty or unparsable text; stoi takes leading digits, so "12x" gives 12.
int Entero(const std::string& texto) {
  try {
    return texto.empty() ? -1 : std::stoi(texto);
  } catch (...) {
    return -1;
  }
}

std::string Mensaje(const char* clave, const char* defecto, const std::vector<shell::ArgumentoTexto>& args) {
  return shell::FormatearTexto(shell::TraducirTexto(clave, defecto), defecto, args);
}

}  // namespace

std::string AbreviaturaGrupo(const std::string& turno, const std::string& nivel, const std::string& curso,
                             const std::string& grupo) {
  // One character from each part: "Diurno", "ESO", "1", "A" give "DE1A"; an empty part adds
  // nothing, so the abbreviation gets shorter.
  return Primero(turno) + Primero(nivel) + Primero(curso) + Primero(grupo);
}

// Template rows of the level-course nivcur, ordered by their N value; stable_sort keeps table
// order among equal N.
std::vector<TAsigPlantilla> AsignaturasDeCurso(platform::DbfDatabase& plantilla, const std::string& nivcur) {
  DbfCursor t(plantilla, "AsigCurPl.DBF");
  t.open();
  std::vector<std::pair<double, TAsigPlantilla>> filas;
  for (uint32_t fila : FilasCon(t, "NIVCUR", nivcur)) {
    t.gotoRow(fila);
    filas.push_back({t.asFloat("N"), {t.text("ABREV"), t.text("BLOQUE"), t.text("NHORAS"), t.text("SESIONES")}});
  }
  std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TAsigPlantilla> r;
  for (auto& [n, a] : filas) r.push_back(std::move(a));
  return r;
}

// Null for an empty abbreviation or one the name template lacks; when several rows match, the
// first in cursor order wins.
std::optional<TNombrePlantilla> NombreDePlantilla(platform::DbfDatabase& plantilla, const std::string& abrev) {
  DbfCursor t(plantilla, "NomAsgpl.dbf");
  t.open();
  const std::vector<uint32_t> filas = FilasCon(t, "ABREV", abrev);
  if (abrev.empty() || filas.empty()) return std::nullopt;
  t.gotoRow(filas.front());
  return TNombrePlantilla{t.text("ABREV8"), t.text("NOMBRE"), t.text("POND")};
}

// ---------------------------------------------------------------------------
// The optional list

TOptativa TListaOptativas::Fila(int fila) const {
  // An out-of-range row yields an empty TOptativa, which MoverAlGrupo treats as nothing to move.
  return fila >= 0 && fila < Usadas() ? filas_[fila] : TOptativa{};
}

void TListaOptativas::Quitar(int fila) {
  if (fila >= 0 && fila < Usadas()) filas_.erase(filas_.begin() + fila);
}

// Each reservation set is sized to the capacity of its in-memory table.
TReservasGrupo::TReservasGrupo()
    : grupos(model::MaxGrupos), lineas(model::MaxLineasAsig), nombres(model::MaxNombresAsig) {}

void TReservasGrupo::Vaciar() {
  grupos.Vaciar();
  lineas.Vaciar();
  nombres.Vaciar();
}

// ---------------------------------------------------------------------------
// Loading and moving

TCreacionGrupo::TCreacionGrupo(database::TModuloDatos& m, platform::DbfDatabase& plantilla)
    : m_(m), plantilla_(plantilla) {}

// Cancels any pending edit, then deletes the first row until the table is empty; a failed delete
// ends the loop instead of repeating forever. The optional list is emptied as well.
void TCreacionGrupo::VaciarListas() {
  DbfCursor& t = m_.TablaAsigTemp;
  if (!t.isOpen()) t.open();
  if (t.state() != platform::DbfState::Browse) t.cancel();
  t.disableControls();
  while (!t.isEmpty()) {
    t.first();
    if (!t.remove()) break;
  }
  t.enableControls();
  Optativas.Vaciar();
}

// Opens its own cursor on the group table, so TablaGrup's position is untouched; the match on
// ABREV is exact.
bool TCreacionGrupo::GrupoExiste(const std::string& abrev) const {
  DbfCursor g(m_.Database, m_.TablaGrup.tableName());
  g.open();
  return !FilasCon(g, "ABREV", abrev).empty();
}

// A subject the name template lacks is listed with an empty name.
void TCreacionGrupo::AnadirOptativa(const std::string& abrev) {
  const std::optional<TNombrePlantilla> n = NombreDePlantilla(plantilla_, abrev);
  Optativas.Anadir(abrev, n ? n->nombre : std::string());
}

// Subjects whose Comun() is true become lines numbered after the rows already there (3 rows
// present: the next gets N 4); the rest go to the optional list.
void TCreacionGrupo::CargarPlantilla(const std::string& nivcur, const std::string& abrev) {
  DbfCursor& t = m_.TablaAsigTemp;
  for (const TAsigPlantilla& a : AsignaturasDeCurso(plantilla_, nivcur)) {
    if (!a.Comun()) {
      AnadirOptativa(a.abrev);
      continue;
    }
    const int n = t.recordCount() + 1;
    t.append();
    t.setInt("N", n);
    t.setText("ASIG", a.abrev);
    t.setText("GRUP", abrev);
    t.setText("NHORAS", a.nhoras);
    t.setText("SESI", a.sesiones);
    t.post();
  }
}

// A new group loads its template from nivcurCaja in N order; an existing one copies its current
// lines and lists only those template subjects of nivcurEditado it lacks. An empty abbreviation
// leaves both lists empty.
void TCreacionGrupo::CargarGrupo(const std::string& abrev, const std::string& nivcurCaja,
                                 const std::string& nivcurEditado) {
  VaciarListas();
  DbfCursor& t = m_.TablaAsigTemp;
  if (abrev.empty()) return;
  t.disableControls();
  if (!GrupoExiste(abrev)) {
    t.setIndexName("N");
    CargarPlantilla(nivcurCaja, abrev);
  } else {
    DbfCursor lineas(m_.Database, m_.TablaAsig.tableName());
    lineas.open();
    for (uint32_t fila : FilasCon(lineas, "GRUP", abrev)) {
      lineas.gotoRow(fila);
      t.append();
      for (const char* c : {"N", "ASIG", "GRUP"}) t.setText(c, lineas.text(c));
      for (const char* c : CamposLinea) t.setText(c, lineas.text(c));
      t.post();
    }
    // Switched to ASIG order after the copy; the set then holds the subjects the group already
    // has.
    t.setIndexName("ASIG");
    std::set<std::string> enGrupo;
    const int f = t.fieldIndexChecked("ASIG");
    for (uint32_t fila : t.visibleRows()) enGrupo.insert(t.textAt(fila, f));
    for (const TAsigPlantilla& a : AsignaturasDeCurso(plantilla_, nivcurEditado))
      if (!enGrupo.count(a.abrev)) AnadirOptativa(a.abrev);
  }
  t.first();
  t.enableControls();
}

bool TCreacionGrupo::MoverAlGrupo(int fila, const std::string& nivcur) {
  // The row's subject is looked up again in the template to get its hours and sessions; false when
  // the row is empty or the level-course lacks that subject.
  const TOptativa o = Optativas.Fila(fila);
  if (o.abrev.empty()) return false;
  for (const TAsigPlantilla& a : AsignaturasDeCurso(plantilla_, nivcur)) {
    if (a.abrev != o.abrev) continue;
    DbfCursor& t = m_.TablaAsigTemp;
    if (!t.isOpen()) t.open();
    const int n = t.recordCount() + 1;
    t.append();
    t.setInt("N", n);
    t.setText("ASIG", a.abrev);
    t.setText("NHORAS", a.nhoras);
    t.setText("SESI", a.sesiones);
    t.post();
    // The row is removed only after the line is posted.
    Optativas.Quitar(fila);
    return true;
  }
  return false;
}

void TCreacionGrupo::MoverTodoAlGrupo(const std::string& nivcur) {
  // A row the level and course lacks stays, and the next ones still move.
  for (int fila = 0; fila < Optativas.Usadas();)
    if (!MoverAlGrupo(fila, nivcur)) ++fila;
}

// Acts on the current scratch row. Its name comes from the name template, else from the school's
// subject names, else stays empty; the row is deleted before the subject is listed, so a failed
// delete changes nothing.
bool TCreacionGrupo::DevolverAOptativas() {
  DbfCursor& t = m_.TablaAsigTemp;
  if (!t.isOpen() || t.isEmpty() || (t.eof() && t.bof())) return false;
  const std::string abrev = t.text("ASIG");
  if (abrev.empty()) return false;
  std::string nombre;
  if (const std::optional<TNombrePlantilla> n = NombreDePlantilla(plantilla_, abrev)) {
    nombre = n->nombre;
  } else {
    DbfCursor nombres(m_.Database, m_.TablaNomAsg.tableName());
    nombres.open();
    const std::vector<uint32_t> filas = FilasCon(nombres, "ABREV", abrev);
    if (!filas.empty()) nombre = nombres.textAt(filas.front(), nombres.fieldIndexChecked("NOMBRE"));
  }
  if (!t.remove()) return false;
  Optativas.Anadir(abrev, nombre);
  return true;
}

void TCreacionGrupo::DevolverTodo() {
  DbfCursor& t = m_.TablaAsigTemp;
  if (!t.isOpen()) return;
  // Rows without a subject cannot go back: they stay, and the walk ends.
  const std::vector<uint32_t> filas = FilasCon(t, "ASIG", "");
  // The rows to move are listed before any is removed, and each is then reached by its bookmark.
  std::vector<platform::DbfBookmark> conAsig;
  for (uint32_t fila : t.visibleRows())
    if (std::find(filas.begin(), filas.end(), fila) == filas.end()) conAsig.push_back({fila});
  for (const platform::DbfBookmark& b : conAsig)
    if (t.gotoBookmark(b)) DevolverAOptativas();
  t.first();
}

// ---------------------------------------------------------------------------
// Creation

std::vector<int> TCreacionGrupo::IdsLineasGrupo(const std::string& abrev) const {
  // IDs of the group's lines as the line table stores them; an ID that is not a number comes back
  // as -1.
  DbfCursor lineas(m_.Database, m_.TablaAsig.tableName());
  lineas.open();
  std::vector<int> ids;
  const int f = lineas.fieldIndexChecked("ID");
  for (uint32_t fila : FilasCon(lineas, "GRUP", abrev)) ids.push_back(Entero(lineas.textAt(fila, f)));
  return ids;
}

// One group record only for a new group; one line per scratch row, blank subjects included; one
// name per distinct subject that the school's names and earlier rows lack but the name template
// has.
TCreacionGrupo::THuecos TCreacionGrupo::Necesarios(const std::string& abrev) const {
  THuecos h;
  h.grupos = GrupoExiste(abrev) ? 0 : 1;
  DbfCursor& t = m_.TablaAsigTemp;
  if (!t.isOpen()) t.open();
  DbfCursor nombres(m_.Database, m_.TablaNomAsg.tableName());
  nombres.open();
  std::set<std::string> conNombre;
  const int fn = nombres.fieldIndexChecked("ABREV");
  for (uint32_t fila : nombres.visibleRows()) conNombre.insert(nombres.textAt(fila, fn));
  const int fa = t.fieldIndexChecked("ASIG");
  for (uint32_t fila : t.visibleRows()) {
    ++h.lineas;
    const std::string asig = t.textAt(fila, fa);
    if (asig.empty() || conNombre.count(asig) || !NombreDePlantilla(plantilla_, asig)) continue;
    conNombre.insert(asig);
    ++h.nombres;
  }
  return h;
}

// Free slots of each kind as the reservations count them.
TCreacionGrupo::THuecos TCreacionGrupo::Disponibles(const std::string& abrev) const {
  THuecos h;
  h.grupos = Reservas.grupos.Libres(GrupoLibre);
  h.lineas = Reservas.lineas.Libres(LineaLibre);
  h.nombres = Reservas.nombres.Libres(NombreLibre);
  // The lines of an existing group are deleted first and free their records.
  if (GrupoExiste(abrev)) {
    std::set<int> liberadas;
    // Only IDs in range, in use and not already reserved are added, and the set drops duplicates:
    // 4 free lines plus an existing group with 3 lines give 7.
    for (int id : IdsLineasGrupo(abrev))
      if (id >= 0 && id < model::MaxLineasAsig && !LineaLibre(id) && !Reservas.lineas.Contiene(id))
        liberadas.insert(id);
    h.lineas += static_cast<int>(liberadas.size());
  }
  return h;
}

void TCreacionGrupo::BorrarLineasGrupo(const std::string& abrev) {
  DbfCursor lineas(m_.Database, m_.TablaAsig.tableName());
  // The line table's delete rule frees each line's record in memory.
  lineas.beforeDelete = m_.TablaAsig.beforeDelete;
  lineas.open();
  // The rows are collected before any delete; a row gotoRow cannot reach is skipped.
  for (uint32_t fila : FilasCon(lineas, "GRUP", abrev))
    if (lineas.gotoRow(fila)) lineas.remove();
  lineas.close();
}

// On a false return, error holds a translated message and no table has been touched.
bool TCreacionGrupo::CrearGrupo(const TGrupoNuevo& g, std::string& error) {
  // A group is known by its abbreviation, and a new one by its letter too:
  // without them the row would be a group nobody can name.
  auto enBlanco = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  if (enBlanco(g.abrev)) {
    error = shell::TraducirTexto("SGrupoSinAbrev",
                                 "No se puede crear el grupo: falta su abreviatura. No se ha escrito nada.");
    return false;
  }
  const THuecos nec = Necesarios(g.abrev);
  // The letter is needed only when a new group record will be written.
  if (nec.grupos > 0 && enBlanco(g.grupo)) {
    error = Mensaje("SGrupoSinLetra",
                    "No se puede crear el grupo %s: escriba antes la letra del grupo (Grupo:). No se ha escrito "
                    "nada.",
                    {g.abrev});
    return false;
  }
  // Every slot is counted before anything is written: a creation is whole
  // or nothing.
  const THuecos disp = Disponibles(g.abrev);
  if (nec.grupos > disp.grupos) {
    error = Mensaje("SSinSitioGrupo",
                    "No se puede crear el grupo %s: no queda ningún grupo libre (%d como máximo). No se ha "
                    "escrito nada.",
                    {g.abrev, static_cast<long long>(model::MaxGrupos)});
    return false;
  }
  if (nec.lineas > disp.lineas) {
    error = Mensaje("SSinSitioLineas",
                    "No se puede crear el grupo %s: necesita %d asignaturas y solo quedan %d libres. No se ha "
                    "escrito nada.",
                    {g.abrev, static_cast<long long>(nec.lineas), static_cast<long long>(disp.lineas)});
    return false;
  }
  if (nec.nombres > disp.nombres) {
    error = Mensaje("SSinSitioNombres",
                    "No se puede crear el grupo %s: necesita %d nombres de asignaturas y solo quedan %d libres. "
                    "No se ha escrito nada.",
                    {g.abrev, static_cast<long long>(nec.nombres), static_cast<long long>(disp.nombres)});
    return false;
  }

  // Tables are written from here on; LlenandoTablas stays 1 until the function returns.
  Llenando llenando(m_.LlenandoTablas);
  // An existing group keeps its record and loses its lines, which the scratch rows then replace.
  if (nec.grupos == 0) {
    BorrarLineasGrupo(g.abrev);
  } else {
    const int slot = Reservas.grupos.Reservar(GrupoLibre);
    DbfCursor grupos(m_.Database, m_.TablaGrup.tableName());
    grupos.open();
    // Numbered in tens by the rows there; a number a row already holds
    // (groups were taken away) gives way to ten past the largest.
    int n = 10 * (grupos.recordCount() + 1);
    if (dataentry::NumeroParaFila(grupos, n) != n) n = dataentry::MayorN(grupos) + 10;
    grupos.append();
    grupos.setInt("N", n);
    grupos.setInt("ID", slot);
    grupos.setText("ABREV", g.abrev);
    grupos.setText("TURNO", g.turno);
    grupos.setText("NIVEL", g.nivel);
    grupos.setText("CURSO", g.curso);
    grupos.setText("GRUPO", g.grupo);
    // Both timetable grids start as 200 '.' marks.
    grupos.setText("CUAD1", std::string(200, '.'));
    grupos.setText("CUAD2", std::string(200, '.'));
    grupos.post();
  }

  DbfCursor lineas(m_.Database, m_.TablaAsig.tableName());
  lineas.open();
  DbfCursor nombres(m_.Database, m_.TablaNomAsg.tableName());
  nombres.open();
  std::set<std::string> conNombre;
  const int fn = nombres.fieldIndexChecked("ABREV");
  for (uint32_t fila : nombres.visibleRows()) conNombre.insert(nombres.textAt(fila, fn));

  DbfCursor& t = m_.TablaAsigTemp;
  // A pending scratch edit is posted, or cancelled if posting fails, before the rows are read.
  if (t.state() != platform::DbfState::Browse && !t.post()) t.cancel();
  const platform::DbfBookmark marca = t.bookmark();
  t.disableControls();
  for (uint32_t fila : t.visibleRows()) {
    t.gotoRow(fila);
    // Every scratch row becomes a line, even one with a blank subject; its N continues from the
    // largest in the line table.
    const int slot = Reservas.lineas.Reservar(LineaLibre);
    const int n = dataentry::MayorN(lineas) + 1;
    lineas.append();
    lineas.setInt("N", n);
    lineas.setInt("ID", slot);
    lineas.setText("ASIG", t.text("ASIG"));
    lineas.setText("GRUP", g.abrev);
    for (const char* c : CamposLinea) lineas.setText(c, t.text(c));
    lineas.post();

    const std::string asig = t.text("ASIG");
    // Subjects already named, including those added earlier in this loop, get no second name.
    if (asig.empty() || conNombre.count(asig)) continue;
    const std::optional<TNombrePlantilla> pl = NombreDePlantilla(plantilla_, asig);
    if (!pl) continue;  // a subject neither table names gets no name
    const int hueco = Reservas.nombres.Reservar(NombreLibre);
    // The N given here is provisional; the renumbering below replaces it.
    const int nn = nombres.recordCount() + 1;
    nombres.append();
    nombres.setInt("N", nn);
    nombres.setInt("ID", hueco);
    nombres.setText("ABREV", asig);
    nombres.setText("ABREV8", pl->abrev8);
    nombres.setText("NOMBRE", pl->nombre);
    nombres.setText("POND", pl->pond);
    // The template's own colours are not used: the palette's, by slot.
    nombres.setText("COLORFONDO", std::to_string(model::ObtenerColorConexion(hueco)));
    nombres.setInt("ESTILOFOND", 4);
    nombres.setText("COLORFUENT", "0");
    nombres.post();
    conNombre.insert(asig);
  }
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();

  // The subject names numbered 1, 2, ... in abbreviation order.
  nombres.setIndexName("ABREV");
  int numero = 0;
  for (uint32_t fila : nombres.visibleRows()) {
    nombres.gotoRow(fila);
    nombres.edit();
    nombres.setInt("N", ++numero);
    nombres.post();
  }
  lineas.close();
  nombres.close();
  // The data module's own cursors are refreshed, since the rows were written through separate
  // cursors.
  for (DbfCursor* c : {&m_.TablaGrup, &m_.TablaGrupList, &m_.TablaAsig, &m_.TablaAsigEstruct, &m_.TablaNomAsg,
                       &m_.TablaNomAsgList})
    if (c->isOpen()) c->refresh();
  return true;
}

}  // namespace editors
