// The report tabs of the solution view: the grids of the eight session
// lists, the teacher information and the free hours of teachers and rooms,
// each refilled from the solution in memory when its tab is shown; their
// labels, hidden columns and title sorting; and the comments tab.
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <initializer_list>

#include "database/core/data_module_core.h"
#include "model/data_preparation.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "platform/report_formats.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "shell/panel_docking.h"
#include "views/core/solution_comments.h"
#include "views/solution_view.h"

namespace views {

using namespace printing;

namespace {

// The grids' colours (0x00BBGGRR as the program stores them): the titles,
// the grid and every other row.
constexpr int ColorTitulos = 13561855, ColorRejilla = 15466238, ColorFilasAlternas = 12972798;

// Splits 0x00BBGGRR into channels. Example: 0x0000FF gives red 255, green 0, blue 0.
QColor Color(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The columns of a session list and their widths in characters, by tab:
// "Sin colocar", "Colocadas" and the six lists of "Otros informes".
struct TAnchos {
  // Widths in characters for Sin colocar, Colocadas and the six other lists.
  int sinColocar, colocadas, otros;
};
// The array order is the column order of every session list.
const std::pair<const char*, TAnchos> ColumnasSesiones[] = {
    {"NUM", {5, 6, 5}},      {"ASIG", {12, 10, 12}},   {"ASIGL", {10, 10, 10}},   {"PROF", {12, 12, 12}},
    {"PROFR", {12, 12, 12}}, {"GRUP", {12, 12, 12}},   {"GRUPR", {12, 12, 12}},   {"AULA", {12, 12, 12}},
    {"AULAR", {12, 12, 12}}, {"SESION", {5, 6, 6}},    {"TIPO", {3, 4, 6}},       {"CON", {7, 5, 7}},
    {"CONFLEX", {7, 8, 7}},  {"NIVELCON", {7, 9, 7}},  {"DIAHORA", {15, 15, 15}},
};

// Session lists get the fixed columns with the tab's widths, and teacher information gets its nine
// columns. Otherwise the grid is a teacher or room availability grid: number, code, name, then one
// 2-character column per day and hour, capped at 7 days and 20 hours. Example: 5 days of 6 hours
// give 3 + 30 = 33 columns.
std::vector<platform::DbGridColumn> Columnas(TInforme informe) {
  std::vector<platform::DbGridColumn> c;
  if (EsListaSesiones(informe)) {
    for (const auto& [campo, anchos] : ColumnasSesiones)
      c.emplace_back(QString::fromLatin1(campo), informe == InformeSinColocar   ? anchos.sinColocar
                                                 : informe == InformeColocadas ? anchos.colocadas
                                                                               : anchos.otros);
    return c;
  }
  if (informe == InformeInfoProf) {
    for (auto [campo, ancho] : {std::pair{"NUM", 5}, {"PROF", 14}, {"NOMPROF", 50}, {"PUESTAS", 8}, {"SINPONER", 9},
                                {"HUECOS", 8}, {"PERMANEN", 13}, {"HDISPEXT", 10}, {"MAXMIN", 14}})
      c.emplace_back(QString::fromLatin1(campo), ancho);
    return c;
  }
  const bool aulas = informe == InformeAulasDisp;
  c.emplace_back(QStringLiteral("NUM"), 4);
  c.emplace_back(aulas ? QStringLiteral("AULA") : QStringLiteral("PROF"), 14);
  c.emplace_back(aulas ? QStringLiteral("NOMAULA") : QStringLiteral("NOMPROF"), aulas ? 30 : 50);
  // Only the days and hours of the time grid.
  for (int d = 0; d < model::NumDias && d < 7; ++d)
    for (int h = 0; h < model::NumHoras && h < 20; ++h)
      c.emplace_back(QString::fromStdString(CampoDiaHora(d, h)), 2);
  return c;
}


// A memo's new text (kept comments come without their final empty line).
void PonerTextoMemo(QPlainTextEdit* memo, const std::string& texto) {
  memo->clear();
  memo->setPlainText(platform::fromCp1252(texto));
}

}  // namespace

// The report formats' decimal separator as a Windows-1252 string.
std::string SeparadorDecimal() { return platform::toCp1252(QString(platform::reportFormats().decimalSeparator)); }

// ---------------------------------------------------------------------------
// Components

void TMarcoSoluc::CrearRejillasInformes() {
  // One entry per report tab: its tab, report, grid member, and the object names of the grid and
  // its data source.
  struct TRejillaTab {
    QWidget* tab;
    TInforme informe;
    platform::DbGrid** rejilla;
    const char* nombre;
    const char* fuente;
  };
  const TRejillaTab rejillas[] = {
      {TabSinColocar, InformeSinColocar, &DBGridSinColocar, "DBGridSinColocar", "DataSourceSinColocar"},
      {TabColocadas, InformeColocadas, &DBGridColocadas, "DBGridColocadas", "DataSourceColocadas"},
      {TabFijas, InformeFijas, &DBGridFijas, "DBGridFijas", "DataSourceFijas"},
      {TabMarcadas, InformeMarcadas, &DBGridMarcadas, "DBGridMarcadas", "DataSourceMarcadas"},
      {TabLibres, InformeLibres, &DBGridReasig, "DBGridReasig", "DataSourceReasig"},
      {TabNoProhib, InformeNoProhib, &DBGridNoProhib, "DBGridNoProhib", "DataSourceNoProhib"},
      {TabNoPrefer, InformeNoPref, &DBGridNoPref, "DBGridNoPref", "DataSourceNoPref"},
      {TabNoAlter, InformeNoAlter, &DBGridNoAlter, "DBGridNoAlter", "DataSourceNoAlter"},
      {TabInfHorProf, InformeInfoProf, &DBGridInfoProf, "DBGridInfoProf", "DataSourceInfoProf"},
      {TabProfDisp, InformeProfDisp, &DBGridProfDisp, "DBGridProfDisp", "DataSourceProfDisp"},
      {TabAulasDisp, InformeAulasDisp, &DBGridAulasDisp, "DBGridAulasDisp", "DataSourceAulasDisp"},
  };
  auto* dm = database::ModuloDatos;
  for (const TRejillaTab& r : rejillas) {
    auto* g = new platform::DbGrid(r.tab);
    g->setObjectName(QString::fromLatin1(r.nombre));
    *r.rejilla = g;
    r.tab->layout()->addWidget(g);
    // The tab is registered so that eventFilter can refill its report when it is shown.
    tabsInformes_.emplace_back(r.tab, r.informe);
    r.tab->installEventFilter(this);
    g->setGridReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Color(ColorRejilla));
    g->setPalette(p);
    QPalette pt = g->horizontalHeader()->palette();
    pt.setColor(QPalette::Button, Color(ColorTitulos));
    pt.setColor(QPalette::Window, Color(ColorTitulos));
    g->horizontalHeader()->setPalette(pt);
    g->cellColors = [](platform::DbGridCell& c) {
      // Unselected odd rows get the alternate colour.
      if (!c.selected && c.row % 2 == 1) c.background = Color(ColorFilasAlternas);
    };
    connect(g, &platform::DbGrid::titleButtonClick, this,
            [this, g](const QString& campo) { DBGridSinColocarTitleButtonClick(g, campo); });
    // Without a data module the grid keeps no data model, columns or menu.
    if (!dm) continue;
    auto* modelo = new platform::DbfItemModel(TablaInforme(*dm, r.informe), g);
    modelo->setObjectName(QString::fromLatin1(r.fuente));
    modelo->setTitleColors([this, g](const QString& campo) { return DBGridSinColocarCalcTitleAttributes(g, campo); });
    g->setDataModel(modelo);
    g->setColumns(Columnas(r.informe));
    // Only session lists react to entering and double clicks.
    if (EsListaSesiones(r.informe)) {
      connect(g, &platform::DbGrid::entered, this, &TMarcoSoluc::DBGridInformesEnter);
      connect(g, &QAbstractItemView::doubleClicked, this, &TMarcoSoluc::DBGridInformesDblClick);
    }
    // Teacher information gets no popup menu.
    if (r.informe == InformeInfoProf) continue;
    QMenu* menu = r.informe == InformeSinColocar ? PopupMenuSinColocar : PopupMenuOtrosInformes;
    g->addActions(menu->actions());
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [g, menu](const QPoint& p) { menu->popup(g->viewport()->mapToGlobal(p)); });
  }
  // The grid size the availability columns were built for, compared later by
  // MostrarColumnasInformes.
  diasColumnas_ = model::NumDias;
  horasColumnas_ = model::NumHoras;
  TabComent->installEventFilter(this);
  for (QWidget* campo : std::initializer_list<QWidget*>{MemoComent, MemoComentIndiv, EdAplicar})
    campo->installEventFilter(this);
  EdAplicar->setMaxLength(LongMaxPatronAplicar);
}

// Returns null for InformeNinguno and any value not listed.
platform::DbGrid* TMarcoSoluc::RejillaInforme(TInforme informe) const {
  switch (informe) {
    case InformeSinColocar: return DBGridSinColocar;
    case InformeColocadas: return DBGridColocadas;
    case InformeFijas: return DBGridFijas;
    case InformeLibres: return DBGridReasig;
    case InformeMarcadas: return DBGridMarcadas;
    case InformeNoPref: return DBGridNoPref;
    case InformeNoProhib: return DBGridNoProhib;
    case InformeNoAlter: return DBGridNoAlter;
    case InformeInfoProf: return DBGridInfoProf;
    case InformeProfDisp: return DBGridProfDisp;
    case InformeAulasDisp: return DBGridAulasDisp;
    default: return nullptr;
  }
}

TInforme TMarcoSoluc::InformeDeRejilla(const platform::DbGrid* rejilla) const {
  // Linear search over every report. A null grid gives InformeNinguno.
  for (int i = 1; i <= NumInformes; ++i)
    if (rejilla && RejillaInforme(static_cast<TInforme>(i)) == rejilla) return static_cast<TInforme>(i);
  return InformeNinguno;
}

bool TMarcoSoluc::eventFilter(QObject* objeto, QEvent* e) {
  // The program commits what is being typed before every question about
  // saving (platform::commitPendingEdit): a focus-out that leaves the focus
  // where it was. The comments are then stored as leaving the tab stores
  // them; a move between the tab's own fields stores nothing yet, since the
  // pattern of entities may still be half typed.
  if (e->type() == QEvent::FocusOut && QApplication::focusWidget() == objeto &&
      (objeto == MemoComent || objeto == MemoComentIndiv || objeto == EdAplicar))
    TabComentExit();
  // A tab's Show handler runs whenever its page comes into view (also as
  // the page holding it does), not when a window is merely restored.
  if (e->type() == QEvent::Show && !e->spontaneous() && creada_) {
    // Nothing refills until creada_ is set, so Show events during construction are ignored.
    if (objeto == TabComent) {
      TabComentShow();
    } else {
      for (auto [tab, informe] : tabsInformes_)
        if (tab == objeto) RellenarTabInforme(informe);
    }
  }
  // Events are never consumed here.
  return QWidget::eventFilter(objeto, e);
}

// ---------------------------------------------------------------------------
// Refill

void TMarcoSoluc::AnadirFilaInforme(int sesion, int fila) {
  // The table is picked by the report last refilled (InformeActual), and only session lists get
  // rows.
  const TInforme informe = InformeDeTexto(InformeActual.toStdString());
  auto* dm = database::ModuloDatos;
  if (!dm || !EsListaSesiones(informe)) return;
  printing::AnadirFilaInforme(*TablaInforme(*dm, informe), sesion, fila, SeparadorDecimal());
}

void TMarcoSoluc::RellenarTabInforme(TInforme informe) {
  const bool lista = EsListaSesiones(informe);
  // Side panels are hidden for every report except the session lists other than NoProhib.
  if (!lista || informe == InformeNoProhib) shell::OcultarPanelesLaterales();
  platform::ui().setBusyCursor(true);
  InformeActual = QString::fromLatin1(TextoInforme(informe));
  std::string error;
  if (auto* dm = database::ModuloDatos) {
    // The flag is raised only for session lists and always lowered after the labels are
    // translated.
    if (lista) RellenandoInformes = 1;
    // Only std::runtime_error is caught. Its text is shown after the busy cursor is cleared.
    try {
      RellenarInforme(*dm, informe, SeparadorDecimal());
    } catch (const std::runtime_error& e) {
      error = shell::TextoExcepcion(std::current_exception());
    }
  }
  TraducirCamposInformes();
  RellenandoInformes = 0;
  // Session lists then report their data change, which the teacher and availability grids skip.
  if (lista) DataSourceInformesDataChange();
  platform::ui().setBusyCursor(false);
  if (!error.empty())
    platform::ui().messageBox(error, shell::TituloAtencion, platform::MessageIcon::Exclamation, platform::Buttons::Ok);
}

void TMarcoSoluc::TabSinColocarShow() { RellenarTabInforme(InformeSinColocar); }
void TMarcoSoluc::TabColocadasShow() { RellenarTabInforme(InformeColocadas); }
void TMarcoSoluc::TabFijasShow() { RellenarTabInforme(InformeFijas); }
void TMarcoSoluc::TabMarcadasShow() { RellenarTabInforme(InformeMarcadas); }
void TMarcoSoluc::TabLibresShow() { RellenarTabInforme(InformeLibres); }
void TMarcoSoluc::TabNoProhibShow() { RellenarTabInforme(InformeNoProhib); }
void TMarcoSoluc::TabNoPreferShow() { RellenarTabInforme(InformeNoPref); }
void TMarcoSoluc::TabNoAlterShow() { RellenarTabInforme(InformeNoAlter); }
void TMarcoSoluc::TabInfHorProfShow() { RellenarTabInforme(InformeInfoProf); }
void TMarcoSoluc::TabProfDispShow() { RellenarTabInforme(InformeProfDisp); }
void TMarcoSoluc::TabAulasDispShow() { RellenarTabInforme(InformeAulasDisp); }

void TMarcoSoluc::DBGridInformesDblClick() {
  // Double click edits the row's session, as the popup's "Editar" does.
  QAction* editar = Item("MEditar2");
  if (!editar) return;
  // Running the popup's handler first sets the item's enabled state that is checked next.
  PopupMenuSinColocarPopup();
  if (editar->isEnabled()) editar->trigger();
}

// ---------------------------------------------------------------------------
// Labels and columns

void TMarcoSoluc::EtiquetasDisenoInformes() {
  auto* dm = database::ModuloDatos;
  if (!dm) return;
  // The labels no translation replaces: the day-hour fields ("L~1") and the
  // room availability's own fields.
  auto fijar = [](platform::DbfCursor* t, const QString& campo, const QString& etiqueta) {
    // A label is set only while empty, so a translated label is kept.
    if (platform::displayLabel(t, campo).isEmpty()) platform::setDisplayLabel(t, campo, etiqueta);
  };
  for (TInforme i : {InformeProfDisp, InformeAulasDisp}) {
    platform::DbfCursor* t = TablaInforme(*dm, i);
    // All 7 days and 20 hours are labelled, whatever the current grid size: the field's first
    // character, a tilde and the hour counted from 1. Hour index 2 gives a label ending in ~3.
    for (int d = 0; d < 7; ++d)
      for (int h = 0; h < 20; ++h) {
        const std::string campo = CampoDiaHora(d, h);
        fijar(t, QString::fromStdString(campo),
              QString(QLatin1Char(campo[0])) + QLatin1Char('~') + QString::number(h + 1));
      }
  }
  platform::DbfCursor* aulas = TablaInforme(*dm, InformeAulasDisp);
  fijar(aulas, QStringLiteral("NUM"), QString::fromUtf8("Nº"));
  fijar(aulas, QStringLiteral("AULA"), QStringLiteral("Aula"));
  fijar(aulas, QStringLiteral("NOMAULA"), QStringLiteral("Nombre"));
}

void TMarcoSoluc::TraducirCamposInformes() {
  auto texto = [](const char* clave, const char* defecto) {
    return platform::fromCp1252(shell::TraducirTexto(clave, defecto));
  };
  // Entries 1 to 3 of the search titles; entry 0 is not touched here.
  TitulosBusqueda[1] = texto("SListaProf", "Lista de profesores");
  TitulosBusqueda[2] = texto("SListaGrup", "Lista de grupos");
  TitulosBusqueda[3] = texto("SListaAulas", "Lista de aulas");
  auto* dm = database::ModuloDatos;
  for (const TEtiquetaCampo& e : EtiquetasCampo) {
    const QString etiqueta = platform::fromCp1252(TextoEtiqueta(e));
    const QString campo = QString::fromLatin1(e.campo);
    for (int i = 1; i <= NumInformes; ++i) {
      const auto informe = static_cast<TInforme>(i);
      // An entry's tablas bits choose which report tables get the label, and its rejillas bits
      // choose which grids get it as a column title.
      if (dm && (e.tablas & BitInforme(informe))) platform::setDisplayLabel(TablaInforme(*dm, informe), campo, etiqueta);
      platform::DbGrid* g = RejillaInforme(informe);
      // A title is rewritten only when it differs.
      if ((e.rejillas & BitInforme(informe)) && g && g->dataModel() && g->dataModel()->fieldTitle(campo) != etiqueta)
        g->dataModel()->setFieldTitle(campo, etiqueta);
    }
  }
  // Column visibility follows the options after every relabelling.
  MostrarColumnasInformes();
}

void TMarcoSoluc::MostrarColumnasInformes() {
  // The flexible-connection columns only while flexible connections are
  // in use; the availability columns of the days and hours of the grid.
  // Both follow the options both ways.
  const int flex = model::ConexFlexibles ? 1 : 0;
  // Column visibility is changed only when the option differs from the cached state.
  if (flex != flexColumnas_) {
    flexColumnas_ = flex;
    // The hidden flag is applied to every report from InformeSinColocar through InformeNoAlter.
    for (int i = InformeSinColocar; i <= InformeNoAlter; ++i)
      if (platform::DbGrid* g = RejillaInforme(static_cast<TInforme>(i)); g && g->dataModel())
        for (const char* campo : {"CONFLEX", "NIVELCON"}) g->dataModel()->setFieldHidden(QString::fromLatin1(campo), !flex);
  }
  // Both availability grids are rebuilt when the number of days or hours differs from the last
  // build.
  if (diasColumnas_ != model::NumDias || horasColumnas_ != model::NumHoras) {
    diasColumnas_ = model::NumDias;
    horasColumnas_ = model::NumHoras;
    for (TInforme i : {InformeProfDisp, InformeAulasDisp})
      if (platform::DbGrid* g = RejillaInforme(i); g && g->dataModel()) g->setColumns(Columnas(i));
  }
}

// ---------------------------------------------------------------------------
// Title sorting

void TMarcoSoluc::DBGridSinColocarTitleButtonClick(platform::DbGrid* emisor, const QString& campo) {
  // The grid clicked orders its own report table.
  const TInforme informe = InformeDeRejilla(emisor);
  auto* dm = database::ModuloDatos;
  if (!dm || informe == InformeNinguno) return;
  // A refused sort leaves the headers alone. A successful one repaints every grid's header so each
  // title recomputes its colour.
  if (!OrdenarInforme(*TablaInforme(*dm, informe), informe, campo.toStdString())) return;
  for (int i = 1; i <= NumInformes; ++i)
    if (platform::DbGrid* g = RejillaInforme(static_cast<TInforme>(i)))
      g->horizontalHeader()->viewport()->update();
}

QColor TMarcoSoluc::DBGridSinColocarCalcTitleAttributes(platform::DbGrid* emisor, const QString& campo) const {
  // Red marks the title the report is sorted by, black all others.
  return TituloOrdenado(InformeDeRejilla(emisor), campo.toStdString()) ? QColor(Qt::red) : QColor(Qt::black);
}

// ---------------------------------------------------------------------------
// Comments

void TMarcoSoluc::TabComentShow() {
  shell::OcultarPanelesLaterales();
  // Loads the solution's comment, the current entity's comment and the apply pattern.
  const TComentariosVista c = CargarComentariosVista(TablaEntidad, EntidadActual);
  PonerTextoMemo(MemoComent, c.solucion);
  PonerTextoMemo(MemoComentIndiv, c.entidad);
  EdAplicar->setText(platform::fromCp1252(c.aplicar));
  // The flag allows TabComentExit to store the memos from now on.
  comentariosCargados_ = true;
  shell::OcultarPanelesLaterales();
}

void TMarcoSoluc::TabComentExit() {
  // Only memos the show handler filled are stored back: the empty memos of
  // a tab never shown would wipe the solution's comment.
  if (!comentariosCargados_) return;
  // The texts are stored in Windows-1252 for the view's entity table.
  GuardarComentariosVista(platform::toCp1252(MemoComent->toPlainText()),
                          platform::toCp1252(MemoComentIndiv->toPlainText()), platform::toCp1252(EdAplicar->text()),
                          TablaEntidad);
}

}  // namespace views
