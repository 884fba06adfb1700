/*
 * Implements the modal template editor over the data module's template tables. The constructor
 * builds the widgets, fills the combo with the stored templates, opens one and then shows the
 * first page; the widgets must exist before a template is opened. The global TablaPlActual names
 * the table that the menu commands, the colour button and the renumbering act on, and each page's
 * enter handler repoints it. The subjects of a course are filtered to the NIVCUR of the current
 * level-and-course row and refiltered whenever that row changes. The destructor posts or cancels
 * pending edits and closes the template database.
 */
#include "editors/templates_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/core/entity_tables.h"
#include "database/data_mod.h"
#include "editors/colour_form.h"
#include "editors/form_widgets.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_search_dialog.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"
#include "shell/core/template_store.h"
#include "shell/main_window.h"

namespace editors {

using namespace piezas;
using platform::DbfCursor;
using platform::DbGrid;

platform::DbfCursor* TablaPlActual = nullptr;
std::string CampoOrdenPl;

namespace {

// Dereferences database::DataMod without a check. Only NombreComponente and the destructor test it
// for null, and ConfigurarPlantillas builds no editor without it.
database::TDataMod& Modulo() { return *database::DataMod; }

// The component name of a template table, as CampoOrdenPl spells it.
std::string NombreComponente(const DbfCursor* t) {
  // Without a data module or a table the name is empty, and so is the name of any other table,
  // such as TablaNivCurPl. The sort key for such a table is then just the field name.
  if (!database::DataMod || !t) return {};
  if (t == &Modulo().TablaNomAsgPl) return "TablaNomAsgPl";
  if (t == &Modulo().TablaAsigCurPl) return "TablaAsigCurPl";
  if (t == &Modulo().TablaNivCurPl) return "TablaNivCurPl";
  return {};
}

// Any state other than Browse counts as editing, including Insert, but only while the table is
// open.
bool Editando(const DbfCursor& t) { return t.isOpen() && t.state() != platform::DbfState::Browse; }

// Empty text, or text std::stoi rejects (no leading digits, or out of int range), gives
// porDefecto. Leading digits are still taken, so "12a" gives 12.
int Entero(const std::string& texto, int porDefecto) {
  try {
    return texto.empty() ? porDefecto : std::stoi(texto);
  } catch (...) {
    return porDefecto;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TMarcoPlanti::TMarcoPlanti(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("MarcoPlanti"));
  setWindowTitle(QString::fromUtf8("Configuración de plantillas"));
  // Every widget and model used below is created here, so this call must come before the combo is
  // filled and a template is opened.
  CrearComponentes();
  // The templates of the store; the current one when it is listed, else
  // the first (PlantillaActual stays as it is).
  const std::vector<std::string> lista = ListarPlantillas();
  for (const std::string& n : lista) cbPlantillas->addItem(QString::fromStdString(n));
  AbrirPlantilla(PlantillaAAbrir(lista));
  // Runs after the template is open, so the first page's enter handler renumbers the tables of
  // that template.
  FormCreate();
}

TMarcoPlanti::~TMarcoPlanti() {
  // FormDestroy: the splitter positions are kept in the settings and the
  // template database is closed; an edit still pending is written first.
  if (SplitNomAsgPl->sizes().value(0) > 0) shell::PosSplitNomAsgPl = SplitNomAsgPl->sizes().value(0);
  if (SplitCursosPl->sizes().value(0) > 0) shell::PosSplitCursosPl = SplitCursosPl->sizes().value(0);
  // With no data module there are no tables to write or close.
  if (!database::DataMod) return;
  database::TDataMod& m = Modulo();
  for (DbfCursor* t : {&m.TablaNomAsgPl, &m.TablaNivCurPl, &m.TablaAsigCurPl})
    if (Editando(*t) && (!t->modified() || !t->post())) t->cancel();
  // The subjects table is unfiltered before the database closes, so it does not keep the course
  // filter into the next opening.
  m.TablaAsigCurPl.setFiltered(false);
  m.DatabasePlanti.closeAll();
}

void TMarcoPlanti::CrearComponentes() {
  database::TDataMod& m = Modulo();
  auto* v = new QVBoxLayout(this);

  // Top band.
  auto* banda = new QHBoxLayout;
  banda->addWidget(Etiqueta(this, "LPlantillaActual", "Plantilla actual:"));
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  cbPlantillas->setMinimumWidth(220);
  banda->addWidget(cbPlantillas);
  BCrearPlantilla = Boton(this, "BCrearPlantilla", "&Crear Plantilla");
  banda->addWidget(BCrearPlantilla);
  banda->addStretch(1);
  BSalir = Boton(this, "BSalir", "&Salir");
  banda->addWidget(BSalir);
  v->addLayout(banda);
  // QComboBox::activated fires only on a choice made by the user. The setCurrentIndex calls in
  // AbrirPlantilla and BCrearPlantillaClick therefore do not re-enter cbPlantillasChange.
  connect(cbPlantillas, &QComboBox::activated, this, [this] { cbPlantillasChange(); });
  connect(BCrearPlantilla, &QPushButton::clicked, this, &TMarcoPlanti::BCrearPlantillaClick);
  // What a cell still holds is written with the rest (the closing writes
  // the rows being edited).
  connect(BSalir, &QPushButton::clicked, this, [this] {
    // Text still held in an open cell editor is committed to its table before accept(). The
    // destructor then writes the rows being edited.
    platform::commitOpenEditors(this);
    accept();
  });

  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  v->addWidget(PageControl, 1);
  TabNomAsg = Nombrado(new QWidget(PageControl), "TabNomAsg");
  TabCursos = Nombrado(new QWidget(PageControl), "TabCursos");
  PageControl->addTab(TabNomAsg, QStringLiteral("Nombres de asignaturas"));
  PageControl->addTab(TabCursos, QStringLiteral("Cursos"));

  // The pop-up menu of both grids.
  PopupMenuPl = Nombrado(new QMenu(this), "PopupMenuPl");
  MInsertar = Nombrado(PopupMenuPl->addAction(QString::fromUtf8("&Insertar línea")), "MInsertar");
  MInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
  MSuprimirLinea = Nombrado(PopupMenuPl->addAction(QString::fromUtf8("&Suprimir línea")), "MSuprimirLinea");
  MSuprimirLinea->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // The shortcuts fire only while focus is inside a widget that carries the actions. The grid
  // lambda adds the actions to both subject grids.
  for (QAction* a : {MInsertar, MSuprimirLinea}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(MInsertar, &QAction::triggered, this, &TMarcoPlanti::MInsertarClick);
  connect(MSuprimirLinea, &QAction::triggered, this, &TMarcoPlanti::MSuprimirLineaClick);

  auto grid = [this](QWidget* padre, const char* nombre, platform::DbfItemModel* modelo) {
    auto* g = Nombrado(new DbGrid(padre), nombre);
    g->setDataModel(modelo);
    // With the grid's own insert turned off, Ins reaches MInsertar, which numbers the new row
    // through InsertarLinea.
    g->setAllowInsert(false);  // Ins is "Insertar línea", which numbers the new row
    g->addActions({MInsertar, MSuprimirLinea});
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenuPl->popup(g->viewport()->mapToGlobal(p)); });
    connect(g, &DbGrid::titleButtonClick, this, [this, g](const QString& f) { DBGridPlTitleButtonClick(g, f); });
    connect(g, &DbGrid::cellChanged, this, [this, g] { DBGridPlCellChanged(g); });
    // A double quote typed into a cell is '½'; hours and sessions keep
    // their characters.
    g->keyFilter = [](const QString& campo, QChar& tecla) {
      if (campo == QLatin1String("NHORAS")) return FiltroHoras(tecla, false);
      if (campo == QLatin1String("SESIONES")) return FiltroHoras(tecla, true);
      if (tecla == QLatin1Char('"')) tecla = QChar(0x00BD);
      return true;
    };
    // A column title is red when the grid's component name plus the field matches CampoOrdenPl,
    // ignoring case. For example, ABREV in the names grid is matched as "TablaNomAsgPlABREV".
    auto titulos = [g](const QString& campo) {
      const std::string nombre = NombreComponente(g->dataCursor()) + campo.toStdString();
      return QColor(platform::sameNameNoCase(nombre, CampoOrdenPl) ? Qt::red : Qt::black);
    };
    modelo->setTitleColors(titulos);
    return g;
  };

  // Page "Nombres de asignaturas".
  {
    auto* l = new QVBoxLayout(TabNomAsg);
    SplitNomAsgPl = Nombrado(new QSplitter(Qt::Horizontal, TabNomAsg), "SplitNomAsgPl");
    l->addWidget(SplitNomAsgPl);
    ModeloNomAsgPl = new platform::DbfItemModel(&m.TablaNomAsgPl, this);
    // N is never typed: RenumerarN and InsertarLinea assign it.
    ModeloNomAsgPl->setFieldReadOnly("N", true);
    DBGridNomAsgPl = grid(SplitNomAsgPl, "DBGridNomAsgPl", ModeloNomAsgPl);
    DBGridNomAsgPl->setColumns({{"N", 4}, {"ABREV", 6}, {"ABREV8", 10}, {"NOMBRE", 36}, {"POND", 5}});
    // POND is picked from the values 1 to 5.
    DBGridNomAsgPl->setItemsEditor("POND", {"1", "2", "3", "4", "5"});
    SplitNomAsgPl->addWidget(DBGridNomAsgPl);
    auto* derecha = Nombrado(new QWidget(SplitNomAsgPl), "PanelColor");
    auto* dl = new QVBoxLayout(derecha);
    BColorAsig = Boton(derecha, "BColorAsig", "Color");
    dl->addWidget(BColorAsig, 0, Qt::AlignLeft);
    PanelMuestra = CrearMuestras(derecha, "PanelMuestra", "ShapeMuestra", "ShapeMuestraSolido", "LMuestra",
                                 "LMuestraSolida", Muestras);
    PanelMuestra->setFixedWidth(180);
    dl->addWidget(PanelMuestra);
    dl->addStretch(1);
    SplitNomAsgPl->addWidget(derecha);
    connect(BColorAsig, &QPushButton::clicked, this, &TMarcoPlanti::BColorAsigClick);
    // Each data change of the names table repaints the colour sample for the current row.
    DataSourceNomAsgPl = new platform::DbDataSource(&m.TablaNomAsgPl, this);
    connect(DataSourceNomAsgPl, &platform::DbDataSource::dataChange, this,
            [this] { DataSourceNomAsgPlDataChange(); });
  }

  // Page "Cursos".
  {
    auto* l = new QVBoxLayout(TabCursos);
    auto* banda2 = new QHBoxLayout;
    wwDBNavigator1 = Nombrado(new platform::DbNavigator(TabCursos), "wwDBNavigator1");
    wwDBNavigator1->setTable(&m.TablaNivCurPl);
    wwSearchDialogNivCur = Nombrado(new platform::DbSearchDialog(this), "wwSearchDialogNivCur");
    wwSearchDialogNivCur->setTable(&m.TablaNivCurPl);
    wwSearchDialogNivCur->setSearchFields({"NIVCUR", "NIVEL", "CURSO"});
    // The navigator's search dialog looks levels and courses up by NIVCUR, NIVEL or CURSO.
    wwDBNavigator1->setSearchDialog(wwSearchDialogNivCur);
    banda2->addWidget(wwDBNavigator1);
    banda2->addSpacing(16);
    banda2->addWidget(Etiqueta(TabCursos, "LNivel", "Nivel:"));
    EditNivel = Nombrado(new platform::DbEdit(TabCursos), "EditNivel");
    banda2->addWidget(EditNivel);
    banda2->addWidget(Etiqueta(TabCursos, "LCurso", "Curso:"));
    EditCurso = Nombrado(new platform::DbEdit(TabCursos), "EditCurso");
    banda2->addWidget(EditCurso);
    for (platform::DbEdit* e : {EditNivel, EditCurso}) {
      e->setFixedWidth(70);
      // A new level and course is posted once both parts are typed (its
      // key is made of them): leaving one box only writes it.
      e->setPostsNewRow(false);
    }
    EditNivel->setField(&m.TablaNivCurPl, "NIVEL");
    EditCurso->setField(&m.TablaNivCurPl, "CURSO");
    banda2->addStretch(1);
    l->addLayout(banda2);

    SplitCursosPl = Nombrado(new QSplitter(Qt::Horizontal, TabCursos), "SplitCursosPl");
    l->addWidget(SplitCursosPl, 1);
    ModeloAsigCurPl = new platform::DbfItemModel(&m.TablaAsigCurPl, this);
    // NOMBRE in the course grid is a look-up column tied to ABREV and the subject-name list table.
    // TabCursosEnter refreshes that list, so names added on the first page appear here.
    ModeloAsigCurPl->setLookupColumn("NOMBRE", "ABREV", &m.TablaNomAsgPlList, "ABREV", "NOMBRE");
    ModeloAsigCurPl->setFieldReadOnly("N", true);
    ModeloAsigCurPl->setFieldTitle("N", QString::fromUtf8("Nº"));
    ModeloAsigCurPl->setFieldTitle("BLOQUE", QStringLiteral("Com~Opt"));
    DBGridAsigCurPl = grid(SplitCursosPl, "DBGridAsigCurPl", ModeloAsigCurPl);
    DBGridAsigCurPl->setColumns(
        {{"N", 4}, {"ABREV", 6}, {"NOMBRE", 30}, {"BLOQUE", 4}, {"NHORAS", 5}, {"SESIONES", 16}});
    DBGridAsigCurPl->setItemsEditor("BLOQUE", {"C", "O"});
    wwDBLookupComboDlgAsig = Nombrado(new platform::DbLookup(this), "wwDBLookupComboDlgAsig");
    wwDBLookupComboDlgAsig->setTable(&m.TablaNomAsgPlList);
    wwDBLookupComboDlgAsig->setLookupField("ABREV");
    wwDBLookupComboDlgAsig->setDisplayFields({"ABREV", "NOMBRE"});
    // ABREV in the course grid is chosen from the subject-name list, with both the abbreviation
    // and the name shown.
    DBGridAsigCurPl->setLookupEditor("ABREV", wwDBLookupComboDlgAsig);
    // Entering the course subjects grid first makes sure the level and course are complete and
    // posted; see DBGridAsigCurPlEnter.
    connect(DBGridAsigCurPl, &DbGrid::entered, this, &TMarcoPlanti::DBGridAsigCurPlEnter);
    SplitCursosPl->addWidget(DBGridAsigCurPl);
    // Beside the subjects, the levels and courses of the template: a click
    // makes one current.
    ModeloNivCurPl = new platform::DbfItemModel(&m.TablaNivCurPl, this);
    // Built outside the grid lambda, so this grid has no pop-up menu, key filter or title colours,
    // and it is read-only. Moving in it only changes the current level and course.
    DBGridNivCurPl = Nombrado(new DbGrid(SplitCursosPl), "DBGridNivCurPl");
    DBGridNivCurPl->setDataModel(ModeloNivCurPl);
    DBGridNivCurPl->setColumns({{"NIVEL", 6}, {"CURSO", 6}});
    DBGridNivCurPl->setGridReadOnly(true);
    SplitCursosPl->addWidget(DBGridNivCurPl);
    DatSourceNivCurPl = new platform::DbDataSource(&m.TablaNivCurPl, this);
    // A change of the current level-and-course row refilters and renumbers the subjects beside it.
    connect(DatSourceNivCurPl, &platform::DbDataSource::dataChange, this,
            [this] { DatSourceNivCurPlDataChange(); });
  }

  // Switching to Cursos runs TabCursosShow, which also enters the page. Switching back runs both
  // handlers of the names page, because it has no show-and-enter combination of its own.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    if (PageControl->currentWidget() == TabCursos) {
      TabCursosShow();
    } else {
      TabNomAsgShow();
      TabNomAsgEnter();
    }
  });
  resize(960, 600);
}

void TMarcoPlanti::FormCreate() {
  // The first page shown; the splitters where they were left.
  PageControl->blockSignals(true);
  PageControl->setCurrentWidget(TabNomAsg);
  PageControl->blockSignals(false);
  TabNomAsgShow();
  TabNomAsgEnter();
  // A stored position below 200, which includes an unset 0, falls back to a default. For example,
  // 150 gives 450 and 320 stays 320; the right pane asks for 300 and the splitter shares out the
  // actual width.
  SplitNomAsgPl->setSizes({shell::PosSplitNomAsgPl < 200 ? 450 : shell::PosSplitNomAsgPl, 300});
  SplitCursosPl->setSizes({shell::PosSplitCursosPl < 200 ? 540 : shell::PosSplitCursosPl, 200});
}

// ---------------------------------------------------------------------------
// Templates

bool TMarcoPlanti::AbrirPlantilla(const std::string& nombre) {
  database::TDataMod& m = Modulo();
  const bool abierta = editors::AbrirPlantillaElegida(m, nombre);
  // abierta_ is emptied when opening fails, so PlantillaAbierta reports no template.
  abierta_ = abierta ? nombre : std::string();
  const int i = cbPlantillas->findText(QString::fromStdString(nombre));
  // findText gives -1 for a name not listed, which leaves the combo with no current entry.
  cbPlantillas->setCurrentIndex(i);
  // Without a template there is nothing to edit; one can be created.
  PageControl->setEnabled(abierta);
  // The course filter needs the opened tables, so it is applied only on success. Texts are
  // retranslated either way.
  if (abierta) AplicarFiltroCurso();
  TraducirTextos();
  return abierta;
}

void TMarcoPlanti::cbPlantillasChange() {
  const QString texto = cbPlantillas->currentText();
  // Text that is not one of the listed templates is ignored.
  if (cbPlantillas->findText(texto) < 0) return;
  const std::string nombre = texto.toStdString();
  // When the template cannot be opened, the current template setting stays as it was.
  if (!AbrirPlantilla(nombre)) return;
  FijarPlantillaActual(nombre);
  // On the names page, setCurrentWidget would emit nothing, so the handlers are called directly.
  // From the other page, switching tabs emits currentChanged, which runs the same handlers.
  if (PageControl->currentWidget() == TabNomAsg) {
    TabNomAsgShow();
    TabNomAsgEnter();
  } else {
    PageControl->setCurrentWidget(TabNomAsg);
  }
}

void TMarcoPlanti::BCrearPlantillaClick() {
  QInputDialog caja(this);
  caja.setObjectName(QStringLiteral("InputBoxPlantilla"));
  caja.setWindowTitle(Texto("SNombre", "Nombre"));
  caja.setLabelText(QString());
  caja.setTextValue(QString());
  // A cancelled dialog or an empty name creates nothing.
  if (platform::execModal(caja) != QDialog::Accepted) return;
  const std::string nombre = caja.textValue().toStdString();
  if (nombre.empty()) return;

  const TCreacionPlantilla r = CrearPlantilla(nombre);
  switch (r.resultado) {
    case TResultadoCrear::NombreNoValido:
      shell::MostrarAtencion(shell::TextoDeMensaje(
          "SNombrePlantillaMal",
          "Nombre de plantilla no válido: debe ser un nombre de carpeta, sin \\ ni /, distinto de . y .., de 40 "
          "caracteres como máximo."));
      return;
    case TResultadoCrear::SinCarpeta: {
      const char* defecto = "No se ha podido crear la carpeta de la plantilla %s.";
      shell::MostrarAtencion(shell::FormatearTexto(shell::TraducirTexto("SNoCreaPlantilla", defecto), defecto,
                                                   {platform::utf8ToCp1252(nombre)}));
      return;
    }
    case TResultadoCrear::CopiaFallida: {
      std::string lista;
      for (const std::string& a : r.fallidas) lista += (lista.empty() ? "" : ", ") + a;
      const char* defecto = "No se han podido copiar en la plantilla estos archivos: %s";
      shell::MostrarAtencion(shell::FormatearTexto(shell::TraducirTexto("SNoCopiaPlantilla", defecto), defecto,
                                                   {platform::utf8ToCp1252(lista)}));
      // A partial copy only warns, then falls through, so the new template is still listed and
      // opened.
      break;
    }
    case TResultadoCrear::Creada: break;
  }
  // The folder as it is spelled; a name already listed is not listed again.
  const QString creada = QString::fromStdString(r.nombre);
  if (cbPlantillas->findText(creada) < 0) cbPlantillas->addItem(creada);
  cbPlantillas->setCurrentIndex(cbPlantillas->findText(creada));
  // Opens the new template and makes it the current one, as a user choice from the combo would.
  cbPlantillasChange();
}

// ---------------------------------------------------------------------------
// Pages

void TMarcoPlanti::TabNomAsgEnter() {
  // TablaPlActual is set before the sample is repainted, because DataSourceNomAsgPlDataChange
  // paints only while the names table is current.
  TablaPlActual = &Modulo().TablaNomAsgPl;
  RenumerarN();
  DataSourceNomAsgPlDataChange();
}

void TMarcoPlanti::TabNomAsgShow() { TraducirTextos(); }

void TMarcoPlanti::TabCursosEnter() {
  database::TDataMod& m = Modulo();
  TablaPlActual = &m.TablaNomAsgPl;
  // The names table is renumbered before it stops being the current table. A row still being typed
  // makes RenumerarN return without changes.
  RenumerarN();
  // New subject names are offered at once by the look-up.
  if (m.TablaNomAsgPl.isOpen()) {
    if (Editando(m.TablaNomAsgPl) && (!m.TablaNomAsgPl.modified() || !m.TablaNomAsgPl.post()))
      m.TablaNomAsgPl.cancel();
    // The pending name is posted or dropped and the table flushed before the list table is
    // refreshed for the course grid's look-up.
    m.TablaNomAsgPl.flush();
  }
  if (m.TablaNomAsgPlList.isOpen()) m.TablaNomAsgPlList.refresh();
  // From here on the menu commands act on the subjects of the current level and course.
  TablaPlActual = &m.TablaAsigCurPl;
  AplicarFiltroCurso();
  RenumerarN();
}

void TMarcoPlanti::TabCursosShow() {
  TraducirTextos();
  TabCursosEnter();
}

void TMarcoPlanti::AplicarFiltroCurso() {
  database::TDataMod& m = Modulo();
  if (!m.TablaNivCurPl.isOpen() || !m.TablaAsigCurPl.isOpen()) return;
  // The key is the current level row's NIVCUR while a row is being inserted or the table has rows.
  // Otherwise the key is empty.
  const std::string nivcur = m.TablaNivCurPl.state() == platform::DbfState::Insert || !m.TablaNivCurPl.isEmpty()
                                 ? m.TablaNivCurPl.text("NIVCUR")
                                 : std::string();
  // A pending subject row is posted, or cancelled if unmodified or refused, before the filter
  // changes and moves the cursor.
  if (Editando(m.TablaAsigCurPl) && (!m.TablaAsigCurPl.modified() || !m.TablaAsigCurPl.post()))
    m.TablaAsigCurPl.cancel();
  m.TablaAsigCurPl.setFiltered(false);
  m.TablaAsigCurPl.setFilter(platform::DbfFilter::equals("NIVCUR", nivcur));
  m.TablaAsigCurPl.setFiltered(true);
  // After refiltering, the first matching subject becomes current.
  m.TablaAsigCurPl.first();
}

void TMarcoPlanti::DatSourceNivCurPlDataChange() {
  database::TDataMod& m = Modulo();
  // Skipped while RenumerarN is moving through rows, and when either table is closed.
  if (renumerando_ || !m.TablaNivCurPl.isOpen() || !m.TablaAsigCurPl.isOpen()) return;
  AplicarFiltroCurso();
  RenumerarN();
}

void TMarcoPlanti::DBGridAsigCurPlEnter() {
  database::TDataMod& m = Modulo();
  // The level and course comes first: its two parts, then its post (which
  // gives a new one its key and refuses one that exists).
  if (EditNivel->text().isEmpty()) {
    EditNivel->setFocus();
    return;
  }
  if (EditCurso->text().isEmpty()) {
    EditCurso->setFocus();
    return;
  }
  // The level and course is posted only once both parts are typed and it has changes.
  if (Editando(m.TablaNivCurPl) && m.TablaNivCurPl.modified()) m.TablaNivCurPl.post();
}

// ---------------------------------------------------------------------------
// Rows

void TMarcoPlanti::RenumerarN() {
  DbfCursor* t = TablaPlActual;
  // A row being typed is left alone: it is numbered when it has been posted.
  if (!t || !t->isOpen() || Editando(*t) || renumerando_) return;
  renumerando_ = true;
  const platform::DbfBookmark marca = t->bookmark();
  // Controls are detached while the loop moves through the rows, so the grids do not follow each
  // step.
  t->disableControls();
  platform::ui().setBusyCursor(true);
  int n = 0;
  // Rows get 1, 2, 3… in their visible order, under the current index and filter. Only rows whose
  // N text differs are edited. For example, visible numbers 1, 3, 4 become 1, 2, 3, and only two
  // rows are written.
  for (uint32_t fila : t->visibleRows()) {
    if (!t->gotoRow(fila)) continue;
    ++n;
    if (t->text("N") == std::to_string(n)) continue;
    t->edit();
    t->setInt("N", n);
    // A refused post cancels that row. The count still advances, so the following rows keep their
    // places.
    if (!t->post()) t->cancel();
  }
  // A null bookmark (no current row) is not restored.
  if (!marca.isNull()) t->gotoBookmark(marca);
  // The index goes back to N after numbering. A sort by another column therefore becomes the rows'
  // new numbered order.
  t->setIndexName("N");
  t->enableControls();
  platform::ui().setBusyCursor(false);
  renumerando_ = false;
}

DbGrid* TMarcoPlanti::GridDe(DbfCursor* tabla) const {
  if (tabla == DBGridNomAsgPl->dataCursor()) return DBGridNomAsgPl;
  if (tabla == DBGridAsigCurPl->dataCursor()) return DBGridAsigCurPl;
  return nullptr;
}

void TMarcoPlanti::DBGridPlTitleButtonClick(DbGrid* grid, const QString& campo) {
  // The N column cannot be used as a sort key.
  if (campo == QLatin1String("N") || !grid) return;
  DbfCursor* t = grid->dataCursor();
  if (!t || !t->isOpen()) return;
  TablaPlActual = t;
  // The sort key is recorded even when no index exists for the column, so its title turns red
  // while the order stays as it was.
  CampoOrdenPl = NombreComponente(t) + campo.toStdString();
  // Only a column with an index of its own reorders the rows.
  if (CampoConIndice(t->tableName(), campo.toStdString()) && !Editando(*t)) {
    try {
      // A table that refuses the index keeps its order; the error is swallowed.
      t->setIndexName(campo.toStdString());
    } catch (const platform::DbfError&) {
    }
  }
  RenumerarN();
  // Both headers are repainted so the previous red title reverts to black.
  for (DbGrid* g : {DBGridNomAsgPl, DBGridAsigCurPl}) g->horizontalHeader()->viewport()->update();
}

void TMarcoPlanti::DBGridPlCellChanged(DbGrid* grid) {
  DbfCursor* t = TablaPlActual;
  // Acts only when the signalling grid shows the current table; a change in the other grid is
  // ignored.
  if (!t || !t->isOpen() || GridDe(t) != grid) return;
  if (t->state() == platform::DbfState::Insert || t->currentRow() >= 0)
    database::DataMod->NumeroNuevo = Entero(t->text("N"), 0);
}

void TMarcoPlanti::InsertarLinea() {
  DbfCursor* t = TablaPlActual;
  if (!t || !t->isOpen()) return;
  // A row being typed is written first; one its post refuses stays to be
  // put right.
  if (Editando(*t)) {
    if (!t->modified())
      t->cancel();
    else if (!t->post())
      return;
  }
  // An empty table or no current row numbers the new row 1. Otherwise it takes the current row's
  // N, or 1 if N is not a number. For example, inserting at the row numbered 3 gives the new row
  // 3, and AbrirHuecoN moves the old 3 and those after it on by one.
  const int n = t->isEmpty() || t->currentRow() < 0 ? 1 : Entero(t->text("N"), 1);
  // The new row takes the current row's number; that row and the ones after
  // it move on, so that every row keeps a number of its own.
  dataentry::AbrirHuecoN(*t, n, 1);
  // The number is recorded in the data module before insert() starts the new row.
  database::DataMod->NumeroNuevo = n;
  t->insert();
  if (DbGrid* g = GridDe(t)) g->setFocus();
}

void TMarcoPlanti::SuprimirLinea() {
  DbfCursor* t = TablaPlActual;
  if (!t || !t->isOpen()) return;
  // A row still being inserted is discarded rather than deleted.
  if (t->state() == platform::DbfState::Insert) {
    t->cancel();
    return;
  }
  // The numbers are not closed up here; the next RenumerarN does that.
  if (t->recordCount() > 0 && t->currentRow() >= 0) t->remove();
}

void TMarcoPlanti::MInsertarClick() { InsertarLinea(); }
void TMarcoPlanti::MSuprimirLineaClick() { SuprimirLinea(); }

// ---------------------------------------------------------------------------
// Colours

void TMarcoPlanti::DataSourceNomAsgPlDataChange() {
  DbfCursor& t = Modulo().TablaNomAsgPl;
  // Repaints only while the names table is current, so data changes on the Cursos page leave the
  // sample alone.
  if (TablaPlActual != &t) return;
  PintarMuestrasFila(Muestras, t);
}

void TMarcoPlanti::BColorAsigClick() {
  DbfCursor* t = TablaPlActual;
  // Needs a current row to colour: closed or empty tables do nothing.
  if (!t || !t->isOpen() || t->isEmpty()) return;
  TColoresFila c;
  // The sample is repainted only when ElegirColoresFila returns true.
  if (ElegirColoresFila(this, *t, "SColorAsigHor", "Color de la asignatura en el horario", c))
    Muestras.Pintar(c.fondo, c.estilo, c.letra);
}

// ---------------------------------------------------------------------------
// Texts

void TMarcoPlanti::TraducirTextos() {
  database::TDataMod& m = Modulo();
  wwSearchDialogNivCur->setCaption(Texto("SCurso", "Ccurso"));
  wwDBLookupComboDlgAsig->setCaption(Texto("SListaNomAsig", "Lista de nombres de asignaturas"));
  const QString abrev = Texto("SAbrev", "Abrev"), nombre = Texto("SNombre", "Nombre");
  ModeloNomAsgPl->setFieldTitle("N", Texto("SNum", "Nº"));
  ModeloNomAsgPl->setFieldTitle("ABREV", abrev);
  ModeloNomAsgPl->setFieldTitle("ABREV8", Texto("SAbrevLarga", "Abrev.larga"));
  ModeloNomAsgPl->setFieldTitle("NOMBRE", nombre);
  ModeloNomAsgPl->setFieldTitle("POND", Texto("SPond", "Pond."));
  // The list table's display labels title the look-up dialog's columns.
  platform::setDisplayLabel(&m.TablaNomAsgPlList, "ABREV", abrev);
  platform::setDisplayLabel(&m.TablaNomAsgPlList, "NOMBRE", nombre);
  ModeloAsigCurPl->setFieldTitle("ABREV", Texto("SAsig", "Asig."));
  ModeloAsigCurPl->setFieldTitle("NOMBRE", nombre);
  ModeloAsigCurPl->setFieldTitle("NHORAS", Texto("SNHor", "Nº~Hor"));
  ModeloAsigCurPl->setFieldTitle("SESIONES", Texto("SSesiones", "Sesiones"));
  ModeloNivCurPl->setFieldTitle("NIVEL", Texto("SNivel", "Nivel"));
  ModeloNivCurPl->setFieldTitle("CURSO", Texto("SCurso", "Curso"));
}

void ConfigurarPlantillas(QWidget* dueno) {
  // Without a data module no editor is built, since its construction dereferences DataMod.
  if (!database::DataMod) return;
  // The editor lives on the stack, so it is destroyed, and its destructor writes and closes the
  // tables, when the modal run returns.
  TMarcoPlanti editor(dueno);
  shell::TVentanaPrincipal::TraducirFormulario(&editor);
  platform::execModal(editor);
}

}  // namespace editors
