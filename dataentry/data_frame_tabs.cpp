// The data-entry frame's tabs: their Show handlers, the copying between the
// working tables and memory, the key filter of the line grids, and the
// commands and side panels the tabs switch.
#include <algorithm>
#include <unordered_map>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "database/core/line_numbering.h"
#include "database/core/line_tables.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "interchange/core/department_table.h"
#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"
#include "services/failure_texts.h"

namespace dataentry {

namespace {

// Every method here reaches the data module through this, so database::DataMod must be set before
// any of them runs.
database::TDataMod& Modulo() { return *database::DataMod; }

// A table operation that fails (a disk that refuses a write) is reported;
// the tables keep what they had.
template <typename F>
void Protegido(F&& f) {
  // Only platform::DbfError is caught; any other exception passes through to the caller
  // unreported.
  try {
    f();
  } catch (const platform::DbfError&) {
    // The caught exception goes on to the shell as it is, and control returns normally to the
    // wrapper's caller.
    shell::AvisarFallo(std::current_exception());
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Fills and stores

void TMarcoDatos::LlenarTablaNomAsg() { Protegido([] { dataentry::LlenarTablaNomAsg(); }); }
// These fills and the bulk stores below run inside Protegido, so a failing fill is reported and
// the frame goes on with whatever the table holds.
void TMarcoDatos::LlenarTablaProf() { Protegido([] { dataentry::LlenarTablaProf(); }); }
void TMarcoDatos::LlenarTablaGrup() { Protegido([] { dataentry::LlenarTablaGrup(); }); }
void TMarcoDatos::LlenarTablaAula() { Protegido([] { dataentry::LlenarTablaAula(); }); }
void TMarcoDatos::LlenarTablaAsigProf() { Protegido([] { dataentry::LlenarTablaAsigProf(); }); }

// With conservarNumeros, each line keeps its N. The map of line id to N is read before the refill,
// and the refilled rows get those numbers back. For example, with {7→1, 9→2} and rows with ids 7,
// 12, 9, the rows get N = 1, 3, 2. Without the flag, or when the map comes back empty,
// NumerarLineas numbers the table afresh.
void TMarcoDatos::LlenarTablaAsig(bool conservarNumeros) {
  database::TDataMod& m = Modulo();
  // The number of each line's record, from the table as it stands.
  std::unordered_map<int, int> numeros;
  if (conservarNumeros && m.TablaAsig.isOpen()) {
    // This runs before NumerosDeLineas reads m.Database, so the numbers read match the table as it
    // stands.
    m.TablaAsig.writePending();
    numeros = database::NumerosDeLineas(m.Database);
  }
  Protegido([] { dataentry::LlenarTablaAsig(); });
  // If the fill failed and left the table closed, there is nothing to renumber or position.
  if (!m.TablaAsig.isOpen()) return;
  if (!numeros.empty()) {
    // Lines the table held take their numbers back; lines new to it follow
    // the largest, in the order of their records.
    int mayor = 0;
    // New lines start after the largest kept number, so they never collide with a number that was
    // kept.
    for (const auto& [id, n] : numeros) mayor = std::max(mayor, n);
    // The numbers are written through a cursor of its own opened on the same table, and
    // TablaAsig's current row is left alone.
    platform::DbfCursor todas(m.Database, m.TablaAsig.tableName());
    todas.open();
    const int campoN = todas.fieldIndex("N"), campoId = todas.fieldIndex("ID");
    RecorrerFilas(todas, [&] {
      const auto it = numeros.find(todas.asInt(campoId));
      todas.edit();
      todas.setInt(campoN, it != numeros.end() ? it->second : ++mayor);
      // A row whose post fails is cancelled, keeps its old N, and the walk goes on with the next
      // row.
      if (!todas.post()) todas.cancel();
    });
    // The writes went through another cursor, so the table's open cursors are refreshed to show
    // the new N values.
    m.Database.refreshCursors(m.TablaAsig.tableName());
  } else {
    NumerarLineas();
  }
  m.TablaAsig.first();
}

void TMarcoDatos::LlenarTablaConex() {
  Protegido([] { dataentry::LlenarTablaConex(); });
  // The connections grid is hidden when the fill left the table closed or empty.
  DBGridConex->setVisible(Modulo().TablaConex.isOpen() && !Modulo().TablaConex.isEmpty());
}

void TMarcoDatos::LlenarTablaAsigDepart() { Protegido([] { interchange::LlenarTablaAsigDepart(); }); }
void TMarcoDatos::GuardarAsigDeparts() {
  Protegido([] { interchange::GuardarAsigDeparts(); });
  // Each bulk store is followed by AjustarVistaErrores, because the error table can change while
  // storing.
  AjustarVistaErrores();
}
// Single-row stores such as this and GuardarNombreAsig..GuardarAsigProf below run outside
// Protegido, so a DbfError reaches the data-change handler that called them, and the error view is
// not adjusted.
void TMarcoDatos::GuardarAsigDepart(int id) { interchange::GuardarAsigDepart(Modulo().TablaAsigDepart, id); }

void TMarcoDatos::GuardarNombresAsig() {
  Protegido([] { dataentry::GuardarNombresAsig(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarProfesores() {
  Protegido([] { dataentry::GuardarProfesores(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarGrupos() {
  Protegido([] { dataentry::GuardarGrupos(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarAulas() {
  Protegido([] { dataentry::GuardarAulas(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarLineasAsig() {
  // DatasetActual stays the table of the grid on screen.
  Protegido([] { dataentry::GuardarLineasAsig(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarAsigProfs() {
  Protegido([] { dataentry::GuardarAsigProfs(); });
  AjustarVistaErrores();
}
void TMarcoDatos::GuardarNombreAsig(int r) { dataentry::GuardarNombreAsig(Modulo().TablaNomAsg, r); }
void TMarcoDatos::GuardarProfesor(int r) { dataentry::GuardarProfesor(Modulo().TablaProf, r); }
void TMarcoDatos::GuardarGrupo(int r) { dataentry::GuardarGrupo(Modulo().TablaGrup, r); }
void TMarcoDatos::GuardarAula(int r) { dataentry::GuardarAula(Modulo().TablaAula, r); }
void TMarcoDatos::GuardarLineaAsig(int l) {
  // This does nothing while DatasetActual is null, for instance on the comments tab. The line
  // handlers point DatasetActual at their own table just for this call.
  if (DatasetActual) Protegido([&] { dataentry::GuardarLineaAsig(*DatasetActual, l); });
}
void TMarcoDatos::GuardarAsigProf(int r) { dataentry::GuardarAsigProf(Modulo().TablaAsigProf, r); }
void TMarcoDatos::ConstruirNivCur(int modo) { Protegido([modo] { dataentry::ConstruirNivCur(modo); }); }

// ---------------------------------------------------------------------------
// Show handlers

void TMarcoDatos::TabNomAsgShow() {
  database::TDataMod& m = Modulo();
  // Mode 1 here and on the lines tab, mode 2 on the teacher-subject tab.
  ConstruirNivCur(1);
  DatasetActual = &m.TablaNomAsg;
  // With no master table, FiltrarDetalle returns at once, and the entity handlers stay quiet for
  // this tab.
  TablaMaestra = nullptr;
  GridActual = DBGridNomAsg;
  if (!m.TablaNomAsg.isOpen()) m.TablaNomAsg.open();
  DesactivarEdicion();
  // Search is always on. Insert and delete are offered only when new names are allowed.
  ActivarComandos(ComandoBuscar | (shell::NoNuevosNombres ? 0u : ComandoSuprimirLinea | ComandoInsertarLinea));
  // This runs the name handler as if the row had scrolled. With the row not being edited, it only
  // gets as far as MostrarPanelColor.
  DataSourceNomAsgDataChange(platform::DbfChange::Scroll);
  OrdenarYRenumerar(m.TablaNomAsg, CampoOrden[OrdenNomAsg]);
  // Without names in memory the grid starts on a new row. It comes after
  // the renumbering, whose walk would drop a row not yet typed into.
  if (model::NumNombresAsig == 0 && !shell::NoNuevosNombres) m.TablaNomAsg.append();
}

void TMarcoDatos::TabNomAsgExit() {
  database::TDataMod& m = Modulo();
  // An edited row, or a new row that was typed into, is posted, and cancelled if the post fails. A
  // new row left untouched is not posted.
  if (m.TablaNomAsg.isOpen() && (m.TablaNomAsg.state() == platform::DbfState::Edit ||
                                 (m.TablaNomAsg.state() == platform::DbfState::Insert && m.TablaNomAsg.modified())))
    if (!m.TablaNomAsg.post()) m.TablaNomAsg.cancel();
  // The list cursor feeds the subject filter combo of the lines tab, so it is refreshed to show
  // the names just edited.
  if (m.TablaNomAsgList.isOpen()) m.TablaNomAsgList.refresh();
}

void TMarcoDatos::MostrarEntidad(QWidget* pestana) {
  database::TDataMod& m = Modulo();
  // Any page other than the teachers or groups tab is treated as the rooms tab.
  platform::DbGrid* grid = pestana == TabProfes ? DBGridAsigProf : pestana == TabGrupos ? DBGridAsigGrup : DBGridAsigAula;
  if (GridActual == grid) return;
  DesactivarEdicion();
  if (!m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.open();
  ModeloAsigEstruct->setFieldHidden("PREF", true);
  DatasetActual = &m.TablaAsigEstruct;
  int orden;
  if (pestana == TabProfes) {
    // TagAsigEstruct 1, 2 and 3 make FiltrarDetalle filter by 'P', 'G' and 'A'. The tag and the
    // master have to be set before FiltrarDetalle runs.
    TagAsigEstruct = 1, TablaMaestra = &m.TablaProf, orden = OrdenProf;
  } else if (pestana == TabGrupos) {
    TagAsigEstruct = 2, TablaMaestra = &m.TablaGrup, orden = OrdenGrup;
    // The band combo shows only when DosMarcos is nonzero.
    wwDBComboBandah->setVisible(model::DosMarcos != 0);
    LGrupMarco->hide();
  } else {
    TagAsigEstruct = 3, TablaMaestra = &m.TablaAula, orden = OrdenAula;
  }
  if (!TablaMaestra->isOpen()) TablaMaestra->open();
  OcultarColumnasSinUso();
  FiltrarDetalle();
  OrdenarDetalle(orden);
  // GridActual and RecursosActuales are set only after the filter is in place. Until then
  // CambioEntidad finds them mismatched and returns, so the detail filter is not run twice.
  GridActual = grid;
  RecursosActuales = pestana == TabProfes ? model::Profesores : pestana == TabGrupos ? model::Grupos : model::Aulas;
  if (pestana != TabAulas) grid->setCurrentField("EDIFICIO");
}

void TMarcoDatos::TabProfesShow() { MostrarEntidad(TabProfes); }
void TMarcoDatos::TabGruposShow() { MostrarEntidad(TabGrupos); }
void TMarcoDatos::TabAulasShow() { MostrarEntidad(TabAulas); }

void TMarcoDatos::TabAsigShow() {
  if (GridActual == DBGridAsig) return;
  database::TDataMod& m = Modulo();
  ConstruirNivCur(1);
  QComboBox* const combos[] = {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro};
  QString textos[5];
  // The combos are cleared and refilled below, so their texts are saved here and put back at the
  // end.
  for (int i = 0; i < 5; ++i) textos[i] = combos[i]->currentText();
  m.TablaAsigEstruct.close();
  m.TablaAsig.close();
  TablaMaestra = nullptr;
  DatasetActual = &m.TablaAsig;
  // The table is reopened on the N index after both tables were closed.
  m.TablaAsig.setIndexName("N");
  m.TablaAsig.open();
  OcultarColumnasSinUso();
  GridActual = DBGridAsig;
  DesactivarEdicion();
  ActivarComandos(ComandoBuscar | ComandoFiltro | ComandoSuprimirLinea | ComandoInsertarLinea |
                  ComandoDuplicarLinea | ComandoReplicarLinea);
  // The filter-results button is enabled only while the filter dialog holds criteria.
  DBGridAsigIButton->setEnabled(wwFilterDialogAsig->hasCriteria());

  // The filter combos list what may be filtered by, after an empty entry.
  platform::DbfCursor* const listas[] = {&m.TablaNomAsgList, &m.TablaProfList, &m.TablaGrupList, &m.TablaAulaList};
  for (int i = 0; i < 4; ++i) {
    QComboBox* c = combos[i];
    c->clear();
    c->addItem(QString());
    platform::DbfCursor& t = *listas[i];
    if (!t.isOpen()) continue;
    const int f = t.fieldIndex("ABREV");
    // Only the rows that the list cursor lets through are offered, each converted from CP1252.
    for (uint32_t fila : t.visibleRows()) c->addItem(platform::fromCp1252(t.textAt(fila, f)));
  }
  CBConexFiltro->clear();
  CBConexFiltro->addItem(QString());
  // Connection numbers run from 0 to the smaller of 999 and MaxConexiones−1, and only connections
  // whose first member is set are offered, padded to three digits (7 becomes "007").
  if (model::Conexiones)
    for (int n = 0; n <= 999 && n < model::MaxConexiones; ++n)
      if (model::Conexiones[n].Miembros && model::Conexiones[n].Miembros[0] >= 0)
        CBConexFiltro->addItem(QString::fromStdString(Formato("%03d", n)));
  for (int i = 0; i < 5; ++i) combos[i]->setCurrentText(textos[i]);

  OrdenarYRenumerar(m.TablaAsig, CampoOrden[OrdenAsig]);
  OcultarPaneles();
  // A school without lines starts on a new row, in the building column.
  if (model::NumLineasAsig == 0 && m.TablaAsig.isEmpty()) m.TablaAsig.append();
  DBGridAsig->setCurrentField("EDIFICIO");
}

void TMarcoDatos::TabAsigProfShow() {
  // This runs before the early return, so it rebuilds on every show, even when the grid is already
  // current.
  ConstruirNivCur(2);
  if (GridActual == DBGridAsigDeProf) return;
  database::TDataMod& m = Modulo();
  OcultarPaneles();
  // The teacher-subject table is refilled from memory each time the tab becomes current.
  LlenarTablaAsigProf();
  DatasetActual = &m.TablaAsigProf;
  TablaMaestra = nullptr;
  GridActual = DBGridAsigDeProf;
  DesactivarEdicion();
  ActivarComandos(ComandoBuscar | ComandoSuprimirLinea | ComandoInsertarLinea | ComandoDuplicarLinea);
  m.TablaAsigProf.setIndexFieldNames(CampoOrden[OrdenAsigProf]);
}

void TMarcoDatos::TabConexShow() {
  if (GridActual == DBGridConex) return;
  database::TDataMod& m = Modulo();
  OcultarPaneles();
  // Every distribution position is reset to 0 before the connection detail is shown.
  for (int& p : model::PosicionesDistribucion) p = 0;
  DesactivarEdicion();
  if (!m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.open();
  ModeloAsigEstruct->setFieldHidden("PREF", true);
  DatasetActual = &m.TablaAsigEstruct;
  // Tag 4 makes FiltrarDetalle filter the lines by connection ('C').
  TagAsigEstruct = 4;
  TablaMaestra = &m.TablaConex;
  if (!m.TablaConex.isOpen()) m.TablaConex.open();
  OcultarColumnasSinUso();
  if (m.TablaConex.isEmpty()) {
    // The tab shows its (disabled) grid: it is the current one, so that coming
    // back to the lines tab shows that tab again and puts its table back as
    // the current dataset.
    DBGridConex->setEnabled(false);
    GridActual = DBGridConex;
    // The LlenandoTablas flag is cleared on this path, so the handlers' Callados() no longer holds
    // on its account.
    m.LlenandoTablas = 0;
    return;
  }
  DBGridConex->setEnabled(true);
  DBGridConex->show();
  FiltrarDetalle();
  OrdenarDetalle(OrdenConex);
  GridActual = DBGridConex;
  DBGridConex->setCurrentField("EDIFICIO");
}

void TMarcoDatos::TabComentShow() {
  // With all three pointers null, line stores do nothing, FiltrarDetalle returns, and every
  // grid-bound handler finds its grid not current.
  DatasetActual = nullptr;
  TablaMaestra = nullptr;
  GridActual = nullptr;
  DesactivarEdicion();
  OcultarPaneles();
  // The comment text is converted from CP1252.
  MemoComent->setPlainText(platform::fromCp1252(TextoComentario()));
}

void TMarcoDatos::DBGridAsigEnter() {
  DBGridAsig->setCurrentField("EDIFICIO");
  // While the lines have errors, filtering is switched off, and the function returns before
  // replicate and search are enabled.
  if (database::HayErroresAsig) {
    Draw3D8->hide();
    DesactivarComandos(ComandoFiltro);
    return;
  }
  if (Modulo().TablaAsig.isFiltered()) {
    Draw3D8->show();
    DesactivarComandos(ComandoFiltro);
  } else {
    ActivarComandos(ComandoFiltro);
    // The unfiltered case shows Draw3D8 only when the table has no record filter.
    Draw3D8->setVisible(Modulo().TablaAsig.recordFilter().empty());
  }
  ActivarComandos(ComandoReplicarLinea | ComandoBuscar);
}

// These are the two commands that only make sense while the lines grid has focus.
void TMarcoDatos::DBGridAsigExit() { DesactivarComandos(ComandoFiltro | ComandoReplicarLinea); }

// Returns whether the key is accepted, and may rewrite tecla. In NHORAS, typing 2 then '"' gives 2
// followed by U+00BD. A '.' is accepted only in SESI and SESICON, and parentheses only in SESICON.
// Fields not named here take any key.
bool TMarcoDatos::DBGridAsigKeyPress(const QString& campo, QChar& tecla) const {
  // Hours and session patterns take '"' for the half character, which is
  // not typed itself; numbers take digits only.
  const QChar media(0xBD);
  const bool digito = tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9');
  if (campo == QLatin1String("NALUM") || campo == QLatin1String("NCON") || campo == QLatin1String("NCONFLEX"))
    return digito;
  const bool horas = campo == QLatin1String("NHORAS"), sesiones = campo == QLatin1String("SESI"),
             conexion = campo == QLatin1String("SESICON");
  if (!horas && !sesiones && !conexion) return true;
  if (tecla == QLatin1Char('"')) {
    tecla = media;
    return true;
  }
  if (digito) return true;
  if ((sesiones || conexion) && tecla == QLatin1Char('.')) return true;
  if (conexion && (tecla == QLatin1Char('(') || tecla == QLatin1Char(')'))) return true;
  return false;
}

}  // namespace dataentry
