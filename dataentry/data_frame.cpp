// The data-entry frame: construction of its tabs, grids, record panels,
// lookups and data sources.
#include "dataentry/data_frame.h"

#include "database/core/line_numbering.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/core/line_tables.h"
#include "database/data_mod.h"
#include "dataentry/frame_helpers.h"
#include "dataentry/frame_layouts.h"
#include "platform/db_controls.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_search_dialog.h"
#include "platform/dbf_item_model.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"

namespace dataentry {

using platform::DbGrid;

// Builds the data-entry frame and wires it to the data module's tables. The constructor stores
// itself in the global MarcoDatos, then runs its steps in a fixed order: lookups and search
// dialogs first, then the tab widget with its record panels and grids, then data sources, grid
// connections and rules, and FormCreate last. The order matters because later steps take pointers
// to widgets that earlier steps create. The five line grids are built by CrearGridLineas over two
// item models. Each record panel places label/edit pairs through a Panel, eight grid columns to a
// row. Each data source passes its table's changes to a handler of its own.
TMarcoDatos* MarcoDatos = nullptr;
// Starts null; nothing in this file sets it.
platform::DbfCursor* TablaMatIB = nullptr;
// Sort field for each order slot. The lambda set in the constructor reads the OrdenAsig slot each
// time the data check numbers lines, so a change made to that entry at run time is used by the
// next numbering.
std::string CampoOrden[NumOrdenes] = {"ABREV", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG"};

namespace {

// Sets the Qt object name and hands back the same pointer with its own type, so a widget can be
// created, named and stored in one expression.
template <typename T>
T* Nombrado(T* w, const char* nombre) {
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

// The label text is read as UTF-8 so accented captions such as "Máx. horas/día" show correctly.
// The object name is read as Latin-1.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  return Nombrado(new QLabel(QString::fromUtf8(texto), padre), nombre);
}

}  // namespace

TMarcoDatos::TMarcoDatos(QWidget* owner, int modo) : QWidget(owner) {
  setObjectName(QStringLiteral("MarcoDatos"));
  // Set before any creation step, so code run from those steps or from FormCreate that goes
  // through the global finds this frame.
  MarcoDatos = this;
  // The data check numbers the lines in the order the "Asignaturas" grid
  // shows them, as the frame does.
  database::ClaveOrdenLineas = [] { return CampoOrden[OrdenAsig]; };
  ConexionActual.clear();
  TextosTraducidos = 0;
  // Must come first: CrearComponentes hands these lookups to the grids as editors and these search
  // dialogs to the navigators, so they must already exist.
  CrearLookups();
  CrearComandos();
  CrearComponentes();
  // Must follow CrearComponentes, because it connects the buttons, grids, tab widget and splitter
  // that step creates.
  ConectarFuentes();
  ConectarGrids();
  ConectarReglas();
  // Runs last, when every widget and connection exists.
  FormCreate(modo);
}

// ---------------------------------------------------------------------------
// Lookups of the grids

void TMarcoDatos::CrearLookups() {
  // The lookups keep the addresses of tables owned by the data module, so those tables must
  // outlive this frame.
  database::TDataMod& m = Modulo();
  // Each lookup is parented to the frame and is deleted with it. The lookup field is the value
  // written into the edited record. The display fields are the columns shown in the drop-down.
  auto lookup = [this](const char* nombre, platform::DbfCursor* tabla, const char* campo, QStringList columnas) {
    auto* l = Nombrado(new platform::DbLookup(this), nombre);
    l->setTable(tabla);
    l->setLookupField(QString::fromLatin1(campo));
    l->setDisplayFields(columnas);
    return l;
  };
  const QStringList nomAsg{"ABREV", "ABREV8", "NOMBRE"}, abrevNombre{"ABREV", "NOMBRE"};
  wwDBLookupComboDlgNomAsg = lookup("wwDBLookupComboDlgNomAsg", &m.TablaNomAsgList, "ABREV", nomAsg);
  wwDBLookupComboDlgGrupos = lookup("wwDBLookupComboDlgGrupos", &m.TablaGrupList, "ABREV",
                                    {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
  wwDBLookupComboDlgProfes = lookup("wwDBLookupComboDlgProfes", &m.TablaProfList, "ABREV", abrevNombre);
  // One lookup per room column of a line, named by appending the index: with k = 2 the name ends
  // in "Aulas02". CrearGridLineas gives lookup k to column AULAk in all five line grids, so those
  // grids share these instances.
  for (int k = 0; k < model::MaxAulasLinea; ++k) {
    const std::string nombre = "wwDBLookupComboDlgAulas0" + std::to_string(k);
    wwDBLookupComboDlgAulas[k] = lookup(nombre.c_str(), &m.TablaAulaList, "ABREV", abrevNombre);
  }
  // Activity names come from the same subject-name list as the subjects, shown with only
  // abbreviation and name.
  wwDBLookupComboDlgNomActiv = lookup("wwDBLookupComboDlgNomActiv", &m.TablaNomAsgList, "ABREV", abrevNombre);
  wwDBLookupComboDlgProfes2 = lookup("wwDBLookupComboDlgProfes2", &m.TablaProfList, "ABREV", abrevNombre);
  wwDBLookupComboDlgNomAsg2 = lookup("wwDBLookupComboDlgNomAsg2", &m.TablaNomAsgList, "ABREV", nomAsg);
  wwDBLookupComboDlgProfes3 = lookup("wwDBLookupComboDlgProfes3", &m.TablaProfList, "ABREV", abrevNombre);
  // The level and course lookups come in pairs over TablaNivCur, one keyed by NIVEL and one by
  // CURSO. ConectarFuentes makes each of them fill in the other field. The unnumbered pair serves
  // the subject-name grid, and the "2" pair serves the subjects-of-teacher grid.
  wwDBLookupComboDlgNivCurNiv = lookup("wwDBLookupComboDlgNivCurNiv", &m.TablaNivCur, "NIVEL", {"NIVEL", "CURSO"});
  wwDBLookupComboDlgNivCurCur = lookup("wwDBLookupComboDlgNivCurCur", &m.TablaNivCur, "CURSO", {"NIVEL", "CURSO"});
  wwDBLookupComboDlgNivCurNiv2 = lookup("wwDBLookupComboDlgNivCurNiv2", &m.TablaNivCur, "NIVEL", {"NIVEL", "CURSO"});
  wwDBLookupComboDlgNivCurCur2 = lookup("wwDBLookupComboDlgNivCurCur2", &m.TablaNivCur, "CURSO", {"NIVEL", "CURSO"});
  wwDBLookupDepart = lookup("wwDBLookupDepart", &m.TablaDepart, "DEP", {"DEP"});

  // Search dialogs work on the full tables, not on the "List" tables the lookups use. The
  // navigators in CrearPestanaProfes, CrearPestanaGrupos, CrearPestanaAulas and CrearPestanaConex
  // use them.
  auto busqueda = [this](const char* nombre, platform::DbfCursor* tabla, QStringList campos) {
    auto* s = Nombrado(new platform::DbSearchDialog(this), nombre);
    s->setTable(tabla);
    s->setSearchFields(campos);
    return s;
  };
  wwSearchDialogProf = busqueda("wwSearchDialogProf", &m.TablaProf, {"ABREV", "NOMBRE", "N", "DEPART"});
  wwSearchDialogGrup = busqueda("wwSearchDialogGrup", &m.TablaGrup, {"ABREV", "N"});
  wwSearchDialogAula = busqueda("wwSearchDialogAula", &m.TablaAula, {"ABREV", "NOMBRE", "N", "EDIFICIO"});
  wwSearchDialogConex = busqueda("wwSearchDialogConex", &m.TablaConex, {"ABREV"});
}

// ---------------------------------------------------------------------------
// Layout

void TMarcoDatos::CrearComponentes() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  // A vertical splitter holds the tabs above and the error list below.
  SplitErrores = Nombrado(new QSplitter(Qt::Vertical, this), "SplitErrores");
  v->addWidget(SplitErrores);
  PageControl = Nombrado(new QTabWidget(SplitErrores), "PageControl");
  PageControl->setDocumentMode(true);
  SplitErrores->addWidget(PageControl);
  // A tab clicked while the focus is elsewhere (a solution view in front)
  // takes the focus, as clicking a grid does: the frame becomes the active
  // part of the window, with its tools and its print.
  connect(PageControl, &QTabWidget::tabBarClicked, this, [this] {
    QWidget* foco = QApplication::focusWidget();
    // Focus moves only when nothing has it, or when it sits outside this frame and its
    // descendants. A click made while a grid cell of this frame is being edited leaves that editor
    // alone.
    if (!foco || (foco != this && !isAncestorOf(foco))) PageControl->tabBar()->setFocus(Qt::MouseFocusReason);
  });

  // The error list below the tabs.
  gridErrores = Nombrado(new DbGrid(SplitErrores), "gridErrores");
  gridErrores->setGridReadOnly(true);
  gridErrores->horizontalHeader()->hide();
  // Without a data module, the error grid stays empty, with no model and no columns.
  if (database::DataMod) {
    gridErrores->setDataModel(database::DataMod->DataSourceErrores.get());
    gridErrores->setColumns(ColumnasErrores());
  }
  SplitErrores->addWidget(gridErrores);
  // Extra height goes to the tabs. Pane 0 can't be collapsed, so dragging the handle can't hide
  // the tabs completely.
  SplitErrores->setStretchFactor(0, 1);
  SplitErrores->setCollapsible(0, false);

  database::TDataMod& m = Modulo();
  // Each item model wraps one table and is parented to the frame.
  ModeloNomAsg = new platform::DbfItemModel(&m.TablaNomAsg, this);
  // ACTIV shows as a check box: checked stores "1", unchecked stores "0".
  ModeloNomAsg->setFieldCheck("ACTIV", "1", "0");
  ModeloAsig = new platform::DbfItemModel(&m.TablaAsig, this);
  ModeloAsigEstruct = new platform::DbfItemModel(&m.TablaAsigEstruct, this);
  ModeloAsigProf = new platform::DbfItemModel(&m.TablaAsigProf, this);
  ModeloAsigDepart = new platform::DbfItemModel(&m.TablaAsigDepart, this);
  // The department grid stores its check boxes as "T"/"F". THORAS is shown but can't be edited.
  ModeloAsigDepart->setFieldCheck("MARCA", "T", "F");
  ModeloAsigDepart->setFieldCheck("PROFINDET", "T", "F");
  ModeloAsigDepart->setFieldReadOnly("THORAS", true);
  ModeloProfList = new platform::DbfItemModel(&m.TablaProfList, this);

  // Each tab with its help context; the tabs the data-entry guide leads
  // through have the sections of its steps, the four others share the
  // section on the other tabs.
  auto pestana = [this](QWidget*& tab, const char* nombre, const char* titulo, int ayuda) {
    // Each tab page is created as a child of the tab widget, added under its UTF-8 title, and
    // tagged with the help number given.
    tab = Nombrado(new QWidget(PageControl), nombre);
    PageControl->addTab(tab, QString::fromUtf8(titulo));
    platform::setHelpContext(tab, ayuda);
  };
  pestana(TabNomAsg, "TabNomAsg", "Nombres de asig", 1032);
  pestana(TabProfes, "TabProfes", "Profes.", 1033);
  pestana(TabGrupos, "TabGrupos", "Grupos", 1034);
  pestana(TabAulas, "TabAulas", "Aulas", 1035);
  pestana(TabDepart, "TabDepart", "Depart.", 6014);
  pestana(TabPGA, "TabPGA", "Pr/Gr/As", 1041);
  pestana(TabAsig, "TabAsig", "Asignaturas", 1038);
  pestana(TabAsigProf, "TabAsigProf", "Asig. de prof.", 1041);
  pestana(TabConex, "TabConex", "Conex.", 1040);
  pestana(TabResPref, "TabResPref", "Resumen de pref.", 1041);
  pestana(TabComent, "TabComent", "Coment.", 1041);
  // Only these two tabs get their layout here, empty. Every other tab makes its own layout inside
  // its CrearPestana function.
  new QVBoxLayout(TabPGA);
  new QVBoxLayout(TabResPref);

  // The font loop below uses grids these calls create, so it must stay after them.
  CrearPestanaNomAsg();
  CrearPestanaProfes();
  CrearPestanaGrupos();
  CrearPestanaAulas();
  CrearPestanaDepart();
  CrearPestanaAsig();
  CrearPestanaAsigProf();
  CrearPestanaConex();
  CrearPestanaComent();
  CrearPestanaPGA();
  CrearPestanaResPref();

  // The general font in the grids and the memo.
  for (DbGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig, DBGridAsigDeProf,
                    DBGridConex})
    shell::FuenteDeRejilla(g, shell::FuenteGeneralSobre(g->font()));
  MemoComent->setFont(shell::FuenteGeneralSobre(MemoComent->font()));
}

void TMarcoDatos::CrearPestanaNomAsg() {
  auto* l = new QVBoxLayout(TabNomAsg);
  l->setContentsMargins(2, 2, 2, 2);
  DBGridNomAsg = Nombrado(new DbGrid(TabNomAsg), "DBGridNomAsg");
  DBGridNomAsg->setDataModel(ModeloNomAsg);
  DBGridNomAsg->setColumns(ColumnasNomAsg());
  // Choosing a level here also fills DECURSO, and choosing a course fills DENIVEL, through the
  // close-up handlers set in ConectarFuentes.
  DBGridNomAsg->setLookupEditor("DENIVEL", wwDBLookupComboDlgNivCurNiv);
  DBGridNomAsg->setLookupEditor("DECURSO", wwDBLookupComboDlgNivCurCur);
  // A name that lines use goes by keyboard too only after the in-use question.
  DBGridNomAsg->confirmDelete = [this] { return PermitirBorrarNombres(std::vector<int>{IdDeFila(Modulo().TablaNomAsg)}); };
  l->addWidget(DBGridNomAsg);
}

// A line grid over asig.dbf: TablaAsig for "Asignaturas", the structure
// table for the four detail grids.
DbGrid* TMarcoDatos::CrearGridLineas(QWidget* padre, const char* nombre) {
  // The choice depends only on the name: "DBGridAsig" gets TablaAsig's model, and any other name
  // gets the structure model. A new grid given any other name will therefore show the structure
  // table.
  const bool estructura = std::string(nombre) != "DBGridAsig";
  auto* g = Nombrado(new DbGrid(padre), nombre);
  g->setDataModel(estructura ? ModeloAsigEstruct : ModeloAsig);
  g->setColumns(ColumnasLineas(estructura));
  g->setLookupEditor("ASIG", wwDBLookupComboDlgNomAsg);
  g->setLookupEditor("GRUP", wwDBLookupComboDlgGrupos);
  g->setLookupEditor("PROF", wwDBLookupComboDlgProfes);
  // Columns are numbered from 0 (AULA0, AULA1, ...) to match the lookups made in CrearLookups.
  for (int k = 0; k < model::MaxAulasLinea; ++k)
    g->setLookupEditor(QStringLiteral("AULA%1").arg(k), wwDBLookupComboDlgAulas[k]);
  g->setLookupEditor("ACTIV", wwDBLookupComboDlgNomActiv);
  // TIPO offers a blank, "G" or "B".
  g->setItemsEditor("TIPO", {" ", "G", "B"});
  // The list starts with an empty entry so the field can be cleared, then "1" to "20": 21 choices
  // in all.
  QStringList niveles{QString()};
  for (int n = 1; n <= 20; ++n) niveles << QString::number(n);
  g->setItemsEditor("NIVELCON", niveles);
  // The field name and the key go to DBGridAsigKeyPress. The key is passed by reference, so the
  // handler may change it as well as accept or reject it.
  g->keyFilter = [this](const QString& campo, QChar& tecla) { return DBGridAsigKeyPress(campo, tecla); };
  // The line's number is the frame's to keep (it renumbers the lines when
  // the tab is left): Tab from the last column goes on to the next line's
  // subject, never into its number.
  g->setTabStop("N", false);
  return g;
}

namespace {

// A record panel: labelled edits in a grid of label/edit pairs, with the
// navigator on top.
struct Panel {
  // Filled by PanelRegistro. Row 0 of this grid holds the navigator row, which is why fila starts
  // at 1.
  QGridLayout* grid;
  int fila = 1;
  int columna = 0;
  // Each pair takes 1 + ancho grid columns, and the row wraps once columna reaches 8. Trace from
  // the Profes tab: Número 0–1, Abrev. 2–3, Máx. 4–5, Mín. 6–7, then wrap to row 2. Nombre (width
  // 3) takes 0–3, and Departamento takes 4–7. The wrap check runs only after a pair is placed, so
  // a wide pair must start where its columns fit.
  void anadir(QLabel* etiqueta, QWidget* editor, int ancho = 1) {
    grid->addWidget(etiqueta, fila, columna);
    // Fixed-width edits keep to the left of their cell.
    const bool fijo = editor->maximumWidth() < QWIDGETSIZE_MAX;
    grid->addWidget(editor, fila, columna + 1, 1, ancho, fijo ? Qt::AlignLeft : Qt::Alignment());
    columna += 1 + ancho;
    if (columna >= 8) {
      columna = 0;
      ++fila;
    }
  }
  // Moves to a new row only if the current one has something in it, so calling it at the start of
  // a row adds no empty row.
  void saltar() {
    if (columna) {
      columna = 0;
      ++fila;
    }
  }
};

// Creates a data-bound edit for one field, sized from the width of the digit '0' in its own font.
platform::DbEdit* Edit(QWidget* padre, const char* nombre, platform::DbfCursor* tabla, const char* campo,
                       int caracteres) {
  auto* e = Nombrado(new platform::DbEdit(padre), nombre);
  e->setField(tabla, QString::fromLatin1(campo));
  // Short fields get the width of their text; names and descriptions stretch.
  const int ancho = e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (std::min(caracteres, 40) + 2) + 12;
  // Up to 12 characters the width is fixed. Above that it is only a minimum, so the edit can
  // stretch over the columns its pair spans.
  if (caracteres <= 12)
    e->setFixedWidth(ancho);
  else
    e->setMinimumWidth(ancho);
  return e;
}

// The bulk-addition button of a record panel.
QToolButton* BotonAnadir(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = Nombrado(new QToolButton(padre), nombre);
  b->setText(QString::fromUtf8(texto));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// The "Ordenar por:" buttons of a record panel, working as radio buttons;
// the first one (the number) is down.
QWidget* BotonesOrden(QWidget* padre, std::initializer_list<std::pair<QToolButton**, const char*>> botones,
                      std::initializer_list<const char*> textos) {
  auto* w = new QWidget(padre);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  l->addWidget(Etiqueta(w, "LOrdenarPor", "Ordenar por:"));
  auto texto = textos.begin();
  for (auto [b, nombre] : botones) {
    *b = Nombrado(new QToolButton(w), nombre);
    (*b)->setText(QString::fromUtf8(*texto++));
    (*b)->setCheckable(true);
    (*b)->setAutoExclusive(true);
    l->addWidget(*b);
  }
  (*botones.begin()->first)->setChecked(true);
  return w;
}

// Builds a framed panel whose grid layout is stored in p. Row 0 holds the navigator, then the
// optional bulk-add button and order group, each preceded by 12 pixels of space. Null entries are
// skipped.
QFrame* PanelRegistro(QWidget* padre, const char* nombre, Panel& p, platform::DbNavigator* nav,
                      QWidget* boton = nullptr, QWidget* orden = nullptr) {
  auto* f = Nombrado(new QFrame(padre), nombre);
  f->setFrameShape(QFrame::StyledPanel);
  p.grid = new QGridLayout(f);
  p.grid->setContentsMargins(6, 4, 6, 4);
  p.grid->setHorizontalSpacing(6);
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(nav);
  for (QWidget* w : {boton, orden})
    if (w) {
      // The button and order group were created on the tab and move into the frame here.
      w->setParent(f);
      fila->addSpacing(12);
      fila->addWidget(w);
    }
  fila->addStretch(1);
  // Row 0 spans all nine columns: the eight that Panel fills with pairs, plus the stretch column.
  p.grid->addLayout(fila, 0, 0, 1, 9);
  // What is left of the width goes to an empty last column.
  p.grid->setColumnStretch(8, 1);
  return f;
}

}  // namespace

void TMarcoDatos::CrearPestanaProfes() {
  database::TDataMod& m = Modulo();
  auto* l = new QVBoxLayout(TabProfes);
  l->setContentsMargins(2, 2, 2, 2);
  auto* arriba = new QHBoxLayout;
  // Created without a parent; adding it to the panel's layout puts it inside the frame.
  wwDBNavigatorProf = Nombrado(new platform::DbNavigator, "wwDBNavigatorProf");
  wwDBNavigatorProf->setTable(&m.TablaProf);
  wwDBNavigatorProf->setSearchDialog(wwSearchDialogProf);
  Panel p;
  BAnadirProfes = BotonAnadir(TabProfes, "BAnadirProfes", "Añadir profesores (desde plantilla)");
  connect(BAnadirProfes, &QToolButton::clicked, this, &TMarcoDatos::BAnadirProfesClick);
  QWidget* orden = BotonesOrden(TabProfes,
                                {{&BNumProf, "BNumProf"}, {&BAbrevProf, "BAbrevProf"}, {&BNombreProf, "BNombreProf"},
                                 {&BDepartProf, "BDepartProf"}},
                                {"Número", "Abrev.", "Nombre", "Depart."});
  // Laid out as the navigator row, then the pair rows traced at Panel::anadir.
  Draw3D1 = PanelRegistro(TabProfes, "Draw3D1", p, wwDBNavigatorProf, BAnadirProfes, orden);
  wwDBEditNumProf = Edit(Draw3D1, "wwDBEditNumProf", &m.TablaProf, "N", 5);
  wwDBEditAbrevProf = Edit(Draw3D1, "wwDBEditAbrevProf", &m.TablaProf, "ABREV", 10);
  wwDBEditNomProf = Edit(Draw3D1, "wwDBEditNomProf", &m.TablaProf, "NOMBRE", 40);
  wwDBEditMaxHProf = Edit(Draw3D1, "wwDBEditMaxHProf", &m.TablaProf, "MAXHDIA", 3);
  wwDBEditMinHProf = Edit(Draw3D1, "wwDBEditMinHProf", &m.TablaProf, "MINHDIA", 3);
  wwDBLookupDepartProf = Nombrado(new platform::DbLookupCombo(Draw3D1), "wwDBLookupDepartProf");
  wwDBLookupDepartProf->setLookup(wwDBLookupDepart);
  wwDBLookupDepartProf->setField(&m.TablaProf, "DEPART");
  // Wide enough for about 30 digits, so department names don't get cut short in the spanned cell.
  wwDBLookupDepartProf->setMinimumWidth(wwDBLookupDepartProf->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
  p.anadir(Etiqueta(Draw3D1, "LNumProf", "Número"), wwDBEditNumProf);
  p.anadir(Etiqueta(Draw3D1, "LAbrevProf", "Abrev."), wwDBEditAbrevProf);
  p.anadir(Etiqueta(Draw3D1, "LMaxHProf", "Máx. horas/día"), wwDBEditMaxHProf);
  p.anadir(Etiqueta(Draw3D1, "LMinHProf", "Mín. horas/día"), wwDBEditMinHProf);
  p.anadir(Etiqueta(Draw3D1, "LNomProf", "Nombre"), wwDBEditNomProf, 3);
  p.anadir(Etiqueta(Draw3D1, "LDepartProf", "Departamento"), wwDBLookupDepartProf, 3);
  // Panel and subject list share the top row 3 : 2.
  arriba->addWidget(Franja(Draw3D1), 3);
  LBAsigProf = Nombrado(new QListWidget(TabProfes), "LBAsigProf");
  // Capped at the panel's preferred height, so the panel sets the top row's height and the line
  // grid below gets the rest.
  LBAsigProf->setMaximumHeight(Draw3D1->sizeHint().height());
  arriba->addWidget(LBAsigProf, 2);
  l->addLayout(arriba);
  DBGridAsigProf = CrearGridLineas(TabProfes, "DBGridAsigProf");
  l->addWidget(DBGridAsigProf, 1);
}

void TMarcoDatos::CrearPestanaGrupos() {
  database::TDataMod& m = Modulo();
  auto* l = new QVBoxLayout(TabGrupos);
  l->setContentsMargins(2, 2, 2, 2);
  wwDBNavigatorGrup = Nombrado(new platform::DbNavigator, "wwDBNavigatorGrup");
  wwDBNavigatorGrup->setTable(&m.TablaGrup);
  wwDBNavigatorGrup->setSearchDialog(wwSearchDialogGrup);
  Panel p;
  BAnadirGrupo = BotonAnadir(TabGrupos, "BAnadirGrupo", "Añadir Grupo (desde plantilla)");
  connect(BAnadirGrupo, &QToolButton::clicked, this, &TMarcoDatos::BAnadirGrupoClick);
  // Order groups are built before the panel exists; PanelRegistro then moves them into it.
  QWidget* orden = BotonesOrden(TabGrupos, {{&BNumGrup, "BNumGrup"}, {&BAbrevGrup, "BAbrevGrup"}, {&BGrupGrup, "BGrupGrup"}},
                                {"Número", "Abrev.", "Grupo"});
  Draw3D2 = PanelRegistro(TabGrupos, "Draw3D2", p, wwDBNavigatorGrup, BAnadirGrupo, orden);
  wwDBEditNumGrup = Edit(Draw3D2, "wwDBEditNumGrup", &m.TablaGrup, "N", 5);
  wwDBEditAbrevGrup = Edit(Draw3D2, "wwDBEditAbrevGrup", &m.TablaGrup, "ABREV", 10);
  wwDBEditTurnoGrup = Edit(Draw3D2, "wwDBEditTurnoGrup", &m.TablaGrup, "TURNO", 1);
  wwDBEditNivelGrup = Edit(Draw3D2, "wwDBEditNivelGrup", &m.TablaGrup, "NIVEL", 5);
  wwDBEditCursoGrup = Edit(Draw3D2, "wwDBEditCursoGrup", &m.TablaGrup, "CURSO", 3);
  wwDBEditLetraGrup = Edit(Draw3D2, "wwDBEditLetraGrup", &m.TablaGrup, "GRUPO", 1);
  wwDBEditTutorGrup = Edit(Draw3D2, "wwDBEditTutorGrup", &m.TablaGrup, "TUTOR", 10);
  wwDBEditMaxAGrup = Edit(Draw3D2, "wwDBEditMaxAGrup", &m.TablaGrup, "MAXALUM", 4);
  wwDBEditDescGrup = Edit(Draw3D2, "wwDBEditDescGrup", &m.TablaGrup, "DESCRIP", 40);
  // BANDAH is edited through a two-item combo, "0" or "1".
  wwDBComboBandah = Nombrado(new platform::DbComboBox(Draw3D2), "wwDBComboBandah");
  wwDBComboBandah->addItems({"0", "1"});
  wwDBComboBandah->setField(&m.TablaGrup, "BANDAH");
  // Unlike the other labels on this panel, this one is kept in a member.
  LGrupMarco = Etiqueta(Draw3D2, "LGrupMarco", "Marco");
  p.anadir(Etiqueta(Draw3D2, "LNumGrup", "Número"), wwDBEditNumGrup);
  p.anadir(Etiqueta(Draw3D2, "LAbrevGrup", "Abrev."), wwDBEditAbrevGrup);
  p.anadir(Etiqueta(Draw3D2, "LTurnoGrup", "Turno"), wwDBEditTurnoGrup);
  p.anadir(Etiqueta(Draw3D2, "LNivelGrup", "Nivel"), wwDBEditNivelGrup);
  p.anadir(Etiqueta(Draw3D2, "LCursoGrup", "Curso"), wwDBEditCursoGrup);
  p.anadir(Etiqueta(Draw3D2, "LLetraGrup", "Grupo"), wwDBEditLetraGrup);
  p.anadir(Etiqueta(Draw3D2, "LTutorGrup", "Tutor"), wwDBEditTutorGrup);
  p.anadir(Etiqueta(Draw3D2, "LMaxAGrup", "Nº alumnos"), wwDBEditMaxAGrup);
  p.anadir(LGrupMarco, wwDBComboBandah);
  // Trace: Número to Nº alumnos fill rows 1 and 2 with four pairs each, and Marco takes columns
  // 0–1 of row 3. saltar then moves to row 4, so Descripción (width 5) gets a row of its own
  // across columns 0–5.
  p.saltar();
  p.anadir(Etiqueta(Draw3D2, "LDescGrup", "Descripción"), wwDBEditDescGrup, 5);
  l->addWidget(Franja(Draw3D2));
  DBGridAsigGrup = CrearGridLineas(TabGrupos, "DBGridAsigGrup");
  l->addWidget(DBGridAsigGrup, 1);
}

void TMarcoDatos::CrearPestanaAulas() {
  database::TDataMod& m = Modulo();
  auto* l = new QVBoxLayout(TabAulas);
  l->setContentsMargins(2, 2, 2, 2);
  wwDBNavigatorAula = Nombrado(new platform::DbNavigator, "wwDBNavigatorAula");
  wwDBNavigatorAula->setTable(&m.TablaAula);
  wwDBNavigatorAula->setSearchDialog(wwSearchDialogAula);
  Panel p;
  BAnadirAulas = BotonAnadir(TabAulas, "BAnadirAulas", "Añadir aulas (desde plantilla)");
  connect(BAnadirAulas, &QToolButton::clicked, this, &TMarcoDatos::BAnadirAulasClick);
  QWidget* orden = BotonesOrden(TabAulas,
                                {{&BNumAula, "BNumAula"}, {&BNomAula, "BNomAula"}, {&BAbrevAula, "BAbrevAula"},
                                 {&BEdifAula, "BEdifAula"}},
                                {"Número", "Nombre", "Abrev.", "Edificio"});
  Draw3D3 = PanelRegistro(TabAulas, "Draw3D3", p, wwDBNavigatorAula, BAnadirAulas, orden);
  wwDBEditNumAula = Edit(Draw3D3, "wwDBEditNumAula", &m.TablaAula, "N", 5);
  wwDBEditAbrevAula = Edit(Draw3D3, "wwDBEditAbrevAula", &m.TablaAula, "ABREV", 10);
  wwDBEditNomAula = Edit(Draw3D3, "wwDBEditNomAula", &m.TablaAula, "NOMBRE", 40);
  wwDBEditMaxAAula = Edit(Draw3D3, "wwDBEditMaxAAula", &m.TablaAula, "MAXALUM", 4);
  wwDBEditEdif = Edit(Draw3D3, "wwDBEditEdif", &m.TablaAula, "EDIFICIO", 1);
  // Número, Abrev., Capacidad and Edificio fill row 1. Nombre (width 3) wraps to row 2.
  p.anadir(Etiqueta(Draw3D3, "LNumAula", "Número"), wwDBEditNumAula);
  p.anadir(Etiqueta(Draw3D3, "LAbrevAula", "Abrev."), wwDBEditAbrevAula);
  p.anadir(Etiqueta(Draw3D3, "LMaxAAula", "Capacidad"), wwDBEditMaxAAula);
  p.anadir(Etiqueta(Draw3D3, "LEdif", "Edificio"), wwDBEditEdif);
  p.anadir(Etiqueta(Draw3D3, "LNomAula", "Nombre"), wwDBEditNomAula, 3);
  l->addWidget(Franja(Draw3D3));
  DBGridAsigAula = CrearGridLineas(TabAulas, "DBGridAsigAula");
  l->addWidget(DBGridAsigAula, 1);
}

void TMarcoDatos::CrearPestanaDepart() {
  // A band with the department shown, its totals and the commands over the
  // department's teachers and lines.
  database::TDataMod& m = Modulo();
  auto* l = new QVBoxLayout(TabDepart);
  l->setContentsMargins(2, 2, 2, 2);
  Draw3D7 = Nombrado(new QFrame(TabDepart), "Draw3D7");
  auto* banda = new QHBoxLayout(Draw3D7);
  banda->setContentsMargins(4, 2, 4, 2);
  auto* datos = new QGridLayout;
  // Placeholder texts until the data-change handlers fill in the shown department.
  LDepartDepart2 = Etiqueta(Draw3D7, "LDepartDepart2", "");
  LNumProfDepart2 = Etiqueta(Draw3D7, "LNumProfDepart2", "0");
  LTotalHorasDepart2 = Etiqueta(Draw3D7, "LTotalHorasDepart2", "0");
  // Room for a usual department name before the buttons.
  LDepartDepart2->setMinimumWidth(LDepartDepart2->fontMetrics().averageCharWidth() * 24);
  datos->addWidget(Etiqueta(Draw3D7, "LDepartDepart", "Departamento:"), 0, 0);
  datos->addWidget(LDepartDepart2, 0, 1);
  datos->addWidget(Etiqueta(Draw3D7, "LNumProfDepart", "Nº de profesores:"), 1, 0);
  datos->addWidget(LNumProfDepart2, 1, 1);
  datos->addWidget(Etiqueta(Draw3D7, "LTotalHorasDepart", "Total horas:"), 2, 0);
  datos->addWidget(LTotalHorasDepart2, 2, 1);
  wwSearchDialogDepart = Nombrado(new platform::DbSearchDialog(this), "wwSearchDialogDepart");
  wwSearchDialogDepart->setTable(&m.TablaDepart);
  wwSearchDialogDepart->setSearchFields({"DEP"});
  wwSearchDialogDepart->setCaption(QString::fromUtf8("Buscar departamento"));
  wwDBNavigator4 = Nombrado(new platform::DbNavigator(Draw3D7), "wwDBNavigator4");
  wwDBNavigator4->setTable(&m.TablaDepart);
  wwDBNavigator4->setSearchDialog(wwSearchDialogDepart);
  // With editing, posting and refresh buttons hidden, this navigator only moves through and
  // searches the department table.
  for (auto b : {platform::DbNavigator::Insert, platform::DbNavigator::Delete, platform::DbNavigator::Edit,
                 platform::DbNavigator::Post, platform::DbNavigator::Cancel, platform::DbNavigator::Refresh})
    wwDBNavigator4->setButtonVisible(b, false);
  datos->addWidget(wwDBNavigator4, 3, 0, 1, 2);
  banda->addLayout(datos);
  // The six command buttons form a 3-by-2 grid: export and import, create and rebuild, activate
  // and deactivate all. Their clicks are connected in ConectarFuentes.
  auto boton = [this](QPushButton*& b, const char* nombre, const char* texto) {
    b = Nombrado(new QPushButton(QString::fromUtf8(texto), Draw3D7), nombre);
    return b;
  };
  auto* botones = new QGridLayout;
  botones->addWidget(boton(BExportarDepart, "BExportarDepart", "Exportar hacia VantelDep"), 0, 0);
  botones->addWidget(boton(BImportarDepart, "BImportarDepart", "Importar desde VantelDep"), 1, 0);
  botones->addWidget(boton(BCrearAsignaturas, "BCrearAsignaturas", "Crear Asignaturas desde aquí"), 0, 1);
  botones->addWidget(boton(BReconstruirDepart, "BReconstruirDepart", "Reconstruir líneas desde Asignaturas"), 1, 1);
  botones->addWidget(boton(BMarcarDepart, "BMarcarDepart", "Activar todas"), 0, 2);
  botones->addWidget(boton(BDesmarcarDepart, "BDesmarcarDepart", "Desactivar todas"), 1, 2);
  banda->addLayout(botones);
  banda->addStretch(1);
  l->addWidget(Franja(Draw3D7));

  // Teachers of the department, read-only, on the left; the department's lines on the right, with
  // three times the extra width.
  auto* split = Nombrado(new QSplitter(Qt::Horizontal, TabDepart), "SplitDepart");
  DBGridProfesDepart = Nombrado(new DbGrid(split), "DBGridProfesDepart");
  DBGridProfesDepart->setDataModel(ModeloProfList);
  DBGridProfesDepart->setColumns(ColumnasProfesDepart());
  DBGridProfesDepart->setGridReadOnly(true);
  DBGridAsigDepart = Nombrado(new DbGrid(split), "DBGridAsigDepart");
  DBGridAsigDepart->setDataModel(ModeloAsigDepart);
  DBGridAsigDepart->setColumns(ColumnasAsigDepart());
  DBGridAsigDepart->setLookupEditor("ASIG", wwDBLookupComboDlgNomAsg2);
  // PR columns are numbered from 1, and all of them share the single Profes3 lookup.
  for (int k = 1; k <= model::MaxProfesAsig; ++k)
    DBGridAsigDepart->setLookupEditor(QStringLiteral("PR%1").arg(k), wwDBLookupComboDlgProfes3);
  split->addWidget(DBGridProfesDepart);
  split->addWidget(DBGridAsigDepart);
  split->setStretchFactor(1, 3);
  l->addWidget(split, 1);
}

void TMarcoDatos::CrearPestanaAsig() {
  auto* l = new QVBoxLayout(TabAsig);
  l->setContentsMargins(2, 2, 2, 2);
  // The grid's filter button opens the filter dialog; the filter bar
  // beside it narrows the lines by value.
  auto* arriba = new QHBoxLayout;
  arriba->setContentsMargins(0, 0, 0, 0);
  DBGridAsigIButton = Nombrado(new QToolButton(TabAsig), "DBGridAsigIButton");
  DBGridAsigIButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  DBGridAsigIButton->setAutoRaise(true);
  // Starts disabled; the grid's filter dialog is reached through this button.
  DBGridAsigIButton->setEnabled(false);
  connect(DBGridAsigIButton, &QToolButton::clicked, this, &TMarcoDatos::Filtrar);
  arriba->addWidget(DBGridAsigIButton);
  wwFilterDialogAsig = Nombrado(new platform::DbFilterDialog(this), "wwFilterDialogAsig");
  wwFilterDialogAsig->setTable(&Modulo().TablaAsig);
  wwFilterDialogAsig->setDefaultField("ASIG");
  Draw3D8 = Nombrado(new QFrame(TabAsig), "Draw3D8");
  auto* barra = new QHBoxLayout(Draw3D8);
  barra->setContentsMargins(4, 2, 4, 2);
  barra->addWidget(Etiqueta(Draw3D8, "LFiltro", "Filtro-->"));
  // Each filter combo is editable but NoInsert, so typed text is used without being added to its
  // list. It is at least 8 characters wide and has a label in front.
  auto combo = [this, barra](QComboBox*& c, const char* nombre, const char* etiqueta, const char* nombreEtiqueta) {
    barra->addWidget(Etiqueta(Draw3D8, nombreEtiqueta, etiqueta));
    c = Nombrado(new QComboBox(Draw3D8), nombre);
    c->setEditable(true);
    c->setMinimumContentsLength(8);
    c->setInsertPolicy(QComboBox::NoInsert);
    barra->addWidget(c);
  };
  combo(CBAsigFiltro, "CBAsigFiltro", "Asig:", "LAsigFiltro");
  combo(CBGrupFiltro, "CBGrupFiltro", "Grupo:", "LGrupFiltro");
  combo(CBProfFiltro, "CBProfFiltro", "Prof:", "LProfFiltro");
  combo(CBAulaFiltro, "CBAulaFiltro", "Aula:", "LAulaFiltro");
  combo(CBConexFiltro, "CBConexFiltro", "Conex:", "LConexFiltro");
  barra->addStretch(1);
  arriba->addWidget(Franja(Draw3D8), 1);
  l->addLayout(arriba);
  // By name this grid takes ModeloAsig, over TablaAsig itself.
  DBGridAsig = CrearGridLineas(TabAsig, "DBGridAsig");
  l->addWidget(DBGridAsig, 1);
}

void TMarcoDatos::CrearPestanaAsigProf() {
  auto* l = new QVBoxLayout(TabAsigProf);
  l->setContentsMargins(2, 2, 2, 2);
  DBGridAsigDeProf = Nombrado(new DbGrid(TabAsigProf), "DBGridAsigDeProf");
  DBGridAsigDeProf->setDataModel(ModeloAsigProf);
  DBGridAsigDeProf->setColumns(ColumnasAsigProf());
  DBGridAsigDeProf->setLookupEditor("ASIG", wwDBLookupComboDlgNomAsg);
  DBGridAsigDeProf->setLookupEditor("NIVEL", wwDBLookupComboDlgNivCurNiv2);
  DBGridAsigDeProf->setLookupEditor("CURSO", wwDBLookupComboDlgNivCurCur2);
  for (int k = 1; k <= model::MaxProfesAsig; ++k)
    DBGridAsigDeProf->setLookupEditor(QStringLiteral("PR%1").arg(k), wwDBLookupComboDlgProfes2);
  // Returns true for any key in a field whose name doesn't start with "NGR". In NGR fields it
  // returns true only for digits, so typing "a" into NGR1 returns false.
  DBGridAsigDeProf->keyFilter = [](const QString& campo, QChar& tecla) {
    return !campo.startsWith(QLatin1String("NGR")) || tecla.isDigit();
  };
  l->addWidget(DBGridAsigDeProf);
}

void TMarcoDatos::CrearPestanaConex() {
  database::TDataMod& m = Modulo();
  auto* l = new QVBoxLayout(TabConex);
  l->setContentsMargins(2, 2, 2, 2);
  wwDBNavigatorConex = Nombrado(new platform::DbNavigator, "wwDBNavigatorConex");
  wwDBNavigatorConex->setTable(&m.TablaConex);
  wwDBNavigatorConex->setSearchDialog(wwSearchDialogConex);
  // Connection records can be edited here but not added or removed.
  for (auto b : {platform::DbNavigator::Insert, platform::DbNavigator::Delete})
    wwDBNavigatorConex->setButtonVisible(b, false);
  Panel p;
  Draw3D4 = PanelRegistro(TabConex, "Draw3D4", p, wwDBNavigatorConex);
  wwDBEditConex = Edit(Draw3D4, "wwDBEditConex", &m.TablaConex, "ABREV", 4);
  // The abbreviation is shown but can't be typed over.
  wwDBEditConex->setReadOnly(true);
  LFlex = Etiqueta(Draw3D4, "LFlex", "");
  p.anadir(Etiqueta(Draw3D4, "LConex", "Conexión"), wwDBEditConex);
  // After one pair of width 1, fila is still 1 and columna is 2, so LFlex sits right after the
  // edit, where the next pair would have begun.
  p.grid->addWidget(LFlex, p.fila, 2);
  l->addWidget(Draw3D4);
  DBGridConex = CrearGridLineas(TabConex, "DBGridConex");
  l->addWidget(DBGridConex, 1);
}

void TMarcoDatos::CrearPestanaComent() {
  auto* l = new QVBoxLayout(TabComent);
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(Etiqueta(TabComent, "LComent", "Comentarios generales privados a este archivo de datos"));
  MemoComent = Nombrado(new QPlainTextEdit(TabComent), "MemoComent");
  l->addWidget(MemoComent, 1);
  // The comment reaches memory as it is typed, like a grid cell: a save
  // made while the focus is still in the memo holds it.
  connect(MemoComent, &QPlainTextEdit::textChanged, this, [this] {
    // The text is compared in code page 1252, the form the stored comment uses.
    const std::string texto = platform::toCp1252(MemoComent->toPlainText());
    // Setting the memo to the text already stored ends here, so loading a file doesn't mark it as
    // modified.
    if (texto == TextoComentario()) return;
    GuardarComentario(texto);
    shell::ArchivoModificado = 1;
  });
}

// ---------------------------------------------------------------------------
// Data sources and events

void TMarcoDatos::ConectarFuentes() {
  database::TDataMod& m = Modulo();
  auto fuente = [this](platform::DbDataSource*& s, const char* nombre, platform::DbfCursor* tabla,
                       void (TMarcoDatos::*manejador)(platform::DbfChange)) {
    // Each data source is parented to the frame and watches one table.
    s = Nombrado(new platform::DbDataSource(tabla, this), nombre);
    connect(s, &platform::DbDataSource::dataChange, this,
            [this, manejador](platform::DbfChange cambio, int) { (this->*manejador)(cambio); });
  };
  fuente(DataSourceNomAsg, "DataSourceNomAsg", &m.TablaNomAsg, &TMarcoDatos::DataSourceNomAsgDataChange);
  fuente(DataSourceProf, "DataSourceProf", &m.TablaProf, &TMarcoDatos::DataSourceProfDataChange);
  fuente(DataSourceGrup, "DataSourceGrup", &m.TablaGrup, &TMarcoDatos::DataSourceGrupDataChange);
  fuente(DataSourceAula, "DataSourceAula", &m.TablaAula, &TMarcoDatos::DataSourceAulaDataChange);
  fuente(DataSourceAsig, "DataSourceAsig", &m.TablaAsig, &TMarcoDatos::DataSourceAsigDataChange);
  fuente(DataSourceAsigEstruct, "DataSourceAsigEstruct", &m.TablaAsigEstruct,
         &TMarcoDatos::DataSourceAsigEstructDataChange);
  fuente(DataSourceAsigProf, "DataSourceAsigProf", &m.TablaAsigProf, &TMarcoDatos::DataSourceAsigProfDataChange);
  fuente(DataSourceConex, "DataSourceConex", &m.TablaConex, &TMarcoDatos::DataSourceConexDataChange);
  fuente(DataSourceDepart, "DataSourceDepart", &m.TablaDepart, &TMarcoDatos::DataSourceDepartDataChange);
  fuente(DataSourceAsigDepart, "DataSourceAsigDepart", &m.TablaAsigDepart,
         &TMarcoDatos::DataSourceAsigDepartDataChange);
  // These buttons are made in CrearPestanaDepart, so this must run after CrearComponentes.
  connect(BMarcarDepart, &QPushButton::clicked, this, &TMarcoDatos::BMarcarDepartClick);
  connect(BDesmarcarDepart, &QPushButton::clicked, this, &TMarcoDatos::BDesmarcarDepartClick);
  connect(BCrearAsignaturas, &QPushButton::clicked, this, &TMarcoDatos::BCrearAsignaturasClick);
  connect(BReconstruirDepart, &QPushButton::clicked, this, &TMarcoDatos::BReconstruirDepartClick);
  connect(BExportarDepart, &QPushButton::clicked, this, &TMarcoDatos::BExportarDepartClick);
  connect(BImportarDepart, &QPushButton::clicked, this, &TMarcoDatos::BImportarDepartClick);

  connect(PageControl, &QTabWidget::currentChanged, this, &TMarcoDatos::CambioDePestana);
  // Focus changes anywhere in the application reach FocoCambiado, not only those inside this
  // frame.
  connect(qApp, &QApplication::focusChanged, this, &TMarcoDatos::FocoCambiado);
  connect(DBGridAsig, &DbGrid::entered, this, &TMarcoDatos::DBGridAsigEnter);
  connect(DBGridAsig, &DbGrid::exited, this, &TMarcoDatos::DBGridAsigExit);
  connect(DBGridAsigDepart, &DbGrid::entered, this, &TMarcoDatos::DBGridAsigDepartEnter);
  connect(DBGridAsigDepart, &DbGrid::exited, this, &TMarcoDatos::DBGridAsigDepartExit);
  // The four structure grids share one enter/exit handler pair. DBGridAsig and DBGridAsigDepart
  // each have their own.
  for (DbGrid* g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
    connect(g, &DbGrid::entered, this, &TMarcoDatos::DBGridAsigEstructEnter);
    connect(g, &DbGrid::exited, this, &TMarcoDatos::DBGridAsigEstructExit);
  }
  connect(gridErrores, &QAbstractItemView::doubleClicked, this, &TMarcoDatos::gridErroresDblClick);
  connect(SplitErrores, &QSplitter::splitterMoved, this, &TMarcoDatos::SplitErroresResize);
  connect(wwDBNavigatorConex, &platform::DbNavigator::clicked, this, [this](platform::DbNavigator::Button b) {
    // Only the Search button gets extra handling here; other navigator clicks get none from this
    // connection.
    if (b == platform::DbNavigator::Search) wwNavButton42Click();
  });

  // The level and course combos copy the other half of the row picked.
  auto copiarOtro = [this](platform::DbLookup* l, const char* campoDatos, const char* campoLista) {
    connect(l, &platform::DbLookup::closeUp, this, [this, campoDatos, campoLista](bool elegido) {
      // The record written to is the one under the current grid. With no current grid, nothing is
      // written.
      platform::DbfCursor* datos = GridActual ? GridActual->dataCursor() : nullptr;
      platform::DbfCursor& lista = Modulo().TablaNivCur;
      // Stops when the drop-down closed without a pick, or when either table is closed or the list
      // has no current row.
      if (!elegido || !datos || !datos->isOpen() || !lista.isOpen() || lista.currentRow() < 0) return;
      datos->edit();
      datos->setText(campoDatos, lista.text(campoLista));
      // A failed post is cancelled, so the record doesn't stay half-edited.
      if (!datos->post()) datos->cancel();
    });
  };
  // Picking a level in DENIVEL copies that list row's CURSO into DECURSO, and picking a course
  // copies its NIVEL back.
  copiarOtro(wwDBLookupComboDlgNivCurNiv, "DECURSO", "CURSO");
  copiarOtro(wwDBLookupComboDlgNivCurCur, "DENIVEL", "NIVEL");
  // In the subjects-of-teacher grid the record fields share the list's names, so CURSO is copied
  // to CURSO and NIVEL to NIVEL.
  copiarOtro(wwDBLookupComboDlgNivCurNiv2, "CURSO", "CURSO");
  copiarOtro(wwDBLookupComboDlgNivCurCur2, "NIVEL", "NIVEL");
}

}  // namespace dataentry
