/*
 * Builds and drives the "Añadir grupo" dialog. The constructor lays out the widgets, fills the
 * template list, loads a template and its first level and course, opens the working tables and
 * clears the handed-out slots. An edit to the level/course, the group letter or the abbreviation
 * passes through wwDBLookupComboNivCurChange, EdGrupoChange and EdAbrevChange to CargarGrupo,
 * which has the TCreacionGrupo object reload its lists; MostrarOptativas then redraws the optional
 * list. The arrow buttons and the create button also go to that object, and the cargando_ flag
 * keeps these handlers quiet while a template loads.
 */
#include "editors/group_form.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/data_mod.h"
#include "editors/form_widgets.h"
#include "platform/core/codepage.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_texts.h"
#include "platform/help.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/template_store.h"

namespace editors {

using namespace piezas;
using platform::DbfCursor;
using platform::DbNavigator;

namespace {

// Every table the dialog uses belongs to the global data module, so that module must exist before
// the dialog is built.
database::TDataMod& Modulo() { return *database::DataMod; }

// A table that is already open is left as it is, keeping its current record.
void Abrir(DbfCursor& t) {
  if (!t.isOpen()) t.open();
}

QToolButton* Flecha(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = Nombrado(new QToolButton(padre), nombre);
  b->setText(QString::fromUtf8(texto));
  b->setMinimumWidth(34);
  return b;
}

}  // namespace

TFormAnadirGrupo::TFormAnadirGrupo(QWidget* dueno)
    : QDialog(dueno), TablaGrup2(Modulo().Database, Modulo().TablaGrup.tableName()) {
  setObjectName(QStringLiteral("FormAnadirGrupo"));
  setWindowTitle(QString::fromUtf8("Añadir grupo"));
  // F1 opens the groups' section, which explains the dialog.
  platform::setHelpContext(this, 1034);
  database::TDataMod& m = Modulo();
  // Built before any handler can run, since every handler below goes through creacion_.
  creacion_ = std::make_unique<TCreacionGrupo>(m, m.DatabasePlanti);
  TablaGrup2.setIndexName("N");
  // Deleting a group in the groups grid first releases its slot and its lines; see
  // TablaGrup2BeforeDelete.
  TablaGrup2.beforeDelete = [this](DbfCursor& t) { TablaGrup2BeforeDelete(t); };
  CrearComponentes();

  // Opening: the templates as the template editor lists them; the current
  // one when listed, else the first.
  const std::vector<std::string> lista = ListarPlantillas();
  for (const std::string& n : lista) cbPlantillas->addItem(QString::fromStdString(n));
  CargarPlantillaElegida(PlantillaAAbrir(lista));
  Abrir(m.TablaAsigTemp);
  Abrir(TablaGrup2);
  Abrir(m.TablaNomAsgList);
  Abrir(m.TablaProfList);
  // No slot is handed out yet in this opening; slots recorded before are forgotten.
  creacion_->Reservas.Vaciar();

  // Creation handler: the texts; the lone row "10" a new groups table
  // starts with goes; the lists empty.
  TraducirTextos();
  Abrir(m.TablaGrup);
  // Only a table holding exactly one record whose abbreviation is "10" loses that record; any
  // other content stays.
  if (m.TablaGrup.recordCount() == 1) {
    m.TablaGrup.first();
    if (m.TablaGrup.text("ABREV") == "10") m.TablaGrup.remove();
    // The dialog's own cursor is reread so the groups grid no longer shows the removed row.
    TablaGrup2.refresh();
  }
  VaciarListas();
}

TFormAnadirGrupo::~TFormAnadirGrupo() {
  DbfCursor& t = Modulo().TablaAsigTemp;
  // A pending edit of the group's lines is posted when it changed something. It is cancelled when
  // nothing changed or when the post fails, which leaves the table out of edit state.
  if (t.isOpen() && t.state() != platform::DbfState::Browse && (!t.modified() || !t.post())) t.cancel();
  if (TablaGrup2.isOpen()) TablaGrup2.close();
}

void TFormAnadirGrupo::CrearComponentes() {
  database::TDataMod& m = Modulo();
  auto* v = new QVBoxLayout(this);

  // The choices on top.
  auto* arriba = new QGridLayout;
  arriba->addWidget(Etiqueta(this, "LPlantilla", "Plantilla actual:"), 0, 0);
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  cbPlantillas->setMinimumWidth(160);
  arriba->addWidget(cbPlantillas, 0, 1);
  arriba->addWidget(Etiqueta(this, "LNivCur", "Nivel/Curso:"), 0, 2);
  wwDBLookupNivCur = Nombrado(new platform::DbLookup(this), "wwDBLookupNivCur");
  wwDBLookupNivCur->setTable(&m.TablaNivCurPlList);
  wwDBLookupNivCur->setLookupField("NIVCUR");
  wwDBLookupNivCur->setDisplayFields({"NIVCUR", "NIVEL", "CURSO"});
  wwDBLookupComboNivCur = Nombrado(new platform::DbLookupCombo(this), "wwDBLookupComboNivCur");
  wwDBLookupComboNivCur->setLookup(wwDBLookupNivCur);
  wwDBLookupComboNivCur->setMaxLength(8);
  arriba->addWidget(wwDBLookupComboNivCur, 0, 3);
  lnivelcur = Etiqueta(this, "lnivelcur", "----");
  lnivelcur->setMinimumWidth(90);
  arriba->addWidget(lnivelcur, 0, 4);
  auto caja = [this](const char* nombre, int largo) {
    auto* e = Nombrado(new QLineEdit(this), nombre);
    e->setMaxLength(largo);
    return e;
  };
  arriba->addWidget(Etiqueta(this, "LTurno", "Turno:"), 1, 0);
  EdTurno = caja("EdTurno", 1);
  arriba->addWidget(EdTurno, 1, 1);
  arriba->addWidget(Etiqueta(this, "LGrupo", "Grupo:"), 1, 2);
  EdGrupo = caja("EdGrupo", 1);
  arriba->addWidget(EdGrupo, 1, 3);
  arriba->addWidget(Etiqueta(this, "LAbrev", "Abreviatura:"), 1, 4);
  EdAbrev = caja("EdAbrev", 10);
  arriba->addWidget(EdAbrev, 1, 5);
  arriba->setColumnStretch(6, 1);
  v->addLayout(arriba);
  QLabel* explicacion = Etiqueta(
      this, "LExplicacion",
      "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se mostrarán las asig "
      "optativas a la izquierda y las comunes a la derecha. Ahora puede añadir las asig. optativas. 3-Pulse crear "
      "grupo");
  explicacion->setWordWrap(true);
  v->addWidget(explicacion);

  auto* centro = new QHBoxLayout;
  v->addLayout(centro, 1);

  // The optional subjects, on the left.
  auto* optativas = Nombrado(new QGroupBox(QStringLiteral("Optativas"), this), "GBOptativas");
  auto* ol = new QHBoxLayout(optativas);
  // Starts with the minimum row count; MostrarOptativas later sets the count to the list's size.
  SGOptativas = Nombrado(new QTableWidget(TListaOptativas::FilasMinimas, 2, optativas), "SGOptativas");
  SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
  SGOptativas->horizontalHeader()->hide();
  SGOptativas->verticalHeader()->hide();
  SGOptativas->setColumnWidth(0, 40);
  SGOptativas->setColumnWidth(1, 180);
  SGOptativas->verticalHeader()->setDefaultSectionSize(SGOptativas->fontMetrics().height() + 6);
  SGOptativas->setMinimumWidth(245);
  ol->addWidget(SGOptativas);
  auto* flechas = new QVBoxLayout;
  SBDer = Flecha(optativas, "SBDer", ">");
  SBDerTodo = Flecha(optativas, "SBDerTodo", ">>");
  SBIzq = Flecha(optativas, "SBIzq", "<");
  SIzqTodo = Flecha(optativas, "SIzqTodo", "<<");
  flechas->addStretch(1);
  for (QToolButton* b : {SBDer, SBDerTodo, SBIzq, SIzqTodo}) flechas->addWidget(b);
  flechas->addStretch(1);
  ol->addLayout(flechas);
  centro->addWidget(optativas);

  // The group's subjects, in the middle.
  auto* delGrupo = Nombrado(new QGroupBox(QStringLiteral("Asignaturas del grupo"), this), "GBAsigGrupo");
  auto* gl = new QVBoxLayout(delGrupo);
  ModeloAsigTemp = new platform::DbfItemModel(&m.TablaAsigTemp, this);
  DBGridAsigGrup = Nombrado(new platform::DbGrid(delGrupo), "DBGridAsigGrup");
  DBGridAsigGrup->setDataModel(ModeloAsigTemp);
  // Typing edits the cell shown, in any row, as in every grid of the
  // program (a teacher typed into a template row's Prof. cell).
  DBGridAsigGrup->setColumns({{"ASIG", 7}, {"PROF", 7}, {"NHORAS", 5}, {"SESI", 14}});
  wwDBLookupComboDlgAsig = Nombrado(new platform::DbLookup(this), "wwDBLookupComboDlgAsig");
  wwDBLookupComboDlgAsig->setTable(&m.TablaNomAsgList);
  wwDBLookupComboDlgAsig->setDisplayFields({"ABREV", "NOMBRE"});
  wwDBLookupComboDlgAsig->setCaption(QStringLiteral("Nombres de asignaturas"));
  wwDBLookupComboDlgProf = Nombrado(new platform::DbLookup(this), "wwDBLookupComboDlgProf");
  wwDBLookupComboDlgProf->setTable(&m.TablaProfList);
  wwDBLookupComboDlgProf->setDisplayFields({"ABREV", "NOMBRE"});
  wwDBLookupComboDlgProf->setCaption(QStringLiteral("Profesores"));
  DBGridAsigGrup->setLookupEditor("ASIG", wwDBLookupComboDlgAsig);
  DBGridAsigGrup->setLookupEditor("PROF", wwDBLookupComboDlgProf);
  // wwDBEditSesionesKeyPress: a double quote is '½'.
  DBGridAsigGrup->keyFilter = [](const QString&, QChar& tecla) {
    if (tecla == QLatin1Char('"')) tecla = QChar(0x00BD);
    return true;
  };
  gl->addWidget(DBGridAsigGrup, 1);
  wwDBNavigator1 = Nombrado(new DbNavigator(delGrupo), "wwDBNavigator1");
  wwDBNavigator1->setTable(&m.TablaAsigTemp);
  for (auto b : {DbNavigator::PriorPage, DbNavigator::NextPage}) wwDBNavigator1->setButtonVisible(b, false);
  gl->addWidget(wwDBNavigator1);
  // New lines start on the subject column.
  EntrarEnFilaNueva(wwDBNavigator1, DBGridAsigGrup, "ASIG");
  centro->addWidget(delGrupo, 1);

  // The groups that exist, on the right.
  auto* creados = Nombrado(new QGroupBox(QStringLiteral("Grupos creados"), this), "GBGruposCreados");
  auto* cl = new QVBoxLayout(creados);
  ModeloGrupos = new platform::DbfItemModel(&TablaGrup2, this);
  wwDBGridGrupos = Nombrado(new platform::DbGrid(creados), "wwDBGridGrupos");
  wwDBGridGrupos->setDataModel(ModeloGrupos);
  wwDBGridGrupos->setColumns({{"ABREV", 7}, {"TURNO", 2, QStringLiteral("T")}, {"NIVEL", 5}, {"CURSO", 5}, {"GRUPO", 5}});
  // Groups are made only by "Crear grupo", so this grid cannot be edited and its navigator below
  // offers no "+".
  wwDBGridGrupos->setGridReadOnly(true);
  cl->addWidget(wwDBGridGrupos, 1);
  wwDBNavigator2 = Nombrado(new DbNavigator(creados), "wwDBNavigator2");
  wwDBNavigator2->setTable(&TablaGrup2);
  for (auto b : {DbNavigator::PriorPage, DbNavigator::NextPage, DbNavigator::Insert})
    wwDBNavigator2->setButtonVisible(b, false);
  cl->addWidget(wwDBNavigator2);
  centro->addWidget(creados);

  auto* abajo = new QHBoxLayout;
  abajo->addStretch(1);
  BCrearGrupo = Boton(this, "BCrearGrupo", "3 - Crear grupo");
  BSalir = Boton(this, "BSalir", "&Salir");
  abajo->addWidget(BCrearGrupo);
  abajo->addWidget(BSalir);
  v->addLayout(abajo);

  // activated fires only when the user picks an item, so the setCurrentIndex in
  // CargarPlantillaElegida does not load the template a second time.
  connect(cbPlantillas, &QComboBox::activated, this, [this] { cbPlantillasChange(); });
  connect(wwDBLookupComboNivCur->lineEdit(), &QLineEdit::textChanged, this,
          &TFormAnadirGrupo::wwDBLookupComboNivCurChange);
  connect(EdGrupo, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdGrupoChange);
  connect(EdAbrev, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdAbrevChange);
  connect(SBDer, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerClick);
  connect(SBDerTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerTodoClick);
  connect(SBIzq, &QToolButton::clicked, this, &TFormAnadirGrupo::SBIzqClick);
  connect(SIzqTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SIzqTodoClick);
  connect(BCrearGrupo, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
  connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
  // The user moving to another group, in the grid or with the navigator.
  connect(wwDBGridGrupos, &platform::DbGrid::cellChanged, this, [this] {
    // cellChanged also fires when only the column changes; comparing with filaGrupos_ reloads only
    // when the record changed.
    if (TablaGrup2.currentRow() != filaGrupos_) wwDBGridGruposRowChanged();
  });
  connect(wwDBNavigator2, &DbNavigator::clicked, this, [this](DbNavigator::Button b) {
    // Delete is left out; the removed group's cleanup runs through TablaGrup2BeforeDelete.
    if (b != DbNavigator::Delete && TablaGrup2.currentRow() != filaGrupos_) wwDBGridGruposRowChanged();
  });
  resize(1100, 620);
}

// ---------------------------------------------------------------------------
// Template and level/course

bool TFormAnadirGrupo::CargarPlantillaElegida(const std::string& nombre) {
  database::TDataMod& m = Modulo();
  const bool abierta = AbrirPlantillaElegida(m, nombre);
  // The box shows the name even when the template could not be opened. findText gives -1 for a
  // name that is not listed, and the box is then left with no current item.
  cbPlantillas->setCurrentIndex(cbPlantillas->findText(QString::fromStdString(nombre)));
  // While cargando_ is set, setting the box's text changes only the level/course label.
  // EdGrupoChange and EdAbrevChange are held back, so the lists load once, by the call made after
  // the flag is cleared.
  cargando_ = true;
  QString nivcur;
  if (abierta && !m.TablaNivCurPl.isEmpty()) {
    m.TablaNivCurPl.first();
    nivcur = platform::fromCp1252(m.TablaNivCurPl.text("NIVCUR"));
  }
  // An empty or unopened template leaves the box empty, and the label then shows "----".
  wwDBLookupComboNivCur->setText(nivcur);
  cargando_ = false;
  wwDBLookupComboNivCurChange();
  // Without an open template nothing can be chosen, moved into the group or created. The two
  // return arrows keep their state.
  for (QWidget* w : std::initializer_list<QWidget*>{wwDBLookupComboNivCur, BCrearGrupo, SBDer, SBDerTodo})
    w->setEnabled(abierta);
  return abierta;
}

void TFormAnadirGrupo::cbPlantillasChange() {
  // Another template: its levels and courses, and the lists loaded again.
  const std::string nombre = cbPlantillas->currentText().toStdString();
  // When the template cannot be opened, the lists keep what they held.
  if (CargarPlantillaElegida(nombre)) VaciarListas();
}

std::string TFormAnadirGrupo::NivCurCaja() const { return platform::toCp1252(wwDBLookupComboNivCur->text()); }

void TFormAnadirGrupo::wwDBLookupComboNivCurChange() {
  DbfCursor& nc = Modulo().TablaNivCurPl;
  const std::string nivcur = NivCurCaja();
  bool hallado = false;
  // An empty box or a closed table counts as not found.
  if (nc.isOpen() && !nivcur.empty()) {
    // findKey searches the current index, so NIVCUR is selected before each search.
    nc.setIndexName("NIVCUR");
    // On success the cursor stays on the found row, which NivelCursoElegido relies on.
    hallado = nc.findKey({nivcur});
  }
  lnivelcur->setText(hallado ? platform::fromCp1252(nc.text("NIVEL") + " " + nc.text("CURSO"))
                             : QStringLiteral("----"));
  // A new level or course changes the abbreviation derived from it.
  if (!cargando_) EdGrupoChange();
}

// The level and course chosen in the box: NIVEL and CURSO of its row.
static std::pair<std::string, std::string> NivelCursoElegido(const std::string& nivcur) {
  DbfCursor& nc = Modulo().TablaNivCurPl;
  // Reads the row the last search left current. When that search failed, the current row's NIVCUR
  // differs from the box, and both parts come back empty.
  if (!nc.isOpen() || nivcur.empty() || nc.isEmpty() || nc.text("NIVCUR") != nivcur) return {};
  return {nc.text("NIVEL"), nc.text("CURSO")};
}

void TFormAnadirGrupo::EdGrupoChange() {
  const auto [nivel, curso] = NivelCursoElegido(NivCurCaja());
  const std::string abrev = AbreviaturaGrupo(platform::toCp1252(EdTurno->text()), nivel, curso,
                                             platform::toCp1252(EdGrupo->text()));
  // Signals are blocked so that setText does not run EdAbrevChange on its own. The explicit call
  // then runs it exactly once, including when the derived abbreviation equals the text already
  // shown and no signal would come.
  EdAbrev->blockSignals(true);
  EdAbrev->setText(platform::fromCp1252(abrev));
  EdAbrev->blockSignals(false);
  EdAbrevChange();
}

void TFormAnadirGrupo::EdAbrevChange() {
  // During a template load the lists are left alone; the load ends by running the chain itself.
  if (cargando_) return;
  AbrevGrupoEditado = platform::toCp1252(EdAbrev->text());
  const auto [nivel, curso] = NivelCursoElegido(NivCurCaja());
  // Level and course are joined with no separator, the same form wwDBGridGruposRowChanged builds
  // from a group's NIVEL and CURSO.
  NivCurEditado = nivel + curso;
  CargarGrupo();
}

// ---------------------------------------------------------------------------
// Lists

void TFormAnadirGrupo::VaciarListas() {
  creacion_->VaciarListas();
  // Redrawn at once so the optional grid shows only what the emptied lists hold.
  MostrarOptativas();
}

void TFormAnadirGrupo::CargarGrupo() {
  // Reloads the lists for the stored abbreviation and level/course together with the code in the
  // box; the optional list then starts on its first row.
  creacion_->CargarGrupo(AbrevGrupoEditado, NivCurCaja(), NivCurEditado);
  MostrarOptativas();
  SGOptativas->setCurrentCell(0, 0);
}

void TFormAnadirGrupo::MostrarOptativas() {
  const TListaOptativas& o = creacion_->Optativas;
  // The selection is kept across the redraw and clamped to the new size: row 5 with three rows
  // left becomes row 2.
  const int actual = SGOptativas->currentRow();
  SGOptativas->setRowCount(o.Filas());
  for (int r = 0; r < o.Filas(); ++r) {
    const TOptativa f = o.Fila(r);
    SGOptativas->setItem(r, 0, new QTableWidgetItem(platform::fromCp1252(f.abrev)));
    SGOptativas->setItem(r, 1, new QTableWidgetItem(platform::fromCp1252(f.nombre)));
  }
  // Every abbreviation shows whole; the name takes what is left.
  SGOptativas->resizeColumnToContents(0);
  // The width stays at least 40 even when every abbreviation is narrower.
  SGOptativas->setColumnWidth(0, std::max(40, SGOptativas->columnWidth(0)));
  if (actual >= 0) SGOptativas->setCurrentCell(std::min(actual, o.Filas() - 1), 0);
}

void TFormAnadirGrupo::SBDerClick() {
  // With no selection (-1), the first row moves. The grid is redrawn only when MoverAlGrupo
  // reports a move.
  if (creacion_->MoverAlGrupo(std::max(0, SGOptativas->currentRow()), NivCurCaja())) MostrarOptativas();
}

void TFormAnadirGrupo::SBDerTodoClick() {
  // Selecting the first row before the redraw makes the refilled list start at its top.
  SGOptativas->setCurrentCell(0, 0);
  creacion_->MoverTodoAlGrupo(NivCurCaja());
  MostrarOptativas();
}

void TFormAnadirGrupo::SBIzqClick() {
  // Redrawn only when DevolverAOptativas reports a move.
  if (creacion_->DevolverAOptativas()) MostrarOptativas();
}

void TFormAnadirGrupo::SIzqTodoClick() {
  creacion_->DevolverTodo();
  MostrarOptativas();
}

// ---------------------------------------------------------------------------
// Groups

void TFormAnadirGrupo::BCrearGrupoClick() {
  // The group's lines as typed, a cell still being edited among them.
  platform::commitOpenEditors(this);
  // Both parts are empty when the box's code was not found.
  const auto [nivel, curso] = NivelCursoElegido(NivCurCaja());
  TCreacionGrupo::TGrupoNuevo g;
  g.abrev = platform::toCp1252(EdAbrev->text());
  g.turno = platform::toCp1252(EdTurno->text());
  g.nivel = nivel;
  g.curso = curso;
  g.grupo = platform::toCp1252(EdGrupo->text());
  std::string error;
  // CrearGrupo fills error with the message to show when it refuses the group.
  if (!creacion_->CrearGrupo(g, error)) {
    shell::MostrarAtencion(error);
    // The box that lacks its text waits for it.
    if (EdAbrev->text().trimmed().isEmpty())
      EdAbrev->setFocus();
    else if (EdGrupo->text().trimmed().isEmpty())
      EdGrupo->setFocus();
    return;
  }
  // The groups grid shows the new group.
  const platform::DbfBookmark marca = TablaGrup2.bookmark();
  TablaGrup2.close();
  TablaGrup2.open();
  if (!marca.isNull()) TablaGrup2.gotoBookmark(marca);
  // Recording the row makes the next cellChanged see no row change, so this repositioning does not
  // reload the lists.
  filaGrupos_ = TablaGrup2.currentRow();
}

void TFormAnadirGrupo::wwDBGridGruposRowChanged() {
  // Stored before the checks, so a closed or empty table is not taken for a new row again on the
  // next move.
  filaGrupos_ = TablaGrup2.currentRow();
  if (!TablaGrup2.isOpen() || TablaGrup2.currentRow() < 0) return;
  // The lists come from the group's stored abbreviation and level/course, not from the boxes.
  AbrevGrupoEditado = TablaGrup2.text("ABREV");
  NivCurEditado = TablaGrup2.text("NIVEL") + TablaGrup2.text("CURSO");
  CargarGrupo();
  // The boxes take the group's shift, letter and abbreviation, and their
  // rules run as when the user types them.
  const QString turno = platform::fromCp1252(TablaGrup2.text("TURNO"));
  const QString grupo = platform::fromCp1252(TablaGrup2.text("GRUPO"));
  const QString abrev = platform::fromCp1252(TablaGrup2.text("ABREV"));
  EdTurno->setText(turno);
  EdGrupo->setText(grupo);
  // A letter cut by the box's one-character limit differs from the group's letter and is not
  // derived from. Otherwise EdGrupoChange runs even when setText emitted nothing because the text
  // was already there.
  if (EdGrupo->text() == grupo) EdGrupoChange();
  // The stored abbreviation then replaces the one EdGrupoChange derived, and EdAbrevChange reloads
  // the lists for it.
  EdAbrev->setText(abrev);
  EdAbrevChange();
}

void TFormAnadirGrupo::TablaGrup2BeforeDelete(DbfCursor& t) {
  const std::string abrev = t.text("ABREV");
  // A row with no abbreviation has no lines to remove.
  if (abrev.empty()) return;
  // Its slot may be handed out again in this opening; its lines go (each
  // freeing its line record).
  creacion_->Reservas.grupos.Quitar(std::atoi(t.text("ID").c_str()));
  creacion_->BorrarLineasGrupo(abrev);
}

void TFormAnadirGrupo::TraducirTextos() {
  // Titles come from the language file, with the given Spanish texts used when a key is missing.
  ModeloAsigTemp->setFieldTitle("ASIG", Texto("SAsig", "Asig."));
  ModeloAsigTemp->setFieldTitle("PROF", Texto("SProf", "Prof."));
  ModeloAsigTemp->setFieldTitle("NHORAS", Texto("SNHor", "Nº~Hor"));
  ModeloAsigTemp->setFieldTitle("SESI", Texto("SSesiones", "Sesiones"));
  ModeloGrupos->setFieldTitle("ABREV", Texto("SAbrev", "Abrev"));
  ModeloGrupos->setFieldTitle("NIVEL", Texto("SNivel", "Nivel"));
  ModeloGrupos->setFieldTitle("CURSO", Texto("SCurso", "Curso"));
  ModeloGrupos->setFieldTitle("GRUPO", Texto("SGrupo", "Grupo"));
  // The level/course lookup's column title is set directly, not looked up in the language file.
  platform::setDisplayLabel(&Modulo().TablaNivCurPlList, "NIVCUR", QStringLiteral("Nivel/Curso"));
}

}  // namespace editors
