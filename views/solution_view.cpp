// The solution view: its components, creation, activation, tabs, the entity
// tables it follows, the keyboard cursor, the session panel hook, the
// summary and the popup menus.
#include "views/session_info_panel.h"
#include "views/solution_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "model/manual_edit.h"
#include "model/session_regeneration.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "platform/core/dbf_table.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"
#include "shell/panel_docking.h"
#include "views/clipboard_copy.h"
#include "views/core/grid_geometry.h"
#include "views/core/solution_comments.h"
#include "views/core/view_summary.h"
#include "views/entity_navigator.h"
#include "views/timetable_grid.h"
#include "views/view_services.h"

namespace views {

// The service hooks are tested before each use here. An empty ConfigurarCelda, AsistenteGenerar or
// CrearInfoSesion leaves its command without work.
TServiciosVistas Servicios;

namespace {

// Literals here hold accented UTF-8, so they are decoded as UTF-8.
QString Texto(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {}) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// Creates a tab page with a tight vertical layout and adds it to tabs. Later code appends widgets
// through the page's layout().
QWidget* Pagina(QTabWidget* tabs, const char* nombre, const char* caption) {
  auto* w = new QWidget(tabs);
  w->setObjectName(QString::fromLatin1(nombre));
  auto* capa = new QVBoxLayout(w);
  capa->setContentsMargins(2, 2, 2, 2);
  capa->setSpacing(2);
  tabs->addTab(w, Texto(caption));
  return w;
}

// A plain text box that keeps at most n characters.
void Limitar(QPlainTextEdit* memo, int n) {
  // After each change the text is cut to n characters and the cursor moved to the end. For
  // example, with n 300, a 310-character paste keeps the first 300. QSignalBlocker stops
  // setPlainText from firing textChanged back into this handler.
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, n] {
    const QString t = memo->toPlainText();
    if (t.size() <= n) return;
    QSignalBlocker b(memo);
    memo->setPlainText(t.left(n));
    memo->moveCursor(QTextCursor::End);
  });
}

// Whether something listens to a signal of an object (QObject keeps the
// question to itself and its subclasses).
struct Sondeo : QObject {
  // isSignalConnected is protected in QObject. A member pointer taken through this subclass can be
  // applied to any QObject. A null object gives false.
  static bool Conectada(const QObject* o, const QMetaMethod& senal) {
    return o && (o->*(&Sondeo::isSignalConnected))(senal);
  }
};
bool Conectada(QObject* o, const QMetaMethod& senal) { return Sondeo::Conectada(o, senal); }

// A main-window command is enabled only when some part of the program
// gives it its work.
void Habilitar(QObject* o, bool activo) {
  // Actions need a triggered connection and tool buttons a clicked one, besides activo. Other
  // types and null are left untouched.
  if (auto* a = qobject_cast<QAction*>(o))
    a->setEnabled(activo && Conectada(a, QMetaMethod::fromSignal(&QAction::triggered)));
  else if (auto* b = qobject_cast<QToolButton*>(o))
    b->setEnabled(activo && Conectada(b, QMetaMethod::fromSignal(&QToolButton::clicked)));
}

// Fixed-width table text comes padded with spaces, so trailing spaces are dropped before comparing
// or showing it.
std::string SinBlancos(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// True for the container itself or any of its descendants, and false for null.
bool Dentro(const QWidget* contenedor, const QWidget* w) {
  return w && (w == contenedor || contenedor->isAncestorOf(w));
}

}  // namespace

// Null when there is no panel or it is not a TPanelInfoSesion.
TPanelInfoSesion* PanelInfoSesion() { return dynamic_cast<TPanelInfoSesion*>(shell::FormInfoSesion); }

TMarcoSoluc* VistaActual() { return qobject_cast<TMarcoSoluc*>(shell::MarcoSoluc); }

// The clipboard hook acts only on solution views and ignores other widgets.
void InstalarVistas() {
  shell::Fabricas.MarcoSoluc = [](shell::TVentanaPrincipal& ventana, int) -> QWidget* { return new TMarcoSoluc(&ventana); };
  InstalarEdicionManual();
  InstalarInfoSesion();
  shell::Fabricas.CopiarPortapapeles = [](QWidget* w) {
    if (auto* vista = qobject_cast<TMarcoSoluc*>(w)) CopiarPortapapeles(*vista);
  };
}

// CrearMenus comes after CrearComponentes because it adds the popup's actions to the grids.
// FormCreate opens the tables and shows the first teacher. Focus tracking starts last, so it never
// reaches a half-built view.
TMarcoSoluc::TMarcoSoluc(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("MarcoSoluc"));
  setWindowTitle(Texto("Soluciones"));
  platform::setHelpContext(this, 1060);
  InformeActual.clear();
  RellenandoInformes = 0;
  CrearComponentes();
  CrearMenus();
  CrearRejillasInformes();
  FormCreate();
  connect(qApp, &QApplication::focusChanged, this, &TMarcoSoluc::FocoCambiado);
}

TMarcoSoluc::~TMarcoSoluc() {
  // Nothing of the widgets being torn down may call back into the view.
  if (qApp) disconnect(qApp, nullptr, this, nullptr);
  // With creada_ false, a tab change during teardown runs no handler.
  creada_ = false;
  PageControl->disconnect(this);
  PageControlOtros->disconnect(this);
  // Each grid loses its callbacks, so paint, mouse, key and scroll events during teardown no
  // longer reach the view.
  for (TRejillaHorario* r : {DrawGridProf, DrawGridGrup, DrawGridAula, DrawGridProfes, DrawGridGrupos, DrawGridAulas}) {
    r->DibujarCelda = nullptr;
    r->AlPulsar = r->AlSoltar = nullptr;
    r->AlMover = nullptr;
    r->AlDobleClic = nullptr;
    r->AlSoltarTecla = nullptr;
    r->AlDesplazar = nullptr;
  }
  // The view's tables close with it; the shared geometry forgets its grids.
  if (GeometriaDe == DrawGridProf || GeometriaDe == DrawGridGrup || GeometriaDe == DrawGridAula ||
      GeometriaDe == DrawGridProfes || GeometriaDe == DrawGridGrupos || GeometriaDe == DrawGridAulas)
    GeometriaDe = nullptr;
  // Listeners are removed before closing, so no listener of this view remains on a table being
  // closed. Close errors are swallowed because the destructor must not throw.
  platform::DbfCursor* tablas[] = {TablaProf.get(), TablaGrup.get(), TablaAula.get()};
  for (int i = 0; i < 3; ++i)
    if (tablas[i] && escuchas_[i] >= 0) tablas[i]->removeListener(escuchas_[i]);
  for (auto [tabla, id] : escuchasInformes_) tabla->removeListener(id);
  for (platform::DbfCursor* t : tablas) {
    if (!t || !t->isOpen()) continue;
    try {
      t->close();
    } catch (const platform::DbfError&) {
    }
  }
  // The global current view is cleared only when it still points here.
  if (shell::MarcoSoluc == this) shell::MarcoSoluc = nullptr;
}

// ---------------------------------------------------------------------------
// Components.

QWidget* TMarcoSoluc::CrearTabIndividual(int tipo) {
  // tipo 1 is teacher, 2 is group and 3 is room; index 0 is unused. The header holds a bold
  // abbreviation label, the text labels LeerCabecera fills and the navigator. The room tab adds
  // the frame checkboxes.
  static const char* const nombres[] = {"", "TabProfe", "TabGrupo", "TabAula"};
  static const char* const captions[] = {"", "Prof.", "Grupo", "Aula"};
  QWidget* tab = Pagina(PageControl, nombres[tipo], captions[tipo]);
  auto* cabecera = new QWidget(tab);
  cabecera->setObjectName(QString::fromLatin1(tipo == 1 ? "PanelProf" : tipo == 2 ? "PanelGrup" : "PanelAula"));
  auto* capa = new QHBoxLayout(cabecera);
  capa->setContentsMargins(4, 2, 4, 2);
  capa->setSpacing(8);
  QFont negrita = font();
  negrita.setBold(true);
  auto abrev = [&](const char* nombre) {
    QLabel* l = Etiqueta(cabecera, nombre);
    l->setFont(negrita);
    l->setMinimumWidth(60);
    capa->addWidget(l);
    return l;
  };
  auto campo = [&](const char* nombre) {
    QLabel* l = Etiqueta(cabecera, nombre);
    capa->addWidget(l);
    return l;
  };
  const QStringList pistasProf = {Texto("Primer profesor"),     Texto("Retroceder 10 profesores"),
                                  Texto("Profesor anterior"),   Texto("Profesor siguiente"),
                                  Texto("Avanzar 10 profesores"), Texto("Último profesor"),
                                  Texto("Marcar profesor"),     Texto("Ir a profesor marcado"),
                                  Texto("Buscar profesor")};
  const QStringList pistasGrup = {Texto("Primer grupo"),     Texto("Retroceder 10 grupos"), Texto("Grupo anterior"),
                                  Texto("Grupos siguiente"), Texto("Avanzar 10 grupos"),    Texto("Último grupo"),
                                  Texto("Marcar grupo"),     Texto("Ir a grupo marcado"),   Texto("Buscar grupo")};
  const QStringList pistasAula = {Texto("Primer aula"),     Texto("Retroceder 10 aulas"), Texto("Aula anterior"),
                                  Texto("Aula siguiente"),  Texto("Avanzar 10 aulas"),    Texto("Úlatima aula"),
                                  Texto("Marcar aula"),     Texto("Ir a aula marcado"),   Texto("Buscar aula")};
  TNavegadorEntidad* nav = nullptr;
  if (tipo == 1) {
    DBTAbrevProf = abrev("DBTAbrevProf");
    DBTProf = campo("DBTProf");
    nav = wwDBNavigatorProf = new TNavegadorEntidad(QStringLiteral("wwDBNavigatorProf"), pistasProf, cabecera);
  } else if (tipo == 2) {
    DBTAbrevGrup = abrev("DBTAbrevGrup");
    DBTTurno = campo("DBTTurno");
    DBTNivel = campo("DBTNivel");
    DBTCurso = campo("DBTCurso");
    DBTGrupo = campo("DBTGrupo");
    nav = wwDBNavigatorGrup = new TNavegadorEntidad(QStringLiteral("wwDBNavigatorGrup"), pistasGrup, cabecera);
  } else {
    DBTAbrevAula = abrev("DBTAbrevAula");
    DBTAula = campo("DBTAula");
    nav = wwDBNavigatorAula = new TNavegadorEntidad(QStringLiteral("wwDBNavigatorAula"), pistasAula, cabecera);
  }
  capa->addStretch();
  capa->addWidget(nav);
  // The navigator's search button opens the search dialog for this tab's class.
  nav->Buscar = [this, tipo] { BuscarEntidad(tipo); };
  if (tipo == 3) {
    LVerMarcosAula = Etiqueta(cabecera, "LVerMarcosAula", Texto("Ver Marcos:"));
    CBVerMarco0Aula = new QCheckBox(QStringLiteral("0"), cabecera);
    CBVerMarco0Aula->setObjectName(QStringLiteral("CBVerMarco0Aula"));
    CBVerMarco1Aula = new QCheckBox(QStringLiteral("1"), cabecera);
    CBVerMarco1Aula->setObjectName(QStringLiteral("CBVerMarco1Aula"));
    for (QCheckBox* cb : {CBVerMarco0Aula, CBVerMarco1Aula}) {
      // Both frames start checked, matching the VerMarco flags FormCreate sets.
      cb->setChecked(true);
      connect(cb, &QCheckBox::clicked, this, &TMarcoSoluc::CBVerMarcoAulaClick);
    }
    capa->addWidget(LVerMarcosAula);
    capa->addWidget(CBVerMarco0Aula);
    capa->addWidget(CBVerMarco1Aula);
  }
  tab->layout()->addWidget(cabecera);
  return tab;
}

void TMarcoSoluc::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  capa->addWidget(PageControl);

  // Each grid is put in its tab's layout and gets its callbacks from ConectarRejilla.
  auto rejilla = [&](QWidget* tab, const char* nombre) {
    auto* r = new TRejillaHorario(tab);
    r->setObjectName(QString::fromLatin1(nombre));
    tab->layout()->addWidget(r);
    ConectarRejilla(r);
    return r;
  };
  TabProfe = CrearTabIndividual(1);
  DrawGridProf = rejilla(TabProfe, "DrawGridProf");
  TabGrupo = CrearTabIndividual(2);
  DrawGridGrup = rejilla(TabGrupo, "DrawGridGrup");
  TabAula = CrearTabIndividual(3);
  DrawGridAula = rejilla(TabAula, "DrawGridAula");
  TabProfes = Pagina(PageControl, "TabProfes", "Profes.");
  DrawGridProfes = rejilla(TabProfes, "DrawGridProfes");
  TabGrupos = Pagina(PageControl, "TabGrupos", "Grupos");
  DrawGridGrupos = rejilla(TabGrupos, "DrawGridGrupos");
  TabAulas = Pagina(PageControl, "TabAulas", "Aulas");
  DrawGridAulas = rejilla(TabAulas, "DrawGridAulas");
  TabSinColocar = Pagina(PageControl, "TabSinColocar", "Sin colocar");
  TabColocadas = Pagina(PageControl, "TabColocadas", "Colocadas");
  TabOtros = Pagina(PageControl, "TabOtros", "Otros informes");
  PageControlOtros = new QTabWidget(TabOtros);
  PageControlOtros->setObjectName(QStringLiteral("PageControlOtros"));
  TabOtros->layout()->addWidget(PageControlOtros);
  TabFijas = Pagina(PageControlOtros, "TabFijas", "Fijas");
  TabMarcadas = Pagina(PageControlOtros, "TabMarcadas", "Marcadas");
  TabLibres = Pagina(PageControlOtros, "TabLibres", "Reasignadas");
  TabNoProhib = Pagina(PageControlOtros, "TabNoProhib", "No cumplen prohib.");
  TabNoPrefer = Pagina(PageControlOtros, "TabNoPrefer", "No cumplen prefer.");
  TabNoAlter = Pagina(PageControlOtros, "TabNoAlter", "No cumplen alter.");
  TabInfHorProf = Pagina(PageControlOtros, "TabInfHorProf", "Info. prof");
  TabProfDisp = Pagina(PageControlOtros, "TabProfDisp", "Prof. disp");
  TabAulasDisp = Pagina(PageControlOtros, "TabAulasDisp", "Aulas disp.");

  TabComent = Pagina(PageControl, "TabComent", "Comentarios");
  LComentSoluc = Etiqueta(TabComent, "LComentSoluc", Texto("Comentarios privados a toda la solución"));
  MemoComent = new QPlainTextEdit(TabComent);
  MemoComent->setObjectName(QStringLiteral("MemoComent"));
  Limitar(MemoComent, printing::LongMaxComentarioSolucion);
  LComentHor = Etiqueta(TabComent, "LComentHor",
                        Texto("Comentarios individuales a un horario (pueden aparecer al imprimir)"));
  MemoComentIndiv = new QPlainTextEdit(TabComent);
  MemoComentIndiv->setObjectName(QStringLiteral("MemoComentIndiv"));
  // The entity's comment keeps its terminator in the last of its 300 places.
  Limitar(MemoComentIndiv, printing::LongMaxComentarioEntidad);
  auto* aplicar = new QWidget(TabComent);
  auto* capaAplicar = new QHBoxLayout(aplicar);
  capaAplicar->setContentsMargins(0, 0, 0, 0);
  LAplicar = Etiqueta(aplicar, "LAplicar", Texto("Aplicar a:"));
  EdAplicar = new QLineEdit(aplicar);
  EdAplicar->setObjectName(QStringLiteral("EdAplicar"));
  capaAplicar->addWidget(LAplicar);
  capaAplicar->addWidget(EdAplicar);
  for (QWidget* w : std::initializer_list<QWidget*>{LComentSoluc, MemoComent, LComentHor, MemoComentIndiv, aplicar})
    TabComent->layout()->addWidget(w);

  // Adding the first tab fires currentChanged during construction. The handlers wait until
  // FormCreate sets creada_.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (creada_) PageControlChange();
  });
  connect(PageControlOtros, &QTabWidget::currentChanged, this, [this] {
    if (creada_) PageControlOtrosChange();
  });
}

void TMarcoSoluc::ConectarRejilla(TRejillaHorario* r) {
  // The grid's own context-menu event is blocked.
  r->setContextMenuPolicy(Qt::PreventContextMenu);
  r->DibujarCelda = [this, r](QPainter& p, int c, int f, const QRect& rect) { DrawGridDrawCell(r, p, c, f, rect); };
  r->AlPulsar = [this, r](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { DrawGridMouseDown(r, b, x, y); };
  r->AlSoltar = [this, r](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { DrawGridMouseUp(r, b, x, y); };
  // The grids of the all-entities tabs use MouseMove2; the single-entity grids use MouseMove.
  r->AlMover = [this, r](Qt::KeyboardModifiers, int x, int y) {
    if (r == DrawGridProfes || r == DrawGridGrupos || r == DrawGridAulas)
      DrawGridMouseMove2(r, x, y);
    else
      DrawGridMouseMove(r, x, y);
  };
  r->AlDobleClic = [this, r] { DrawGridDblClick(r); };
  r->AlSoltarTecla = [this, r](int) { DrawGridKeyUp(r); };
  r->AlDesplazar = [this] { DrawGridsTopLeftChanged(); };
}

// Every item starts disabled. Items with regla set are listed in itemsRegla_, and only items given
// a command through FijarComando carry the conComando property that the popup handlers test.
void TMarcoSoluc::CrearMenus() {
  struct TItem {
    const char* nombre;
    const char* caption;
    const char* atajo;
    bool regla;  // enabled only with a solution and no data errors
  };
  auto menu = [&](const char* nombre, std::initializer_list<TItem> items) {
    auto* m = new QMenu(this);
    m->setObjectName(QString::fromLatin1(nombre));
    for (const TItem& i : items) {
      QAction* a = m->addAction(Texto(i.caption));
      a->setObjectName(QString::fromLatin1(i.nombre));
      a->setShortcut(QKeySequence(QString::fromLatin1(i.atajo)));
      // The shortcut fires only while focus is inside a widget that holds the action, which is why
      // the grids get the popup's actions below.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      a->setEnabled(false);
      // The regla list is what the popup handlers consult.
      if (i.regla) itemsRegla_.append(a);
    }
    return m;
  };
  PopupMenuSol = menu("PopupMenuSol", {{"MCopiar", "C&opiar", "Ctrl+C", false},
                                       {"MQuitar", "&Cortar (Quitar)", "Ctrl+X", true},
                                       {"MPoner", "&Pegar (Poner)", "Ctrl+V", true},
                                       {"MEditar", "&Editar", "Ctrl+E", true},
                                       {"MFijar", "&Fijar", "Ctrl+F", true},
                                       {"MFijarTodo", "Fijar &todo", "Ctrl+T", true},
                                       {"MFijarHorario", "Fijar &horario", "Ctrl+H", true},
                                       {"MMarcar", "&Marcar", "Ctrl+M", true},
                                       {"MMarcarTodo", "Marcar t&odo", "Ctrl+O", true},
                                       {"MPermutar", "Perm&utar", "Ctrl+U", true},
                                       {"MIntercambiar", "&Intercambiar", "Ctrl+I", true},
                                       {"MConfigurarcelda", "Conf. &celda", "Ctrl+D", true},
                                       {"MMoverGenerar", "Mover (&Generar)", "Ctrl+G", true},
                                       {"MAsistenteMoverGenerar2", "&Asistente (Generar)", "Ctrl+A", false}});
  PopupMenuSinColocar = menu("PopupMenuSinColocar", {{"MCopiar1", "&Copiar", "Ctrl+C", false},
                                                     {"MEditar2", "&Editar", "Ctrl+E", true},
                                                     {"MPonerGenerar", "&Poner (Generar)", "Ctrl+G", true},
                                                     {"MAsistentePonerGenerar", "&Asistente (Generar)", "Ctrl+A", false}});
  PopupMenuOtrosInformes =
      menu("PopupMenuOtrosInformes", {{"MCopiar2", "&Copiar", "Ctrl+C", false},
                                      {"MEditar1", "&Editar", "Ctrl+E", true},
                                      {"MMoverGenerar1", "&Mover (Generar)", "Ctrl+G", true},
                                      {"MAsistenteMoverGenerar", "&Asistente (Generar)", "Ctrl+A", false}});
  connect(PopupMenuSol, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSolPopup);
  connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuSinColocarPopup);
  connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this, &TMarcoSoluc::PopupMenuOtrosInformesPopup);
  // The commands of this form.
  InstalarComandosEdicion();
  // An item whose service is empty never gets a command, so it stays disabled.
  if (Servicios.ConfigurarCelda) FijarComando("MConfigurarcelda", [this] { MConfCeldaClick(); });
  if (Servicios.AsistenteGenerar) {
    FijarComando("MAsistentePonerGenerar", [this] { MAsistentePonerGenerarClick(); });
    FijarComando("MAsistenteMoverGenerar", [this] { MAsistenteMoverGenerarClick(Item("MAsistenteMoverGenerar")); });
    FijarComando("MAsistenteMoverGenerar2",
                 [this] { MAsistenteMoverGenerarClick(Item("MAsistenteMoverGenerar2")); });
  }
  // The grid shortcuts reach the popup's items.
  for (QWidget* r : {static_cast<QWidget*>(DrawGridProf), static_cast<QWidget*>(DrawGridGrup),
                     static_cast<QWidget*>(DrawGridAula), static_cast<QWidget*>(DrawGridProfes),
                     static_cast<QWidget*>(DrawGridGrupos), static_cast<QWidget*>(DrawGridAulas)})
    r->addActions(PopupMenuSol->actions());
}

// Searches all descendant actions by object name, and gives null when none matches.
QAction* TMarcoSoluc::Item(const char* nombre) const { return findChild<QAction*>(QString::fromLatin1(nombre)); }

// An unknown name does nothing. Otherwise the item is marked as having a command, the command is
// stored for EjecutarComando and connected to triggered.
void TMarcoSoluc::FijarComando(const char* nombre, std::function<void()> comando) {
  QAction* a = Item(nombre);
  if (!a) return;
  a->setProperty("conComando", true);
  comandos_.insert(QString::fromLatin1(nombre), comando);
  connect(a, &QAction::triggered, this, [comando = std::move(comando)] { comando(); });
}

// Runs a command by name without its action. The answer is false when no command was stored under
// that name.
bool TMarcoSoluc::EjecutarComando(const char* nombre) {
  const auto c = comandos_.constFind(QLatin1String(nombre));
  if (c == comandos_.constEnd()) return false;
  // A copy: the command may replace the item's command while it runs.
  const std::function<void()> comando = *c;
  comando();
  return true;
}

// ---------------------------------------------------------------------------
// Creation and the entity tables.

void TMarcoSoluc::AbrirTablas() {
  // Without the data module no cursor is created, so later code finds null tables.
  auto* dm = database::ModuloDatos;
  if (!dm) return;
  // Separate cursors over the same files give the view a row of its own, apart from the data
  // frame's cursors.
  TablaProf = std::make_unique<platform::DbfCursor>(dm->Database, "prof.dbf");
  TablaGrup = std::make_unique<platform::DbfCursor>(dm->Database, "grup.DBF");
  TablaAula = std::make_unique<platform::DbfCursor>(dm->Database, "aula.DBF");
  platform::DbfCursor* modulo[] = {&dm->TablaProf, &dm->TablaGrup, &dm->TablaAula};
  platform::DbfCursor* propias[] = {TablaProf.get(), TablaGrup.get(), TablaAula.get()};
  for (int i = 0; i < 3; ++i) {
    // An open error is swallowed. The listener and the navigator still get the cursor, and later
    // code tests isOpen before reading.
    try {
      propias[i]->open();
      // The order the data frame shows, else the entities' numbers.
      propias[i]->setIndexName(modulo[i]->isOpen() ? modulo[i]->indexName() : "N");
    } catch (const platform::DbfError&) {
    }
    platform::DbfListener l;
    // clase is 1 to 3 in the order of the arrays and picks the matching change handler.
    const int clase = i + 1;
    l.dataChange = [this, clase](platform::DbfChange, int) {
      if (clase == 1) DataSourceProfDataChange();
      if (clase == 2) DataSourceGrupDataChange();
      if (clase == 3) DataSourceAulaDataChange();
    };
    escuchas_[i] = propias[i]->addListener(std::move(l));
  }
  // Tables already open are left as they are. The lists used by the search dialog are opened in
  // ABREV order, and the cell-text table without an index.
  for (platform::DbfCursor* t : {&dm->TablaProfList, &dm->TablaGrupList, &dm->TablaAulaList, &dm->TablaTextosCelda}) {
    if (t->isOpen()) continue;
    try {
      t->open();
      if (t != &dm->TablaTextosCelda) t->setIndexName("ABREV");
    } catch (const platform::DbfError&) {
    }
  }
  wwDBNavigatorProf->FijarTabla(TablaProf.get());
  wwDBNavigatorGrup->FijarTabla(TablaGrup.get());
  wwDBNavigatorAula->FijarTabla(TablaAula.get());
  // The session lists show their row's session in the panel.
  for (platform::DbfCursor* t : {&dm->TablaSinColocar, &dm->TablaColocadas, &dm->TablaFijas, &dm->TablaMarcadas,
                                 &dm->TablaReasig, &dm->TablaNoProhib, &dm->TablaNoPref, &dm->TablaNoAlter}) {
    // Each report listener is recorded with its table so the destructor can remove it.
    platform::DbfListener l;
    l.dataChange = [this](platform::DbfChange, int) { DataSourceInformesDataChange(); };
    escuchasInformes_.emplace_back(t, t->addListener(std::move(l)));
  }
}

// Opens the tables, sizes the three single-entity grids and starts on the teacher tab with no
// session. Because creada_ is still false, selecting the tab runs no change handler, so its state
// is set here by hand.
void TMarcoSoluc::FormCreate() {
  RejillaActual = nullptr;
  AbrirTablas();
  // TipoVista is set to each grid's type before it is sized. Teacher comes last, matching the tab
  // shown first.
  for (auto [rejilla, tipo] : {std::pair{DrawGridGrup, 2}, std::pair{DrawGridAula, 3}, std::pair{DrawGridProf, 1}}) {
    TipoVista = tipo;
    DimensionarRejilla(rejilla, ConfigDeVista(tipo));
  }
  PageControl->setCurrentWidget(TabProfe);
  TipoVista = VistaProfe;
  ConfigActual = &shell::ConfigProfe;
  TablaEntidad = model::Profesores;
  if (TablaProf && TablaProf->isOpen()) TablaProf->first();
  RejillaActual = DrawGridProf;
  VaciarListaPermutacion();
  // No copied, current or edited session survives into a new view.
  model::SesionCopiada = model::SesionActual = model::SesionEditada = -1;
  model::DescribirSesion(-1);
  shell::TVentanaPrincipal::TraducirFormulario(this);
  EtiquetasDisenoInformes();
  TraducirCamposInformes();
  DiaMostrado = FranjaMostrada = 0;
  model::MarcoMostrado = 0;
  CBVerMarco0Aula->setChecked(true);
  CBVerMarco1Aula->setChecked(true);
  VerMarco0Aula = VerMarco1Aula = true;
  DrawGridProf->OcultarMarca();
  // creada_ is set before the first follow, so tab changes from here on run their handlers.
  creada_ = true;
  HabilitarItems();
  // The first teacher's timetable shows at once.
  DataSourceProfDataChange();
  // The teacher tab is current here, so the frame checkboxes start hidden.
  const bool aula = PageControl->currentWidget() == TabAula && model::DosMarcos;
  for (QWidget* w : {static_cast<QWidget*>(LVerMarcosAula), static_cast<QWidget*>(CBVerMarco0Aula),
                     static_cast<QWidget*>(CBVerMarco1Aula)})
    w->setVisible(aula);
}

// Fills the header from the current row of the view's cursor. A closed or empty table or a missing
// field gives an empty label. Values are right-trimmed and converted from cp1252.
void TMarcoSoluc::LeerCabecera(int clase) {
  platform::DbfCursor* t = clase == 1 ? TablaProf.get() : clase == 2 ? TablaGrup.get() : TablaAula.get();
  auto campo = [&](const char* nombre) {
    if (!t || !t->isOpen() || t->isEmpty() || !t->hasField(nombre)) return QString();
    return platform::fromCp1252(SinBlancos(t->text(nombre)));
  };
  if (clase == 1) {
    DBTAbrevProf->setText(campo("ABREV"));
    DBTProf->setText(campo("NOMBRE"));
  } else if (clase == 2) {
    DBTAbrevGrup->setText(campo("ABREV"));
    DBTTurno->setText(campo("TURNO"));
    DBTNivel->setText(campo("NIVEL"));
    DBTCurso->setText(campo("CURSO"));
    DBTGrupo->setText(campo("GRUPO"));
  } else {
    DBTAbrevAula->setText(campo("ABREV"));
    DBTAula->setText(campo("NOMBRE"));
  }
}

// Moves the view to the cursor's current row. siguiendo_ blocks reentry while it runs and during
// bulk moves elsewhere.
void TMarcoSoluc::SeguirTabla(platform::DbfCursor* tabla, int clase) {
  if (!tabla || !tabla->isOpen() || siguiendo_) return;
  // The pseudo-row "*" of the indeterminate teacher or room is never shown.
  if (clase != 2 && tabla->recordCount() > 1 && SinBlancos(tabla->text("ABREV")) == "*") {
    // When the row after "*" is also "*" (or next stays on it), prior steps back instead.
    tabla->next();
    if (SinBlancos(tabla->text("ABREV")) == "*") tabla->prior();
    return;  // the move ran this handler again on the new row
  }
  siguiendo_ = true;
  // An empty table gives an empty abbreviation. The abbreviation is compared over LongAbrev bytes,
  // and only abbreviations shorter than LongAbrev can match. With no match, the entity stays 0.
  const std::string abrev = tabla->isEmpty() ? std::string() : SinBlancos(tabla->text("ABREV"));
  model::TRecurso* t = TablaDeClase(clase);
  const int cuenta = CuentaDeTabla(t);
  TablaEntidad = t;
  EntidadActual = 0;
  for (int i = 0; i < cuenta; ++i)
    if (std::strncmp(t[i].ABREV, abrev.c_str(), model::LongAbrev) == 0 && abrev.size() < model::LongAbrev) {
      EntidadActual = i;
      break;
    }
  LeerCabecera(clase);
  // The guard is cleared before the summary, which may move no cursor.
  siguiendo_ = false;
  ActualizarResumen();
  // Focus goes to the grid only outside synchronization, for a visible view whose shown tab is of
  // this class.
  const bool sincronizando = database::ModuloDatos && database::ModuloDatos->Sincronizando;
  if (!sincronizando && RejillaActual) {
    QWidget* tab = PageControl->currentWidget();
    if (ClaseVista(TipoDeTab(tab)) == clase && isVisible()) RejillaDeTab(tab)->setFocus();
  }
}

void TMarcoSoluc::DataSourceProfDataChange() { SeguirTabla(TablaProf.get(), 1); }
void TMarcoSoluc::DataSourceGrupDataChange() { SeguirTabla(TablaGrup.get(), 2); }
void TMarcoSoluc::DataSourceAulaDataChange() { SeguirTabla(TablaAula.get(), 3); }

// Walks the cursor in index order and collects the ID of each row. The "*" rows of teachers and
// rooms are skipped, IDs outside [0, MaxOrdenRecursos) are dropped and the list is capped at
// MaxOrdenRecursos. The result becomes OrdenRecursos, with unused places set to -1.
void TMarcoSoluc::ListarEntidades(int clase) {
  platform::DbfCursor* t = clase == 1 ? TablaProf.get() : clase == 2 ? TablaGrup.get() : TablaAula.get();
  orden_.clear();
  if (t && t->isOpen()) {
    // The guard and disableControls keep the walk from following each row; the bookmark puts the
    // cursor back afterwards.
    siguiendo_ = true;
    const platform::DbfBookmark marca = t->bookmark();
    t->disableControls();
    const int id = t->fieldIndex("ID"), abrev = t->fieldIndex("ABREV");
    for (t->first(); !t->eof(); t->next()) {
      if (clase != 2 && abrev >= 0 && SinBlancos(t->text(abrev)) == "*") continue;
      const int v = id >= 0 ? t->asInt(id) : -1;
      if (v >= 0 && v < MaxOrdenRecursos && static_cast<int>(orden_.size()) < MaxOrdenRecursos) orden_.push_back(v);
    }
    if (t->bookmarkValid(marca)) t->gotoBookmark(marca);
    t->enableControls();
    siguiendo_ = false;
  }
  for (int& v : OrdenRecursos) v = -1;
  NumOrdenRecursos = static_cast<int>(orden_.size());
  std::copy(orden_.begin(), orden_.end(), OrdenRecursos);
  // The row list changed, so no grid's geometry is kept.
  GeometriaDe = nullptr;
}

// Refreshes the list table and opens a search dialog over it. Choosing a row moves the view's
// cursor there, and its listener then runs SeguirTabla. A refresh error cancels silently.
void TMarcoSoluc::BuscarEntidad(int clase) {
  auto* dm = database::ModuloDatos;
  platform::DbfCursor* tabla = clase == 1 ? TablaProf.get() : clase == 2 ? TablaGrup.get() : TablaAula.get();
  if (!dm || !tabla || !tabla->isOpen()) return;
  platform::DbfCursor& lista = clase == 1 ? dm->TablaProfList : clase == 2 ? dm->TablaGrupList : dm->TablaAulaList;
  try {
    if (!lista.isOpen()) lista.open();
    lista.refresh();
  } catch (const platform::DbfError&) {
    return;
  }
  static const char* const nombres[] = {"", "wwSearchDialogProf", "wwSearchDialogGrup", "wwSearchDialogAula"};
  static const char* const titulos[] = {"", "Buscar profesor", "Buscar grupo", "Buscar aula"};
  const QStringList columnas = clase == 2 ? QStringList{"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"}
                                          : QStringList{"ABREV", "NOMBRE"};
  // The caption is the view's own component's, translated in its section.
  char titulo[shell::LongTextoMensaje];
  const std::string traducido = shell::TraducirTextoSeccion("Soluciones", nombres[clase],
                                                            platform::toCp1252(Texto(titulos[clase])).c_str(), titulo);
  // The report labels give the dialogs their list captions.
  const QString caption = TitulosBusqueda[clase].isEmpty() ? platform::fromCp1252(traducido) : TitulosBusqueda[clase];
  TDialogoBuscar dialogo(QString::fromLatin1(nombres[clase]), caption, lista, columnas, this);
  if (platform::execModal(dialogo) != QDialog::Accepted) return;
  const int64_t fila = dialogo.FilaElegida();
  // A negative row means nothing was chosen, and the cursor stays.
  if (fila >= 0) tabla->gotoRow(static_cast<uint32_t>(fila));
}

// ---------------------------------------------------------------------------
// Tabs.

TRejillaHorario* TMarcoSoluc::RejillaDeTab(QWidget* tab) const {
  // Null for the report and comment tabs.
  if (tab == TabProfe) return DrawGridProf;
  if (tab == TabGrupo) return DrawGridGrup;
  if (tab == TabAula) return DrawGridAula;
  if (tab == TabProfes) return DrawGridProfes;
  if (tab == TabGrupos) return DrawGridGrupos;
  if (tab == TabAulas) return DrawGridAulas;
  return nullptr;
}

// 0 for every tab without a timetable grid, which EsTabHorario relies on.
int TMarcoSoluc::TipoDeTab(QWidget* tab) const {
  if (tab == TabProfe) return VistaProfe;
  if (tab == TabGrupo) return VistaGrupo;
  if (tab == TabAula) return VistaAula;
  if (tab == TabProfes) return VistaProfes;
  if (tab == TabGrupos) return VistaGrupos;
  if (tab == TabAulas) return VistaAulas;
  return 0;
}

bool TMarcoSoluc::EsTabHorario(QWidget* tab) const { return TipoDeTab(tab) != 0; }

// On a timetable tab it takes that tab's config, grid and type, sizes the grid and follows the
// refreshed cursor. Passing -1,-1 to the panel hides it outside single-entity tabs, as
// MostrarInfoSesion rules.
void TMarcoSoluc::PageControlChange() {
  if (PageControl->isVisible()) PageControl->setFocus();
  if (shell::MainForm) shell::MainForm->ActualizarTitulo();
  QWidget* tab = PageControl->currentWidget();
  const int tipo = TipoDeTab(tab);
  if (tipo) {
    const int clase = ClaseVista(tipo);
    // An all-entities tab rebuilds its row order and points at the class table. An entity past the
    // table's count resets to 0: after teacher 40, a 30-row group table gives 0.
    if (VistaTodas(tipo)) {
      ListarEntidades(clase);
      TablaEntidad = TablaDeClase(clase);
      if (EntidadActual >= CuentaDeTabla(TablaEntidad)) EntidadActual = 0;
    }
    ConfigActual = &ConfigDeVista(tipo);
    RejillaActual = RejillaDeTab(tab);
    TipoVista = tipo;
    DimensionarRejilla(RejillaActual, *ConfigActual);
    platform::DbfCursor* t = clase == 1 ? TablaProf.get() : clase == 2 ? TablaGrup.get() : TablaAula.get();
    if (t && t->isOpen()) t->refresh();
    SeguirTabla(t, clase);
  }
  MostrarInfoSesion(-1, -1);
  MostrarBotonesPrincipales();
  const bool verMarcos = tab == TabAula && model::DosMarcos;
  for (QWidget* w : {static_cast<QWidget*>(LVerMarcosAula), static_cast<QWidget*>(CBVerMarco0Aula),
                     static_cast<QWidget*>(CBVerMarco1Aula)})
    w->setVisible(verMarcos);
}

// The cell-editing buttons show only on timetable tabs. Editar and Copiar hide on the comment tab
// and on the two info reports. Printing is enabled off the comment tab, and only when Habilitar
// finds a handler connected.
void TMarcoSoluc::MostrarBotonesPrincipales() {
  shell::TVentanaPrincipal* m = shell::MainForm;
  if (!m) return;
  QWidget* tab = PageControl->currentWidget();
  const bool horario = EsTabHorario(tab);
  QWidget* otro = PageControlOtros->currentWidget();
  for (const char* n : {"SpeedButtonQuitar", "SpeedButtonPoner", "SpeedButtonFijar", "SpeedButtonfijartodo",
                        "SpeedButtonFijarhorario", "SpeedButtonMarcar", "SpeedButtonMarcartodo", "SpeedButtonPermutar",
                        "SpeedButtonIntercambiar", "SpeedButtonConfCelda", "SpeedButtonCopiaClip"})
    if (QWidget* b = m->findChild<QWidget*>(QString::fromLatin1(n))) b->setVisible(horario);
  const bool sinEdicion = tab == TabComent || (tab == TabOtros && (otro == TabInfHorProf || otro == TabProfDisp));
  for (const char* n : {"SpeedButtonEditar", "SpeedButtonCopiar"})
    if (QWidget* b = m->findChild<QWidget*>(QString::fromLatin1(n))) b->setVisible(!sinEdicion);
  Habilitar(m->findChild<QToolButton*>(QStringLiteral("SpeedButton9")), tab != TabComent);
  Habilitar(m->findChild<QAction*>(QStringLiteral("MImprimir")), tab != TabComent);
  m->ActualizarBotonesSoluc();
}

// Changing the inner report tab hides the side panels.
void TMarcoSoluc::PageControlOtrosChange() { shell::OcultarPanelesLaterales(); }

// Names the shown inner report for PageControlEnter's repaint. A tab not listed here, such as room
// availability, leaves the name unchanged.
void TMarcoSoluc::PageControlOtrosEnter() {
  QWidget* t = PageControlOtros->currentWidget();
  if (t == TabLibres) InformeActual = QStringLiteral("libres");
  if (t == TabFijas) InformeActual = QStringLiteral("fijas");
  if (t == TabMarcadas) InformeActual = QStringLiteral("marcadas");
  if (t == TabNoPrefer) InformeActual = QStringLiteral("nopref");
  if (t == TabNoProhib) InformeActual = QStringLiteral("noprohib");
  if (t == TabNoAlter) InformeActual = QStringLiteral("noalter");
  if (t == TabProfDisp) InformeActual = QStringLiteral("profdisp");
  if (t == TabInfHorProf) InformeActual = QStringLiteral("infoprof");
}

// ---------------------------------------------------------------------------
// Activation.

void TMarcoSoluc::AplicarPasosComunes() {
  // Status panels and menus are set for the solution frame. Each generation action is enabled only
  // when Habilitar finds a handler connected to it.
  if (shell::TVentanaPrincipal* m = shell::MainForm) {
    m->MostrarPanelBarra(m->PanelSBGuardar, true);
    m->MostrarPanelBarra(m->PanelSBDatos, false);
    m->MostrarPanelBarra(m->PanelSBSoluc, true);
    m->InstalarMenuDatos(true);
    if (auto* editar = m->findChild<QMenu*>(QStringLiteral("MEditar"))) editar->menuAction()->setVisible(false);
    if (auto* mover = m->findChild<QMenu*>(QStringLiteral("MMover"))) mover->menuAction()->setEnabled(true);
    for (const char* n : {"MAsistenteGenerar", "MPonerTodas", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic",
                          "MMoverMarcadas", "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
      Habilitar(m->findChild<QAction*>(QString::fromLatin1(n)), true);
  }
  EstadoRaton = 0;
  HabilitarItems();
  PageControlChange();
  model::DescribirSesion(model::SesionEditada);
}

void TMarcoSoluc::FormActivate() {
  if (shell::ReorganizacionAutomatica && !shell::SesionesActualizadas)
    model::RegenerarSesiones();
  // Sessions are regenerated first, when automatic reorganization is on and they are out of date.
  // Only then does the view become the current one.
  shell::MarcoSoluc = this;
  AplicarPasosComunes();
}

void TMarcoSoluc::FormDeactivate() {
  update();
  if (shell::MainForm) shell::MainForm->ActualizarTitulo();
}

void TMarcoSoluc::PageControlEnter() {
  // With data errors, focus goes back to the data frame and this view does not become current.
  if (database::HayErrores) {
    if (shell::MarcoDatos) shell::MarcoDatos->setFocus();
    return;
  }
  if (auto* dm = database::ModuloDatos) {
    platform::DbfCursor* modulo[] = {&dm->TablaProf, &dm->TablaGrup, &dm->TablaAula, &dm->TablaAsig};
    platform::DbfCursor* propias[] = {TablaProf.get(), TablaGrup.get(), TablaAula.get(), nullptr};
    for (int i = 0; i < 4; ++i) {
      platform::DbfCursor* t = modulo[i];
      if (!t->isOpen()) continue;
      try {
        // Pending edits in the data frame's cursors are posted and flushed so this view's cursors
        // read them. The view's own cursor takes the data frame's index order, with siguiendo_
        // keeping the reindex from being followed. TablaAsig has no cursor of the view's own.
        if (t->state() == platform::DbfState::Edit || t->state() == platform::DbfState::Insert) t->post();
        t->flush();
        platform::DbfCursor* p = propias[i];
        if (p && p->isOpen() && p->indexName() != t->indexName()) {
          siguiendo_ = true;
          p->setIndexName(t->indexName());
          siguiendo_ = false;
        }
      } catch (const platform::DbfError&) {
        // On an error the guard is cleared so later moves are followed again.
        siguiendo_ = false;
      }
    }
  }
  if (shell::ReorganizacionAutomatica && !shell::SesionesActualizadas)
    model::RegenerarSesiones();
  shell::MarcoSoluc = this;
  AplicarPasosComunes();
  if (TRejillaHorario* r = RejillaDeTab(PageControl->currentWidget()); r && r->isEnabled()) r->setFocus();
  // Each pair maps a report name to its grid's object name. Only the grid of InformeActual is
  // repainted.
  static const std::pair<const char*, const char*> informes[] = {
      {"sincolocar", "DBGridSinColocar"}, {"colocadas", "DBGridColocadas"}, {"fijas", "DBGridFijas"},
      {"libres", "DBGridReasig"},         {"marcadas", "DBGridMarcadas"},   {"nopref", "DBGridNoPref"},
      {"noprohib", "DBGridNoProhib"},     {"noalter", "DBGridNoAlter"}};
  for (auto [informe, rejilla] : informes)
    if (InformeActual == QLatin1String(informe))
      if (QWidget* g = findChild<QWidget*>(QString::fromLatin1(rejilla))) g->update();
}

void TMarcoSoluc::PageControlExit() { update(); }

// Derives enter and exit events from application focus changes. The comment tab is left first,
// even when focus goes nowhere. Entering the view activates it, and entering the tab control also
// runs PageControlEnter; leaving runs exit and deactivation. Moving inside the view into the inner
// report tabs runs PageControlOtrosEnter. Coming from outside straight into them runs
// PageControlEnter instead.
void TMarcoSoluc::FocoCambiado(QWidget* antes, QWidget* ahora) {
  if (Dentro(TabComent, antes) && !Dentro(TabComent, ahora)) TabComentExit();
  if (!ahora) return;
  const bool dentroAhora = Dentro(this, ahora), dentroAntes = Dentro(this, antes);
  if (dentroAhora && !dentroAntes) {
    FormActivate();
    if (Dentro(PageControl, ahora)) PageControlEnter();
  } else if (!dentroAhora && dentroAntes) {
    PageControlExit();
    FormDeactivate();
  } else if (dentroAhora && Dentro(PageControlOtros, ahora) && !Dentro(PageControlOtros, antes)) {
    PageControlOtrosEnter();
  }
}

// Activating a floating view's window makes it current without any focus change.
bool TMarcoSoluc::event(QEvent* e) {
  // A floating view becomes the current one when its window is activated.
  if (e->type() == QEvent::WindowActivate && isWindow()) shell::MarcoSoluc = this;
  return QWidget::event(e);
}

void TMarcoSoluc::closeEvent(QCloseEvent* e) {
  // A comment being typed is kept, as leaving the tab keeps it.
  if (Dentro(TabComent, QApplication::focusWidget())) TabComentExit();
  // The panel's session is cleared and the global view forgotten when it points here.
  model::DescribirSesion(-1);
  if (shell::MarcoSoluc == this) shell::MarcoSoluc = nullptr;
  // Setting WA_DeleteOnClose at close deletes the view afterwards, so its destructor runs.
  setAttribute(Qt::WA_DeleteOnClose);
  e->accept();
}

// ---------------------------------------------------------------------------
// Keyboard cursor, summary, session panel.

void TMarcoSoluc::DrawGridKeyUp(TRejillaHorario* r) {
  // Only the current grid is handled, and only when a config is set.
  if (r != RejillaActual || !ConfigActual) return;
  Adoptar();
  shell::TConfigVista& c = *ConfigActual;
  // Header row and column are skipped by raising both to at least 1.
  const int col = std::max(r->Col(), 1), fila = std::max(r->Row(), 1);
  const int clase = ClaseVista(TipoVista);
  model::TRecurso* tabla = TablaDeClase(clase);
  int entidad = EntidadActual;
  // In a single-entity view the column is day+1 and the row gives the slot. In an all-entities
  // view the column gives day and slot, and the row picks the entity from OrdenRecursos: row 3
  // gives OrdenRecursos[2], and a row past the list gives -1.
  if (VistaIndividual(TipoVista)) {
    c.DiaCursor = col - 1;
    c.FranjaCursor = FranjaDeFila(c, fila);
  } else {
    DiaFranjaDeColumna(*this, c, col, c.DiaCursor, c.FranjaCursor);
    entidad = fila - 1 < NumOrdenRecursos ? OrdenRecursos[fila - 1] : -1;
    EntidadActual = entidad;
  }
  c.FilaCursor = entidad;
  HabilitarItems();
  // An entity not in use stops here, so the panel keeps its old cell.
  if (!EntidadEnUso(tabla, EntidadActual)) return;
  // Group views switch the shown frame to the group's own.
  if (clase == 2) c.MarcoVista = model::MarcoMostrado = MarcoDeGrupo(entidad);
  c.SesionCursor = entidad >= 0 ? OcupanteCelda(tabla, entidad, model::MarcoMostrado, c.DiaCursor, c.FranjaCursor) : -1;
  ActualizarResumen();
  // The cursor cell's free text and position go to the panel, so its Poner and Quitar act on this
  // cell.
  TextoOrigen = model::BuscarTextoLibre(c.DiaCursor, c.FranjaCursor, TablaEntidad, entidad);
  if (TPanelInfoSesion* panel = PanelInfoSesion()) {
    panel->TablaEntidad = TablaEntidad;
    panel->EntidadActual = entidad;
    panel->DiaActual = c.DiaCursor;
    panel->FranjaActual = c.FranjaCursor;
  }
  MostrarInfoSesion(c.SesionCursor, TextoOrigen);
}

// Picks the view that receives the summary: slot 0 by default, replaced by any active-window view
// in a slot in use. The summary compares this view's entity with that view's. It returns when the
// receiving tab has no timetable, the classes differ or the table is empty.
void TMarcoSoluc::ActualizarResumen() {
  TMarcoSoluc* destino = qobject_cast<TMarcoSoluc*>(shell::ListaMarcoSoluc[0]);
  bool enLista = destino == this;
  shell::TVentanaPrincipal* m = shell::MainForm;
  for (int i = 1; i < shell::NumMarcosSoluc; ++i) {
    auto* v = qobject_cast<TMarcoSoluc*>(shell::ListaMarcoSoluc[i]);
    if (v == this) enLista = true;
    if (v && (!m || m->MarcosSolucEnUso[i]) && v->isActiveWindow()) destino = v;
  }
  // A view outside the main window's slots (a test, a preview) is its own.
  if (!enLista && !destino) destino = this;
  // Repaints this view's own grid whether or not a summary follows.
  if (RejillaActual && isVisible()) RejillaActual->viewport()->update();
  if (!destino) return;
  const int tipo = destino->TipoDeTab(destino->PageControl->currentWidget());
  if (!tipo || ClaseDeTabla(TablaEntidad) != ClaseVista(tipo) || CuentaDeTabla(TablaEntidad) <= 0) return;
  if (destino->RejillaActual) destino->RejillaActual->viewport()->update();
  TextoResumen = platform::fromCp1252(views::TextoResumen(tipo, EntidadActual, destino->EntidadActual, SeparadorDecimal()));
  if (TPanelInfoSesion* panel = PanelInfoSesion()) panel->FijarResumen(TextoResumen);
}

// Hides three side panels first. The session panel is hidden on the comment tab, on the two info
// reports, and when there is no session outside single-entity tabs.
void TMarcoSoluc::MostrarInfoSesion(int sesion, int texto) {
  for (QWidget* w : {shell::FormDistriConex, shell::FormColorNomAsg, shell::FormPref})
    if (w) w->hide();
  QWidget* tab = PageControl->currentWidget();
  QWidget* otro = PageControlOtros->currentWidget();
  const bool individual = tab == TabProfe || tab == TabGrupo || tab == TabAula;
  const bool mostrar = !(tab == TabComent || (tab == TabOtros && (otro == TabProfDisp || otro == TabInfHorProf)) ||
                         (sesion == -1 && !individual));
  if (!mostrar) {
    if (shell::FormInfoSesion) shell::FormInfoSesion->hide();
    return;
  }
  // The panel is created on first need through its service. Without the service it stays null and
  // only the globals below are set.
  if (!shell::FormInfoSesion && Servicios.CrearInfoSesion) shell::FormInfoSesion = Servicios.CrearInfoSesion();
  QWidget* w = shell::FormInfoSesion;
  shell::AcoplarPanel(w);
  TPanelInfoSesion* panel = PanelInfoSesion();
  if (w) {
    shell::TVentanaPrincipal::TraducirFormulario(w);
    if (panel) panel->AsignarTitulos();
    w->show();
  }
  // TextoActual and SesionActual are set before Actualizar, which shows them.
  model::TextoActual = texto;
  model::SesionActual = sesion;
  if (panel) {
    panel->TablaEntidad = TablaEntidad;
    panel->Actualizar();
  }
  ActualizarResumen();
  // Filled, it is widened as the data-entry frame's side panels are: the
  // panel shows whole whatever panel showed before it.
  shell::MostrarPanelAcoplado(w);
}

// Clears the summary and picks the report table shown. It then shows the session whose number is
// in the current row's POSICION. No table, an empty table or no POSICION field leaves the panel as
// it is.
void TMarcoSoluc::MostrarSesionInforme() {
  if (TPanelInfoSesion* panel = PanelInfoSesion()) panel->FijarResumen(QString());
  auto* dm = database::ModuloDatos;
  if (!dm) return;
  QWidget* tab = PageControl->currentWidget();
  QWidget* otro = PageControlOtros->currentWidget();
  platform::DbfCursor* t = nullptr;
  if (tab == TabSinColocar) t = &dm->TablaSinColocar;
  if (tab == TabColocadas) t = &dm->TablaColocadas;
  if (tab == TabOtros) {
    if (otro == TabFijas) t = &dm->TablaFijas;
    if (otro == TabLibres) t = &dm->TablaReasig;
    if (otro == TabMarcadas) t = &dm->TablaMarcadas;
    if (otro == TabNoProhib) t = &dm->TablaNoProhib;
    if (otro == TabNoPrefer) t = &dm->TablaNoPref;
    if (otro == TabNoAlter) t = &dm->TablaNoAlter;
  }
  if (!t || !t->isOpen() || t->recordCount() < 1 || !t->hasField("POSICION")) return;
  MostrarInfoSesion(t->asInt("POSICION"), -1);
}

// Rows changing while the reports are refilled, or before creation ends, do not reach the panel.
void TMarcoSoluc::DataSourceInformesDataChange() {
  if (!RellenandoInformes && creada_) MostrarSesionInforme();
}

void TMarcoSoluc::DBGridInformesEnter() { MostrarSesionInforme(); }

// ---------------------------------------------------------------------------
// Menus and other handlers.

void TMarcoSoluc::PopupMenuSolPopup() {
  // An item is enabled only with a command, and a rule item also needs a solution and no data
  // errors. For example, MCopiar has no rule and is enabled whenever it has a command.
  const bool regla = model::HaySolucion && !database::HayErrores;
  for (QAction* a : PopupMenuSol->actions()) {
    const bool comando = a->property("conComando").toBool();
    a->setEnabled(comando && (regla || !itemsRegla_.contains(a)));
  }
}

void TMarcoSoluc::PopupMenuSinColocarPopup() {
  const bool regla = model::HaySolucion && !database::HayErrores;
  for (QAction* a : PopupMenuSinColocar->actions())
    a->setEnabled(a->property("conComando").toBool() && (regla || !itemsRegla_.contains(a)));
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup() {
  const bool regla = model::HaySolucion && !database::HayErrores;
  for (QAction* a : PopupMenuOtrosInformes->actions())
    a->setEnabled(a->property("conComando").toBool() && (regla || !itemsRegla_.contains(a)));
}

// Runs all three rules now, since the shortcuts act without the menus being shown.
void TMarcoSoluc::HabilitarItems() {
  PopupMenuSolPopup();
  PopupMenuSinColocarPopup();
  PopupMenuOtrosInformesPopup();
}

void TMarcoSoluc::MConfCeldaClick() { ConfigurarCelda(); }

// False without the service, a grid or a config. The grid is resized even when the dialog is not
// accepted.
bool TMarcoSoluc::ConfigurarCelda() {
  if (!Servicios.ConfigurarCelda || !RejillaActual || !ConfigActual) return false;
  const bool aceptado = Servicios.ConfigurarCelda(*this);
  DimensionarRejilla(RejillaActual, *ConfigActual);
  return aceptado;
}

void TMarcoSoluc::MAsistentePonerGenerarClick() {
  if (Servicios.AsistenteGenerar) Servicios.AsistenteGenerar(Item("MAsistentePonerGenerar"));
}

// A null sender falls back to the solution popup's item.
void TMarcoSoluc::MAsistenteMoverGenerarClick(QAction* emisor) {
  if (Servicios.AsistenteGenerar) Servicios.AsistenteGenerar(emisor ? emisor : Item("MAsistenteMoverGenerar2"));
}

void TMarcoSoluc::DrawGridsTopLeftChanged() {
  if (RejillaActual) RejillaActual->viewport()->update();
}

// Copies both checkboxes into the flags. The summary refresh repaints the grid with them.
void TMarcoSoluc::CBVerMarcoAulaClick() {
  VerMarco0Aula = CBVerMarco0Aula->isChecked();
  VerMarco1Aula = CBVerMarco1Aula->isChecked();
  ActualizarResumen();
}

}  // namespace views
