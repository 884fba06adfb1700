#include "app/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "dataentry/data_entry_guide.h"
#include "editors/templates_form.h"
#include "interchange/attendance_form.h"
#include "interchange/cloud_form.h"
#include "interchange/interchange_commands.h"
#include "interchange/merge_wizard.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/pending_edit.h"
#include "platform/qt_text.h"
#include "platform/guarded_application.h"
#include "platform/qt_ui_services.h"
#include "printing/subject_timetable_form.h"
#include "printing/timetable_print.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/about_form.h"
#include "app/model_services.h"
#include "shell/core/app_state.h"
#include "shell/core/autosave.h"
#include "shell/core/autosave_runs.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/legacy_files.h"
#include "shell/core/recent_files.h"
#include "shell/core/settings_file.h"
#include "shell/panel_docking.h"
#include "shell/print_formats.h"
#include "shell/states_form.h"

namespace shell {

void InstalarLectorSolucionAntigua() {
  Fabricas.LeerSolucionAntigua = [](const char* ruta) { return LeerSolucionAntigua(ruta); };
}
int (*CrearTablasModelo)() = &model::CrearTablas;

// MainForm is only ever set by the window's constructor.
TMainForm* VentanaPrograma() { return static_cast<TMainForm*>(MainForm); }

namespace {

const char* const TituloAplicacion = "Tesaluma. Generador de horarios ";

// An empty framed panel that stands in where a later window docks.
QFrame* PanelVacio(QWidget* parent, const char* nombre) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(nombre));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  return panel;
}

void Acoplar(QWidget* panel, QWidget* contenido) {
  contenido->setParent(panel);
  panel->layout()->addWidget(contenido);
}

void Cerrar(QWidget*& ventana) {
  delete ventana;
  ventana = nullptr;
}

// A command that an exception ended (app/vantel_main.cpp runs every event
// through platform::GuardedApplication): what failed, and that the open
// document is still there to be saved elsewhere. Its modified flags are
// left as they were.
void AvisarExcepcion(std::exception_ptr error) {
  std::string texto = TextoExcepcion(error);
  if (HorarioCargado)
    texto += "\n" + TextoDeMensaje("SHorarioSigueAbierto",
                                   "El horario sigue abierto con sus cambios: puede guardarlo con "
                                   "\"Salvar horario como\" en otra carpeta.");
  MostrarAtencion(texto);
}

void AvisarCambioHistoria() {
  if (TMainForm* ventana = VentanaPrograma()) ventana->ActualizarHistoria();
}

// An editing command of the Editar menu or the data tool bar: the
// data-entry frame's item of that name, while the frame exists and the data
// tools are shown.
void ComandoMarcoDatos(TMainForm& ventana, const QString& nombre) {
  if (!MarcoDatos || !ventana.PanelBarraVisible(ventana.PanelSBDatos)) return;
  if (QAction* a = MarcoDatos->findChild<QAction*>(nombre)) a->trigger();
}

}  // namespace

TMainForm::TMainForm(QWidget* parent, bool instalarUi, std::function<int64_t()> reloj) : TVentanaPrincipal(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(TituloAplicacion));
  MainForm = this;
  CrearMenus();
  CrearBarra();
  CrearPaneles();
  CrearEstado();
  ConectarComandos();

  if (instalarUi) {
    ui_ = new platform::QtUiServices;
    ui_->setParentWidget(this);
    ui_->setStatusPanels(QVector<QLabel*>(panelesEstado_.begin(), panelesEstado_.end()));
    ui_->setProgressMeter(OvcMeter1);
    platform::installUi(ui_);
  }

  // A sensible size on any screen: most of it, centred; maximised when shown.
  const QRect pantalla = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1280, 800);
  resize(std::max(800, pantalla.width() * 9 / 10), std::max(560, pantalla.height() * 9 / 10));
  move(pantalla.center() - rect().center());

  FormCreate();
  RelojRespaldo = std::make_unique<TRelojRespaldo>(std::move(reloj));
  RelojRespaldo->GeneracionAbierta = [] { return FormGenerar != nullptr; };
  ConfirmarEdicionEnCurso = platform::commitPendingEdit;
  GuardarConOtroNombre = [this] { return GuardarHorarioComo(); };
  platform::setExceptionReport(&AvisarExcepcion);
  RelojRespaldo->Iniciar();
  inactivo_ = new QTimer(this);
  inactivo_->setInterval(500);
  connect(inactivo_, &QTimer::timeout, this, &TMainForm::AplicacionInactiva);
  inactivo_->start();

  // The constructor body proper: no windows yet, then the model and what it
  // reaches of the layers above it.
  InstalarServiciosModelo();
  MarcoDatos = nullptr;
  for (auto& v : ListaMarcoSoluc) v = nullptr;
  for (int& u : MarcosSolucEnUso) u = 0;
  MarcoSoluc = FormBuscar = FormPref = FormColorNomAsg = FormDistriConex = FormInfoSesion = nullptr;
  modeloCreado_ = CrearTablasModelo() == 1;
  if (modeloCreado_) {
    DocumentoSinCambios();
    ValidacionActiva = 1;
    model::PrepararDatosActivo = 1;
    model::SesionActual = -1;
    AsistenteGenerarAbierto = 0;
  }
}

void TMainForm::FormCreate() {
  for (TConfigVista* c : {&ConfigGrupo, &ConfigGrupos, &ConfigProfe, &ConfigProfes, &ConfigAula, &ConfigAulas})
    for (TFuente& f : c->Fuentes) f = TFuente{};
  shell::LeerConfiguracion(1);
  MostrarConfiguracion();
  AplicarFormatosImpresion();
  OrdenarHistoriaLeida();
  if (IdiomaActual[0] == '\0') FijarIdiomaActual("Castellano");
  AbrirArchivoIdioma();
  CargarTraduccionQt();
  AlCambiarHistoria = &AvisarCambioHistoria;
  ActualizarHistoria();
  FijarAltoPanelSol(5);
  FijarAnchoPanelInfo(5);
  MostrarFuenteGeneral();
  // A start folder that cannot take the tables is said once by the start,
  // which names the folder and says why (TextoCarpetaInicio).
  try {
    database::CrearTablasTrabajo();
  } catch (...) {
    fallo_ = std::current_exception();
  }
  InstalarAyuda();
}

TMainForm::~TMainForm() {
  inactivo_->stop();
  RelojRespaldo.reset();
  // The program ends as the user closed it: later runs may write over this
  // run's autosave copies.
  TerminarEjecucion(true);
  CerrarVentanas();
  // The program's settings file that cannot be written is said: the
  // settings changed in this session are lost with it. A start that ended
  // (its folder could not take the working tables) has said why already and
  // changed no setting: its settings are written as they were, without a
  // second box.
  if (modeloCreado_ && !fallo_)
    shell::GuardarConfiguracionAvisando(1);
  else
    shell::GuardarConfiguracion(1);
  if (modeloCreado_) model::LiberarTablas();
  if (AlCambiarHistoria == &AvisarCambioHistoria) AlCambiarHistoria = nullptr;
  GuardarConOtroNombre = nullptr;
  platform::setExceptionReport({});
  if (MainForm == this) MainForm = nullptr;
  if (ui_) {
    platform::installUi(nullptr);
    delete ui_;
  }
  CerrarArchivoIdioma();
}

QAction* TMainForm::Accion(QMenu* menu, const char* nombre, const QString& texto, void (TMainForm::*slot)(),
                           bool activa) {
  QAction* a = menu->addAction(texto);
  a->setObjectName(QString::fromLatin1(nombre));
  a->setEnabled(activa && slot);
  if (slot) connect(a, &QAction::triggered, this, slot);
  return a;
}

// The "Utilidades" and "Ayuda" menus, alike in both menu sets but for the
// component names' suffix and two access keys.
std::pair<QMenu*, QMenu*> TMainForm::MenusUtilidadesAyuda(const QString& sufijo, const QString& copia,
                                                          const QString& plantillas) {
  auto nombre = [&](const char* base) { return (QString::fromLatin1(base) + sufijo).toLatin1(); };
  QMenu* util = menuBar()->addMenu(QStringLiteral("&Utilidades"));
  util->setObjectName(QString::fromLatin1(nombre("MUtilidades")));
  Accion(util, nombre("MFuente").constData(), QStringLiteral("&Fuente"));
  Accion(util, nombre("MCopiaSeguridad").constData(), copia, &TMainForm::MCopiaSeguridadClick);
  Accion(util, nombre("MCambioIdioma").constData(), QStringLiteral("Cambio de &idioma"),
         &TMainForm::MCambioIdiomaClick);
  Accion(util, nombre("MCambioTextosImpHorarios").constData(),
         QStringLiteral("Cambio de textos en impresión de &horarios"),
         &TMainForm::MCambioTextosImpHorariosClick);
  Accion(util, nombre("MConfigurarplantillas").constData(), plantillas, &TMainForm::MConfigurarplantillas0Click);
  QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
  ayuda->setObjectName(QString::fromLatin1(nombre("MAyuda")));
  Accion(ayuda, nombre("MContenidos").constData(), QStringLiteral("&Contenidos"));
  Accion(ayuda, nombre("MComoUsarAyuda").constData(), QStringLiteral("Como usar la ayuda"));
  Accion(ayuda, nombre("MAcercaDe").constData(), QStringLiteral("&Acerca de..."), &TMainForm::HelpAbout);
  return {util, ayuda};
}

void TMainForm::CrearMenus() {
  QMenuBar* barra = menuBar();
  barra->setObjectName(QStringLiteral("MenuInicio"));
  const bool no = false;

  // MenuInicio: no document open.
  QMenu* archivos0 = barra->addMenu(QStringLiteral("&Archivos"));
  archivos0->setObjectName(QStringLiteral("MArchivos0"));
  Accion(archivos0, "MNuevosdatos0", QStringLiteral("&Nuevo horario"), &TMainForm::FileNew);
  Accion(archivos0, "MAbrirDatos0", QStringLiteral("&Abrir horario..."), &TMainForm::FileOpen);
  Accion(archivos0, "MAbrirhorariodesdelanube0", QStringLiteral("Abrir horario desde la nube..."),
         &TMainForm::MAbrirhorariodesdelanubeClick);
  QMenu* historia0 = archivos0->addMenu(QStringLiteral("Historia"));
  historia0->setObjectName(QStringLiteral("MHistoria0"));
  QMenu* asistentes0 = archivos0->addMenu(QStringLiteral("Asistentes"));
  asistentes0->setObjectName(QStringLiteral("MAsistentes0"));
  Accion(asistentes0, "MAsistenteEntrarDatos1", QStringLiteral("Entrada de datos"),
         &TMainForm::MAsistenteEntrarDatos1Click);
  Accion(asistentes0, "MAsistenteCombinarHorarios1", QStringLiteral("Combinar horarios"),
         &TMainForm::MAsistenteCombinarHorariosClick);
  archivos0->addSeparator();
  Accion(archivos0, "MImprimir0", QStringLiteral("&Imprimir"));
  Accion(archivos0, "MImportarDatos0", QStringLiteral("Importar horarios"), &TMainForm::MImportardatosClick)
      ->setStatusTip(QStringLiteral("Importa horarios desde programas de gestión de centros."));
  archivos0->addSeparator();
  // "&Imprimir" takes the i: "Salir" takes its l.
  Accion(archivos0, "MSalir", QStringLiteral("Sa&lir"), &TMainForm::FileExit);
  const auto [util0, ayuda0] = MenusUtilidadesAyuda(QStringLiteral("0"), QStringLiteral("Copia de &Seguridad"),
                                                    QStringLiteral("&Configurar plantillas"));
  accionesInicio_ = {archivos0->menuAction(), util0->menuAction(), ayuda0->menuAction()};

  // MenuDatos: a document is open.
  QMenu* archivos = barra->addMenu(QStringLiteral("&Archivos"));
  archivos->setObjectName(QStringLiteral("MArchivos"));
  Accion(archivos, "MNuevosDatos", QStringLiteral("&Nuevo horario"), &TMainForm::FileNew);
  Accion(archivos, "MAbrirDatos", QStringLiteral("&Abrir horario..."), &TMainForm::FileOpen);
  Accion(archivos, "MAbrirhorariodesdelanube", QStringLiteral("Abrir horario desde la nube..."),
         &TMainForm::MAbrirhorariodesdelanubeClick);
  QMenu* historia = archivos->addMenu(QStringLiteral("Historia"));
  historia->setObjectName(QStringLiteral("MHistoria"));
  archivos->addSeparator();
  Accion(archivos, "MSalvarDatos", QStringLiteral("&Salvar horario"), &TMainForm::MSalvarDatosClick)
      ->setShortcut(QKeySequence::Save);
  Accion(archivos, "MSalvarDatosComo", QStringLiteral("Salvar horario &como..."), &TMainForm::MSalvarDatosComoClick);
  Accion(archivos, "MSalvarhorarioenlanube", QStringLiteral("Salvar horario en la nube..."),
         &TMainForm::MSalvarhorarioenlanubeClick);
  QMenu* asistentes = archivos->addMenu(QStringLiteral("Asistentes"));
  asistentes->setObjectName(QStringLiteral("MAsistentes"));
  Accion(asistentes, "MAsistenteEntrarDatos2", QStringLiteral("Entrada de datos"),
         &TMainForm::MAsistenteEntrarDatos2Click);
  Accion(asistentes, "MAsistenteCombinarHorarios2", QStringLiteral("Combinar horarios"),
         &TMainForm::MAsistenteCombinarHorariosClick);
  archivos->addSeparator();
  Accion(archivos, "MNuevaSol", QStringLiteral("N&ueva Solución"), &TMainForm::NuevaSolucClick);
  Accion(archivos, "MSalvarestadoactual", QStringLiteral("Salvar &estado actual"),
         &TMainForm::MSalvarestadoactualClick);
  Accion(archivos, "MRecuperarEstadosAnteriores", QStringLiteral("Recuperar es&tados anteriores"),
         &TMainForm::MRecuperarEstadosAnterioresClick);
  archivos->addSeparator();
  // Ctrl+P prints what is on screen, as the item does, from every tab.
  Accion(archivos, "MImprimir", QStringLiteral("&Imprimir"), &TMainForm::FilePrint)->setShortcut(QKeySequence::Print);
  Accion(archivos, "MImportarDatos", QStringLiteral("Importar horarios"), &TMainForm::MImportardatosClick);
  archivos->addSeparator();
  Accion(archivos, "MSalir1", QStringLiteral("Sa&lir"), &TMainForm::FileExit);

  QMenu* editar = barra->addMenu(QStringLiteral("&Editar"));
  editar->setObjectName(QStringLiteral("MEditar"));
  struct {
    const char* nombre;
    const char* texto;
    const char* atajo;
  } const edicion[] = {
      {"MCortar", "Cor&tar", "Ctrl+X"},        {"MCopiar", "&Copiar", "Ctrl+C"},
      {"MPegar", "&Pegar", "Ctrl+V"},          {"MBorrar", "&Borrar", "Ctrl+Del"},
      {"MInsertar", "&Inserta línea", "Ins"},  {"MSuprimirLinea", "&Suprimir línea", "Ctrl+S"},
      {"MRecuperarLinea", "&Recuperar línea", "Ctrl+R"}, {"MFiltro", "&Filtro", "Ctrl+F"},
      {"MBuscar", "B&uscar", "Ctrl+U"},        {"MEnviaraDepart", "&Enviar selección a Departamentos", ""},
      {"MDuplicarLinea", "Duplicar línea", ""},
  };
  for (const auto& e : edicion) {
    QAction* a = Accion(editar, e.nombre, QString::fromUtf8(e.texto), nullptr, no);
    // Ctrl+S belongs to the data-entry frame's line command, as stored.
    if (*e.atajo) a->setShortcut(QKeySequence(QString::fromLatin1(e.atajo)));
    // The frame's command of the same name does the work and keeps the
    // item's state.
    const QString nombre = QString::fromLatin1(e.nombre);
    connect(a, &QAction::triggered, this, [this, nombre] { ComandoMarcoDatos(*this, nombre); });
  }
  // "&Salvar horario" keeps no shortcut of its own where Ctrl+S deletes a line.
  findChild<QAction*>(QStringLiteral("MSalvarDatos"))->setShortcut(QKeySequence());

  QMenu* datos = barra->addMenu(QStringLiteral("&Datos"));
  datos->setObjectName(QStringLiteral("MDatos"));
  Accion(datos, "MParametrosGenerales", QStringLiteral("&Parámetros generales"),
         &TMainForm::MParametrosGeneralesClick);
  Accion(datos, "MMarcoDatos", QStringLiteral("&Datos"), &TMainForm::MMarcoDatosClick);

  QMenu* generar = barra->addMenu(QStringLiteral("&Generar"));
  generar->setObjectName(QStringLiteral("MGenerar"));
  Accion(generar, "MAsistenteGenerar", QStringLiteral("Asistente"), &TMainForm::MAsistenteGenerarClick);
  QMenu* poner = generar->addMenu(QStringLiteral("&Poner"));
  poner->setObjectName(QStringLiteral("MPoner"));
  Accion(poner, "MPonerTodas", QStringLiteral("&Todas las sesiones"), &TMainForm::MPonerTodasClick);
  Accion(poner, "MPonerNoColocadas", QStringLiteral("Sesiones &no colocadas"), &TMainForm::MPonerNoColocadasClick);
  Accion(poner, "MPonerEditada", QStringLiteral("Sesión &editada"), &TMainForm::MPonerEditadaClick);
  Accion(poner, "MPonerActual", QStringLiteral("Sesión &actual (de lista de no colocadas)"),
         &TMainForm::MPonerActualClick);
  QMenu* mover = generar->addMenu(QStringLiteral("&Mover"));
  mover->setObjectName(QStringLiteral("MMover"));
  Accion(mover, "MMoverNoCondic", QStringLiteral("Sesiones que no cumplen las &condiciones"),
         &TMainForm::MMoverNoCondicClick);
  Accion(mover, "MMoverMarcadas", QStringLiteral("Sesiones &marcadas"), &TMainForm::MMoverMarcadasClick);
  Accion(mover, "MMoverEditada", QStringLiteral("Sesión &editada"), &TMainForm::MMoverEditadaClick);
  Accion(mover, "MMoverActual", QStringLiteral("Sesión &actual"), &TMainForm::MMoverActualClick);
  generar->addSeparator();
  Accion(generar, "MReorganizarSistema", QStringLiteral("&Reorganizar sistema"),
         &TMainForm::MReorganizarSistemaClick);
  // "&Reorganizar sistema" takes the r.
  MReorganizarAutomat = Accion(generar, "MReorganizarAutomat", QStringLiteral("Reorganizar &automáticamente"),
                               &TMainForm::MReorganizarAutomatClick);
  MReorganizarAutomat->setCheckable(true);

  QMenu* soluciones = barra->addMenu(QStringLiteral("&Soluciones"));
  soluciones->setObjectName(QStringLiteral("MSoluciones"));
  QAction* nuevoMarco = Accion(soluciones, "MMarcoSoluciones", QStringLiteral("Nuevo marco de &Soluciones"),
                               &TMainForm::AbrirMarcoSoluc);
  nuevoMarco->setEnabled(false);  // until a view opens
  QAction* exportar = Accion(soluciones, "MExportar", QStringLiteral("&Exportar"), &TMainForm::MExportarClick);
  exportar->setStatusTip(QStringLiteral("Exporta datos y soluciones a archivos dbase"));
  exportar->setEnabled(false);  // until a view opens
  Accion(soluciones, "MHorarioAsignat", QStringLiteral("Horario por asignatura"), &TMainForm::MHorarioAsignatClick);
  Accion(soluciones, "MExportaraZelmoControl", QStringLiteral("Exportar a &ZelmoControl"),
         &TMainForm::MExportaraZelmoControlClick);
  entradasSoluc_ = {nuevoMarco, exportar};

  const auto [util, ayuda] = MenusUtilidadesAyuda(QString(), QStringLiteral("&Copia de Seguridad"),
                                                  QStringLiteral("Configurar &plantillas"));
  accionesDatos_ = {archivos->menuAction(), editar->menuAction(),     datos->menuAction(),
                    generar->menuAction(),  soluciones->menuAction(), util->menuAction(),
                    ayuda->menuAction()};

  // The five "Historia" items of each menu, hidden until the list fills them.
  for (int i = 1; i <= 5; ++i) {
    for (auto [menu, lista, nombre] : {std::tuple{historia0, &historiaInicio_, QStringLiteral("MHist0%1")},
                                       std::tuple{historia, &historiaDatos_, QStringLiteral("MHist%1")}}) {
      QAction* a = menu->addAction(QString::number(i));
      a->setObjectName(nombre.arg(i));
      a->setVisible(false);
      connect(a, &QAction::triggered, this, [this, a] { MHistClick(a->text()); });
      lista->push_back(a);
    }
  }
  InstalarMenuDatos(false);
}

void TMainForm::CrearBarra() {
  SpeedBarInicio = addToolBar(QStringLiteral("SpeedBarInicio"));
  SpeedBarInicio->setObjectName(QStringLiteral("SpeedBarInicio"));
  SpeedBarInicio->setMovable(false);
  SpeedBarInicio->setIconSize(QSize(20, 20));
  QStyle* s = style();

  auto panel = [&](const char* nombre) {
    auto* w = new QWidget(SpeedBarInicio);
    w->setObjectName(QString::fromLatin1(nombre));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 0, 6, 0);
    l->setSpacing(1);
    accionesPaneles_.insert(w, SpeedBarInicio->addWidget(w));
    return w;
  };
  // hint: short part, '|', long part for the status bar.
  auto boton = [&](QWidget* p, const char* nombre, const char* hint, QStyle::StandardPixmap icono,
                   void (TMainForm::*slot)() = nullptr, const char* texto = nullptr) {
    auto* b = new QToolButton(p);
    b->setObjectName(QString::fromLatin1(nombre));
    const QString h = QString::fromUtf8(hint);
    b->setToolTip(h.section(QLatin1Char('|'), 0, 0));
    b->setStatusTip(h.section(QLatin1Char('|'), 1, 1));
    if (texto) {
      b->setText(QString::fromLatin1(texto));
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
      b->setIcon(s->standardIcon(icono));
    }
    b->setAutoRaise(true);
    b->setEnabled(slot != nullptr);
    if (slot) connect(b, &QToolButton::clicked, this, slot);
    p->layout()->addWidget(b);
    return b;
  };

  PanelSBAbrir = panel("PanelSBAbrir");
  boton(PanelSBAbrir, "SpeedButton4", "Nuevo horario|Nuevo horario", QStyle::SP_FileIcon, &TMainForm::FileNew);
  boton(PanelSBAbrir, "SpeedButton8", "Abrir horario|Abrir horario", QStyle::SP_DialogOpenButton,
        &TMainForm::FileOpen);

  PanelSBDatos = panel("PanelSBDatos");
  for (auto [nombre, hint, icono, comando] :
       {std::tuple{"SpeedButtonCorta", "Cortar|Cortar", QStyle::SP_DialogDiscardButton, "MCortar"},
        std::tuple{"SpeedButtonCopia", "Copiar|Copiar", QStyle::SP_FileDialogContentsView, "MCopiar"},
        std::tuple{"SpeedButtonPega", "Pegar|Pegar", QStyle::SP_DialogApplyButton, "MPegar"},
        std::tuple{"SpeedButtonBusca", "Buscar|Buscar y/o reemplazar", QStyle::SP_FileDialogDetailedView, "MBuscar"},
        std::tuple{"SpeedButtonFiltro", "Filtrar|Filtrar", QStyle::SP_FileDialogListView, "MFiltro"}}) {
    QToolButton* b = boton(PanelSBDatos, nombre, hint, icono);
    const QString c = QString::fromLatin1(comando);
    connect(b, &QToolButton::clicked, this, [this, c] { ComandoMarcoDatos(*this, c); });
  }
  CBSincro = new QCheckBox(QStringLiteral("Sincro"), PanelSBDatos);
  CBSincro->setObjectName(QStringLiteral("CBSincro"));
  connect(CBSincro, &QCheckBox::clicked, this, &TMainForm::CBSincroClick);
  PanelSBDatos->layout()->addWidget(CBSincro);
  OvcFontComboBox = new QFontComboBox(PanelSBDatos);
  OvcFontComboBox->setObjectName(QStringLiteral("OvcFontComboBox"));
  OvcFontComboBox->setToolTip(QStringLiteral("Fuentes"));
  OvcFontComboBox->setStatusTip(QStringLiteral("Seleccionar fuente"));
  OvcFontComboBox->setMaximumWidth(180);
  PanelSBDatos->layout()->addWidget(OvcFontComboBox);
  OvcComboSizeFontBox = new QComboBox(PanelSBDatos);
  OvcComboSizeFontBox->setObjectName(QStringLiteral("OvcComboSizeFontBox"));
  OvcComboSizeFontBox->setEditable(true);
  OvcComboSizeFontBox->setToolTip(QStringLiteral("Tamaño"));
  OvcComboSizeFontBox->setStatusTip(QStringLiteral("Seleccionar tamaño de fuente"));
  for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    OvcComboSizeFontBox->addItem(QString::number(t));
  PanelSBDatos->layout()->addWidget(OvcComboSizeFontBox);

  PanelSBGuardar = panel("PanelSBGuardar");
  boton(PanelSBGuardar, "SpeedButton3", "Salvar horario|Salvar horario", QStyle::SP_DialogSaveButton,
        &TMainForm::MSalvarDatosClick);
  boton(PanelSBGuardar, "SpeedButton5", "Solución nueva|Solución nueva", QStyle::SP_BrowserReload,
        &TMainForm::NuevaSolucClick);
  boton(PanelSBGuardar, "SpeedButton9", "Imprimir|Imprimir", QStyle::SP_ComputerIcon, &TMainForm::FilePrint);
  for (auto [nombre, hint, texto] : {std::tuple{"SBLayout1", "Ver Datos y Solución|Ver Datos y Solución", "D+S"},
                                     std::tuple{"SBLayout2", "Ver solo Datos|Ver solo Datos", "D"},
                                     std::tuple{"SBLayout3", "Ver solo Solución|Ver solo Solución", "S"}}) {
    QToolButton* b = boton(PanelSBGuardar, nombre, hint, QStyle::SP_TitleBarNormalButton, nullptr, texto);
    b->setEnabled(true);
    const QString n = QString::fromLatin1(nombre);
    connect(b, &QToolButton::clicked, this, [this, n] { LayoutClick(n); });
  }

  PanelSBSoluc = panel("PanelSBSoluc");
  const struct {
    const char* nombre;
    const char* hint;
    QStyle::StandardPixmap icono;
  } soluc[] = {
      {"SpeedButtonEditar", "Editar sesión|Editar", QStyle::SP_FileDialogInfoView},
      {"SpeedButtonCopiar", "Copiar sesión|Copiar", QStyle::SP_FileDialogContentsView},
      {"SpeedButtonQuitar", "Quitar sesión (cortar)|Quitar(cortar)|", QStyle::SP_DialogDiscardButton},
      {"SpeedButtonPoner", "Poner sesión(Pegar)|Poner(Pegar)", QStyle::SP_DialogApplyButton},
      {"SpeedButtonFijar", "Fijar sesión|Fijar sesión", QStyle::SP_DialogYesButton},
      {"SpeedButtonfijartodo", "Fijar todo|Fijar todo", QStyle::SP_DialogYesButton},
      {"SpeedButtonFijarhorario", "Fijar horario completo|Fijar horario completo", QStyle::SP_DialogYesButton},
      {"SpeedButtonMarcar", "Marcar sesión|Marcar", QStyle::SP_DialogNoButton},
      {"SpeedButtonMarcartodo", "Marcar todo|Marcar todo", QStyle::SP_DialogNoButton},
      {"SpeedButtonPermutar", "Permutar|Permutar", QStyle::SP_BrowserReload},
      {"SpeedButtonIntercambiar", "Intercambiar|Intercambiar", QStyle::SP_ArrowRight},
      {"SpeedButtonConfCelda", "Configurar celda|Configurar celda", QStyle::SP_FileDialogDetailedView},
      {"SpeedButtonCopiaClip", "Copiar|Copiar horarios en el prortapapeles de Windows",
       QStyle::SP_DialogSaveButton},
  };
  for (const auto& b : soluc)
    boton(PanelSBSoluc, b.nombre, b.hint, b.icono,
          std::strcmp(b.nombre, "SpeedButtonConfCelda") == 0      ? &TMainForm::SpeedButtonConfCeldaClick
          : std::strcmp(b.nombre, "SpeedButtonCopiaClip") == 0    ? &TMainForm::SpeedButtonCopiaClipClick
                                                                   : nullptr);

  MostrarPanelBarra(PanelSBDatos, false);
  MostrarPanelBarra(PanelSBGuardar, false);
  MostrarPanelBarra(PanelSBSoluc, false);
}

void TMainForm::MostrarPanelBarra(QWidget* panel, bool visible) {
  if (QAction* a = accionesPaneles_.value(panel)) a->setVisible(visible);
}

bool TMainForm::PanelBarraVisible(QWidget* panel) const {
  const QAction* a = accionesPaneles_.value(panel);
  return a && a->isVisible();
}

void TMainForm::CrearPaneles() {
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* l = new QHBoxLayout(panel1);
  l->setContentsMargins(0, 0, 0, 0);
  SplitVert = new QSplitter(Qt::Horizontal, panel1);
  SplitVert->setObjectName(QStringLiteral("SplitVert"));
  SplitHor = new QSplitter(Qt::Vertical, SplitVert);
  SplitHor->setObjectName(QStringLiteral("SplitHor"));
  PanelDat = PanelVacio(SplitHor, "PanelDat");
  PanelSol = PanelVacio(SplitHor, "PanelSol");
  SplitHor->addWidget(PanelDat);
  SplitHor->addWidget(PanelSol);
  SplitHor->setStretchFactor(0, 1);
  SplitHor->setStretchFactor(1, 0);
  SplitHor->setChildrenCollapsible(true);
  PanelInfo = PanelVacio(SplitVert, "PanelInfo");
  PanelInfo->setMinimumWidth(50);
  SplitVert->addWidget(SplitHor);
  SplitVert->addWidget(PanelInfo);
  SplitVert->setStretchFactor(0, 1);
  SplitVert->setStretchFactor(1, 0);
  SplitVert->setCollapsible(1, false);
  l->addWidget(SplitVert);
  setCentralWidget(panel1);

  connect(SplitHor, &QSplitter::splitterMoved, this, [this] {
    AltoPanelSol = AltoPanelSolActual();
    if (!database::HayErrores) AltoPanelSolGuardado = AltoPanelSol;
  });
  connect(SplitVert, &QSplitter::splitterMoved, this, [this] { AnchoPanelInfo = AnchoPanelInfoActual(); });
}

void TMainForm::CrearEstado() {
  QStatusBar* estado = statusBar();
  estado->setObjectName(QStringLiteral("StatusLine"));
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("PanelEstado%1").arg(i));
    panel->setMinimumWidth(i == 0 ? 240 : 120);
    panel->setFrameShape(QFrame::StyledPanel);
    estado->addWidget(panel, i == 0 ? 1 : 0);
    panelesEstado_.push_back(panel);
  }
  OvcMeter1 = new QProgressBar(this);
  OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
  OvcMeter1->setMaximumWidth(200);
  OvcMeter1->setVisible(false);
  estado->addPermanentWidget(OvcMeter1);
}

void TMainForm::InstalarMenuDatos(bool datos) {
  menuDatos_ = datos;
  for (QAction* a : accionesInicio_) a->setVisible(!datos);
  for (QAction* a : accionesDatos_) a->setVisible(datos);
}

int TMainForm::AltoPanelSolActual() const { return SplitHor->sizes().value(1); }
int TMainForm::AnchoPanelInfoActual() const { return SplitVert->sizes().value(1); }

void TMainForm::FijarAltoPanelSol(int alto) {
  // The data-entry frame answers its resize by setting the height again;
  // while the splitter moves, its sizes are half updated, and a nested set
  // from them would resize the frame once more, without end. The outer set
  // stands.
  if (fijandoAltoSol_) return;
  const QScopedValueRollback fijando(fijandoAltoSol_, true);
  const QList<int> t = SplitHor->sizes();
  int total = t.value(0) + t.value(1);
  if (total <= 0) total = std::max(alto + 1, height());
  alto = std::clamp(alto, 0, total);
  SplitHor->setSizes({total - alto, alto});
}

void TMainForm::FijarAnchoPanelInfo(int ancho) {
  const QList<int> t = SplitVert->sizes();
  int total = t.value(0) + t.value(1);
  if (total <= 0) total = std::max(ancho + 1, width());
  ancho = std::clamp(std::max(ancho, PanelInfo->minimumWidth()), 0, total);
  SplitVert->setSizes({total - ancho, ancho});
}

int TMainForm::AnchoPanelInfoPorDefecto() const {
  const QList<int> t = SplitVert->sizes();
  int total = t.value(0) + t.value(1);
  if (total <= 0) total = width();
  // The frame asks for the width that shows its forms whole (the teachers'
  // record beside its list is the widest), with the data panel's border
  // around it. A window without the frame keeps it 500 pixels, as before.
  const int borde = PanelDat->width() - PanelDat->contentsRect().width();
  const int datos = MarcoDatos ? MarcoDatos->sizeHint().width() + borde : 500;
  return std::max(total - datos, PanelInfo->minimumWidth());
}

void TMainForm::AplicarAnchoPanelInfo() {
  // A width of the window's own layout is worked out anew for the window as
  // it is: one kept from a wider screen would leave the frame too narrow.
  FijarAnchoPanelInfo(AnchoPanelInfo > 0 ? AnchoPanelInfo : AnchoPanelInfoPorDefecto());
  AjustarPanelAcopladoVisible();
}

// ---------------------------------------------------------------------------
// Wrappers of the shell's headless parts.

void TMainForm::CrearTablasTrabajo() {
  // A folder that cannot take the tables is said, not thrown through the
  // window's handlers.
  try {
    database::CrearTablasTrabajo();
  } catch (const std::exception&) {
    AvisarFallo(std::current_exception());
  }
}
void TMainForm::CrearTablaAsig() { database::CrearTablaAsig(); }
void TMainForm::VaciarErrores() { database::VaciarErrores(); }
int TMainForm::GuardarHorario(const char* ruta) { return shell::GuardarHorario(ruta); }

int TMainForm::LeerHorario(const char* ruta, const TColocarDocumento& colocar) {
  const int leido = shell::LeerHorario(ruta, nullptr, colocar);
  if (leido) {
    AjustarPaneles(width(), height());
    MostrarConfiguracion();
  }
  return leido;
}

int TMainForm::LeerHorarioActual(const char* ruta) { return shell::LeerHorarioActual(ruta); }

void TMainForm::LeerConfiguracion(int modo) {
  shell::LeerConfiguracion(modo);
  AjustarPaneles(width(), height());
  MostrarConfiguracion();
}

void TMainForm::MostrarConfiguracion() {
  CBSincro->setChecked(SincronizarVistas != 0);
  MReorganizarAutomat->setChecked(ReorganizacionAutomatica != 0);
}

void TMainForm::GuardarConfiguracion(int modo) { shell::GuardarConfiguracionAvisando(modo); }

QLabel* TMainForm::PanelEstado(int panel) const {
  return panel >= 0 && panel < panelesEstado_.size() ? panelesEstado_[panel] : nullptr;
}

// ---------------------------------------------------------------------------
// Activation, closing, hints, idle.

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
  activado_ = true;
  TraducirFormulario(this);
  CargarPalabrasEstandar();
  ActualizarTitulo();
}

bool TMainForm::event(QEvent* event) {
  // The long part of a hint goes to panel 0 of the status bar.
  if (event->type() == QEvent::StatusTip) {
    if (QLabel* p = PanelEstado(0)) p->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Without a document, or with nothing changed since it was opened or
  // saved, there is nothing to save: the window closes without asking.
  if (NombreActual.empty() || !CambiosSinGuardar()) {
    event->accept();
    return;
  }
  const int r = PreguntarSiNoCancelar(PreguntaArchivoModificado());
  // A failed save keeps the window open, as Cancel does.
  if (r < 0 || (r == 1 && SalvarDocumento() != 1))
    event->ignore();
  else
    event->accept();
}

void TMainForm::AplicacionInactiva() {
  if (RelojRespaldo) RelojRespaldo->Comprobar();
}

void TMainForm::FileExit() { close(); }

// ---------------------------------------------------------------------------
// Windows.

void TMainForm::AbrirMarcoDatos(int desdeTablas) {
  if (MarcoDatos) {
    AjustarVistaErrores();
    MarcoDatos->show();
    MarcoDatos->raise();
    return;
  }
  MostrarPanelBarra(PanelSBGuardar, true);
  MostrarPanelBarra(PanelSBDatos, true);
  MostrarPanelBarra(PanelSBSoluc, false);
  InstalarMenuDatos(true);
  const int errores = database::HayErrores;
  if (desdeTablas == 0) model::PrepararDatos();
  setProperty("Tag", desdeTablas);
  QWidget* marco = Fabricas.MarcoDatos ? Fabricas.MarcoDatos(*this, desdeTablas) : nullptr;
  if (!marco) marco = PanelVacio(PanelDat, "MarcoDatos");
  TraducirFormulario(marco);
  Acoplar(PanelDat, marco);
  MarcoDatos = marco;
  database::HayErrores = errores;
  AjustarVistaErrores();
  marco->show();
  marco->setFocus();
}

void TMainForm::AbrirMarcoSoluc() {
  if (!MarcoDatos) AbrirMarcoDatos(0);
  for (QAction* a : entradasSoluc_) a->setEnabled(true);
  int i = 0;
  while (i < NumMarcosSoluc && MarcosSolucEnUso[i]) ++i;
  if (i == NumMarcosSoluc) return;
  QWidget* vista = Fabricas.MarcoSoluc ? Fabricas.MarcoSoluc(*this, i) : nullptr;
  if (!vista) vista = PanelVacio(nullptr, "MarcoSoluc");
  if (i == 0) {
    Acoplar(PanelSol, vista);
  } else {
    vista->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    vista->resize(640, 420);
  }
  TraducirFormulario(vista);
  vista->setProperty("Tag", i);
  MarcosSolucEnUso[i] = 1;
  ListaMarcoSoluc[i] = vista;
  MarcoSoluc = vista;
  // The view's own close handler frees its slot.
  connect(vista, &QObject::destroyed, this, [this, i, vista] {
    if (ListaMarcoSoluc[i] == vista) {
      ListaMarcoSoluc[i] = nullptr;
      MarcosSolucEnUso[i] = 0;
    }
    if (MarcoSoluc == vista) MarcoSoluc = nullptr;
  });
  vista->show();
}

void TMainForm::CerrarMarcosSoluc() {
  for (int i = 0; i < NumMarcosSoluc; ++i)
    if (MarcosSolucEnUso[i] && ListaMarcoSoluc[i]) {
      QWidget* v = ListaMarcoSoluc[i];
      delete v;
      ListaMarcoSoluc[i] = nullptr;
      MarcosSolucEnUso[i] = 0;
    }
  MarcoSoluc = nullptr;
}

void TMainForm::CerrarVentanas() {
  Cerrar(FormPref);
  Cerrar(FormInfoSesion);
  Cerrar(FormColorNomAsg);
  Cerrar(FormDistriConex);
  Cerrar(MarcoDatos);
  CerrarMarcosSoluc();
}

void TMainForm::AjustarVistaErrores() {
  if (!MarcoDatos) return;
  for (int i = 1; i < NumMarcosSoluc; ++i)
    if (MarcosSolucEnUso[i]) return;
  if (database::HayErrores) {
    AltoPanelSol = 0;
    FijarAltoPanelSol(0);
  } else {
    AltoPanelSol = AltoPanelSolGuardado;
    FijarAltoPanelSol(AltoPanelSol);
  }
}

void TMainForm::LayoutClick(const QString& boton) {
  const int alto = height() - PanelSBAbrir->height();
  int h = -1;
  if (boton == QLatin1String("SBLayout1")) h = static_cast<int>(alto * 0.5);
  if (boton == QLatin1String("SBLayout2")) h = 0;
  if (boton == QLatin1String("SBLayout3") && !database::HayErrores) h = alto - 80;
  if (h < 0) return;
  AltoPanelSol = AltoPanelSolGuardado = h;
  FijarAltoPanelSol(h);
}

void TMainForm::CBSincroClick() {
  SincronizarVistas = CBSincro->isChecked() ? 1 : 0;
  SincronizarMarcos();
}

void TMainForm::SincronizarMarcos() {
  if (!CBSincro->isChecked() || !MarcoDatos || !MarcoSoluc || database::HayErrores) return;
  if (Fabricas.SincronizarVista) Fabricas.SincronizarVista(*this);
}

void TMainForm::MMarcoDatosClick() {
  AnchoPanelInfo = 0;
  AplicarAnchoPanelInfo();
  AltoPanelSol = AltoPanelSolGuardado = 0;
  FijarAltoPanelSol(0);
}

void TMainForm::ActualizarTitulo() {
  // The file a save writes: the document's path without its ".DAT", and
  // whole when it is another file; a state ("Recuperar" opened x.V01) says
  // that it is one, so that it is never taken for a document x.V01.DAT;
  // an autosave copy opened says that it is a copy not yet saved under a
  // name of the user's. Linux paths keep their case.
  std::string texto;
  QString estado;
  if (!ArchivoActual.empty()) {
    FijarArchivoActual(ArchivoActual);
    const std::string carpeta = platform::folderOf(ArchivoActual);
    const std::string nombre = platform::stemOf(platform::fileNameOf(ArchivoActual), ".DAT");
    texto = carpeta.empty() ? nombre : platform::joinPath(carpeta, nombre);
    if (const int n = NumeroDeEstado(platform::fileNameOf(ArchivoActual))) {
      char numero[8];
      std::snprintf(numero, sizeof numero, "%02d", n);
      const char* defecto = " (estado %s)";
      estado = platform::fromCp1252(FormatearTexto(TraducirTexto("STituloEstado", defecto), defecto, {numero}));
    } else if (EsCopiaDelPrograma(ArchivoActual)) {
      estado = platform::fromCp1252(TraducirTexto(
          "STituloCopia", " (copia de seguridad: aún no se ha guardado con un nombre suyo)"));
    }
  }
  setWindowTitle(QStringLiteral("Tesaluma  ") + QString::fromStdString(texto) + estado);
}

void TMainForm::ActualizarHistoria() {
  const std::vector<std::string> entradas = EntradasHistoria();
  for (int i = 0; i < historiaInicio_.size(); ++i) {
    const bool hay = i < static_cast<int>(entradas.size());
    for (QAction* a : {historiaInicio_[i], historiaDatos_[i]}) {
      a->setText(hay ? QString::fromStdString(entradas[i]) : QString::number(i + 1));
      a->setVisible(hay);
    }
  }
  // An empty "Historia" opens nothing: it is shown disabled.
  for (const QList<QAction*>* lista : {&historiaInicio_, &historiaDatos_})
    if (auto* menu = lista->isEmpty() ? nullptr : qobject_cast<QMenu*>(lista->front()->parent()))
      menu->menuAction()->setEnabled(!entradas.empty());
}

void TMainForm::MReorganizarAutomatClick() { ReorganizacionAutomatica = MReorganizarAutomat->isChecked() ? 1 : 0; }

// ---------------------------------------------------------------------------
// Document commands.

bool TMainForm::PreguntarGuardar(bool conCancelar) {
  const std::string pregunta = PreguntaArchivoModificado();
  const int r = conCancelar ? PreguntarSiNoCancelar(pregunta) : (PreguntarSiNo(pregunta) ? 1 : 0);
  if (r < 0) return false;
  // A save that fails ends the command as Cancel does: going on would lose
  // the changes the user asked to keep.
  if (r == 1) return SalvarDocumento() == 1;
  return true;
}

void TMainForm::FileNew() {
  if (CambiosSinGuardar() && !PreguntarGuardar(true)) return;
  std::strncpy(CabeceraActual, MarcaFormato, LongCabeceraActual - 1);
  // A document of this version, whatever file was open: its sessions are
  // judged by this format, as its header says.
  VersionHorario = MarcaFormato[8];
  ValidacionActiva = 0;
  CerrarVentanas();
  ValidacionActiva = 1;
  CrearTablasTrabajo();
  UltimoDirectorio = LeerCarpetaDatos();
  FijarArchivoActual(platform::joinPath(UltimoDirectorio, "anonimo.dat"));
  database::HayErrores = 0;
  model::VaciarDocumento(1);
  // The new document holds nothing: what the steps kept for the one before
  // goes back.
  model::AjustarMemoriaAlDocumento();
  model::NumDias = 5;
  model::NumHoras = 6;
  for (int& c : model::Cortes) c = 0;
  model::MaxHorasDia = 5;
  model::MinHorasDia = 2;
  model::MediasHoras = 0;
  VistaPrGrAs = 0;
  model::ProfIndeterminado = 0;
  model::AulaIndeterminada = 0;
  model::AulasAlternativas = 0;
  model::ConexFlexibles = 0;
  MacrosPreferencias = 0;
  NoNuevosNombres = 0;
  model::DosMarcos = 0;
  model::CalcularTramos();
  SincronizarVistas = 1;
  ReorganizacionAutomatica = 1;
  MostrarConfiguracion();
  {
    std::string carpeta = platform::currentFolder();
    if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
    UltimoDirectorio = carpeta;
  }
  std::strcpy(TextoHorario, "HORARIO");
  std::strcpy(TextoProfesor, "PROFESOR");
  std::strcpy(TextoGrupo, "GRUPO");
  std::strcpy(TextoAula, "AULA");
  const char* const dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) std::strcpy(NombresDias[d], dias[d]);
  FijarFranjasPorDefecto();
  FijarCodigosCeldaPorDefecto();
  // The views of the document before show the new one's hours.
  CubrirFormaDocumento();
  model::HaySolucion = 0;
  if (Fabricas.ParametrosGenerales)
    while (Fabricas.ParametrosGenerales(*this) == 3) {
    }
  HorarioCargado = 1;
  model::PrepararDatosActivo = 1;
  model::HaySolucion = 0;
  SesionesActualizadas = 0;
  // A new document has nothing to save until something is typed into it.
  DocumentoSinCambios();
  MostrarInformacion(TextoDeMensaje(
      "SHabilDatos", "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'"));
  AbrirMarcoDatos(0);
  AbrirMarcoSoluc();
  ActualizarTitulo();
  // The window's own layout: the frame gets the width it asks for.
  AnchoPanelInfo = 0;
  AplicarAnchoPanelInfo();
  AltoPanelSol = AltoPanelSolGuardado = (height() - PanelSBAbrir->height()) / 2;
  FijarAltoPanelSol(AltoPanelSol);
}

bool TMainForm::ExtensionDat(const std::string& ruta) {
  const std::string nombre = platform::fileNameOf(ruta);
  const auto punto = nombre.rfind('.');
  if (punto != std::string::npos && platform::sameNameNoCase(nombre.substr(punto), ".DAT")) return true;
  MostrarAtencion(TextoDeMensaje("SExtension", "La extensión debe ser ") + " 'DAT'");
  return false;
}

void TMainForm::AbrirDocumentoLeido() {
  AbrirMarcoDatos(0);
  if (VersionHorario > 'G') AbrirMarcoSoluc();
  if (VersionHorario < 'H') MAbrirSolClick();
  if (!model::HaySolucion) NuevaSolucClick();
  // The panel sizes the document's settings gave, the side panel shown
  // whole all the same.
  AplicarAnchoPanelInfo();
  if (!database::HayErrores) FijarAltoPanelSol(AltoPanelSol);
  ActualizarTitulo();
  if (MarcoDatos) MarcoDatos->setFocus();
}

// Closes the document's windows, re-creates the working tables and reads
// ruta (put in its place by colocar once accepted, when given). A refused
// file leaves the model as it was: its windows open again.
bool TMainForm::LeerDocumentoElegido(const std::string& ruta, const TColocarDocumento& colocar) {
  const bool habiaDocumento = HorarioCargado && MarcoDatos;
  const bool habiaSolucion = MarcosSolucEnUso[0] != 0;
  ValidacionActiva = 0;
  CerrarVentanas();
  ValidacionActiva = 1;
  CrearTablasTrabajo();
  if (LeerHorario(ruta.c_str(), colocar) == 1) {
    HorarioCargado = 1;
    // An autosave copy opened to get its work back is this run's from now
    // on, and a document never saved under a name of the user's: it has
    // changes to save until it is, and is saved through "Salvar horario
    // como".
    if (EsCopiaDelPrograma(ruta)) {
      CopiaAbierta(ruta);
      DocumentoNuevoSinGuardar();
    }
    return true;
  }
  if (habiaDocumento) {
    AbrirMarcoDatos(0);
    if (habiaSolucion) AbrirMarcoSoluc();
  }
  return false;
}

void TMainForm::FileOpen() {
  if (CambiosSinGuardar() && !PreguntarGuardar(true)) return;
  // The file is asked for first: a cancelled dialog or a refused file
  // leaves the open document, its name and its windows as they were.
  const std::string carpeta = LeerCarpetaDatos();
  platform::FileDialogRequest pedido;
  pedido.folder = carpeta;
  pedido.filter = TraducirTexto("SArchiDatos", "Archivos de datos de Vantel") + "|*.dat";
  pedido.defaultExtension = "dat";
  const std::optional<std::string> elegido = platform::ui().fileDialog(pedido);
  if (!elegido || elegido->empty()) return;
  if (!ExtensionDat(*elegido)) return;
  // The working tables that cannot be written while it opens are said once.
  UnAvisoPorOrden unAviso;
  if (!LeerDocumentoElegido(*elegido)) return;
  UltimoDirectorio = platform::folderOf(*elegido);
  GuardarCarpetaDatos(UltimoDirectorio);
  AbrirDocumentoLeido();
}

void TMainForm::MHistClick(const QString& caption) {
  if (CambiosSinGuardar() && !PreguntarGuardar(true)) return;
  std::string ruta = caption.toStdString();
  if (!ruta.empty() && ruta[0] == '&') ruta.erase(0, 1);
  if (!ExtensionDat(ruta)) return;
  if (!platform::fileExists(ruta)) {
    // A file that is gone leaves the list; the open document stays.
    QuitarDeHistoria(ruta);
    MostrarAtencion(TextoDeMensaje("SImposibleAbrir", "Imposible abrir archivo.") + "\n" +
                    platform::utf8ToCp1252(ruta));
    return;
  }
  UnAvisoPorOrden unAviso;
  if (!LeerDocumentoElegido(ruta)) return;
  AbrirDocumentoLeido();
}

void TMainForm::MSalvarDatosClick() { SalvarDocumento(); }

int TMainForm::SalvarDocumento() {
  // A document without a name of the user's (a new one, a merge, an
  // autosave copy opened) gets one first.
  if (platform::sameNameNoCase(NombreActual, "ANONIMO") || EsCopiaDelPrograma(ArchivoActual))
    return GuardarHorarioComo();
  return shell::GuardarHorario(nullptr);
}

void TMainForm::MSalvarDatosComoClick() { GuardarHorarioComo(); }

int TMainForm::GuardarHorarioComo() {
  platform::FileDialogRequest pedido;
  pedido.save = true;
  pedido.folder = UltimoDirectorio;
  pedido.filter = FormatearTexto(TraducirTexto("SArchiDatos", "Archivos de datos de Vantel ") + " (%s.dat)|*.dat",
                                 "Archivos de datos de Vantel  (%s.dat)|*.dat",
                                 {platform::utf8ToCp1252(NombreActual)});
  pedido.fileName = ArchivoActual;
  pedido.defaultExtension = "dat";
  // The save writes the document and its settings file: the question
  // before replacing is asked here, about either.
  pedido.askBeforeReplacing = false;
  // The file written is the one the name typed names, with its settings
  // file beside it: a dot inside the name is kept and ".DAT" added
  // ("curso.2024-25" never writes over curso.DAT), and an existing old.dat
  // picked is written as old.dat, its old.cfg beside it
  // (ArchivoAGuardarComo). No: the dialog again.
  std::string destino;
  for (;;) {
    const std::optional<std::string> elegido = platform::ui().fileDialog(pedido);
    if (!elegido || elegido->empty()) return 0;
    destino = ArchivoAGuardarComo(*elegido);
    if (PreguntarReemplazo(destino)) break;
    pedido.fileName = *elegido;
  }
  // The previous document's legacy comments file stays where it is: it is
  // still that document's. The document takes the new name only once it is
  // written there: after a failed save it keeps its name and folder, so the
  // next "Salvar horario" goes where the document is, not where it failed.
  const std::string anterior = ArchivoActual;
  const std::string carpetaAnterior = UltimoDirectorio;
  const bool eraCopia = EsCopiaDelPrograma(anterior);
  FijarArchivoActual(destino);
  UltimoDirectorio = platform::folderOf(ArchivoActual);
  if (shell::GuardarHorario(nullptr) != 1) {
    FijarArchivoActual(anterior);
    UltimoDirectorio = carpetaAnterior;
    return 0;
  }
  // An autosave copy opened and now saved under the user's name: its work
  // is in the user's file, and the copy is kept no longer.
  if (eraCopia && !platform::sameFile(anterior, destino)) CopiaGuardada(anterior);
  GuardarCarpetaDatos(UltimoDirectorio);
  ActualizarTitulo();
  return 1;
}

void TMainForm::NuevaSolucClick() {
  if (CambiosSinGuardar() && !PreguntarGuardar(true)) return;
  if (!PreguntarSiNo(TextoDeMensaje("SSolucEliminada", "La solución actual será eliminada. ¿Continuar?"))) return;
  ValidacionActiva = 0;
  CerrarMarcosSoluc();
  ValidacionActiva = 1;
  model::VaciarSolucion(1);
  model::HacerComprobaciones = 0;
  if (model::OrganizarLineas() != 1) {
    AbrirMarcoDatos(0);
    return;
  }
  if (model::CrearSesiones() == 1) {
    model::HacerComprobaciones = 1;
    model::HaySolucion = 1;
    model::PrepararDatosActivo = 1;
    SesionesActualizadas = 0;
    // The new solution is unsaved while the file holds another one: the
    // question about saving compares them.
    ActualizarTitulo();
    AbrirMarcoSoluc();
  }
}

void TMainForm::MAbrirSolClick() {
  ValidacionActiva = 0;
  CerrarMarcosSoluc();
  ValidacionActiva = 1;
  platform::FileDialogRequest pedido;
  pedido.folder = UltimoDirectorio;
  pedido.filter = FormatearTexto(
      TraducirTexto("SArchiSoluc", "Archivos de soluciones de Vantel") + " (%s.R?\?)|%s.R?\?",
      "Archivos de soluciones de Vantel (%s.R?\?)|%s.R?\?",
      {platform::utf8ToCp1252(NombreActual), platform::utf8ToCp1252(NombreActual)});
  const std::optional<std::string> elegido = platform::ui().fileDialog(pedido);
  if (!elegido || elegido->empty()) return;
  const std::string nombre = platform::fileNameOf(*elegido);
  const auto punto = nombre.rfind('.');
  const std::string base = punto == std::string::npos ? nombre : nombre.substr(0, punto);
  if (!platform::sameNameNoCase(base, NombreActual)) {
    MostrarAtencion(TextoDeMensaje("SIgualNombre",
                                   "El nombre del fichero 'solución', debe ser el mismo que el del fichero 'datos'."));
  } else if (punto == std::string::npos || punto + 1 >= nombre.size() ||
             (nombre[punto + 1] != 'R' && nombre[punto + 1] != 'r')) {
    MostrarAtencion(TextoDeMensaje("SPriLetraR", "La primera letra de la extensión debe ser 'R'"));
  } else if (Fabricas.LeerSolucionAntigua && Fabricas.LeerSolucionAntigua(elegido->c_str()) == 1) {
    SolucionSinCambios();
    AbrirMarcoSoluc();
  }
}

// ---------------------------------------------------------------------------
// Autosave, saved states, about box.

void TMainForm::MCopiaSeguridadClick() {
  TFormRespaldo dialogo(this);
  TraducirFormulario(&dialogo);
  dialogo.Ejecutar();
}

void TMainForm::MSalvarestadoactualClick() { SalvarEstadoActual(); }

void TMainForm::MRecuperarEstadosAnterioresClick() {
  TFormEstados dialogo(this);
  TraducirFormulario(&dialogo);
  dialogo.Ejecutar();
}

bool TMainForm::RecuperarEstado(int n) {
  if (CambiosSinGuardar() && !PreguntarGuardar(true)) return false;
  const std::string ruta = RutaEstado(n);
  ValidacionActiva = 0;
  CerrarVentanas();
  ValidacionActiva = 1;
  CrearTablasTrabajo();
  if (!platform::fileExists(ruta)) return false;
  if (LeerHorario(ruta.c_str()) != 1) return false;
  HorarioCargado = 1;
  AbrirMarcoDatos(0);
  AbrirMarcoSoluc();
  ActualizarTitulo();
  if (MarcoDatos) MarcoDatos->setFocus();
  return true;
}

void TMainForm::MAbrirhorariodesdelanubeClick() { interchange::AbrirHorarioDesdeNube(this); }
void TMainForm::MSalvarhorarioenlanubeClick() { interchange::SalvarHorarioEnNube(this); }
void TMainForm::MExportaraZelmoControlClick() { interchange::ExportarZelmoControl(this); }

void TMainForm::MHorarioAsignatClick() { printing::MostrarHorarioAsignatura(this); }
void TMainForm::MConfigurarplantillas0Click() { editors::ConfigurarPlantillas(this); }
void TMainForm::MAsistenteCombinarHorariosClick() { interchange::CombinarHorarios(*this); }
void TMainForm::MImportardatosClick() { interchange::ImportarHorarios(*this); }
void TMainForm::MExportarClick() { interchange::ExportarHorario(*this); }
void TMainForm::MAsistenteEntrarDatos1Click() { interchange::AsistenteEntrarDatos(*this, true); }
void TMainForm::MAsistenteEntrarDatos2Click() { interchange::AsistenteEntrarDatos(*this, false); }

void TMainForm::FilePrint() { printing::ImprimirVistaActual(); }

void TMainForm::SpeedButtonConfCeldaClick() {
  // Whatever the designer answers, the grids take the general font again.
  // It writes no file: the layout its OK stores is a change of the
  // document's settings like any other, kept by the autosave's copy and
  // written by the next save.
  printing::ConfigurarCeldaVistaActual();
  AplicarFuente();
}

void TMainForm::SpeedButtonCopiaClipClick() {
  if (MarcoSoluc && Fabricas.CopiarPortapapeles) Fabricas.CopiarPortapapeles(MarcoSoluc);
}

void TMainForm::HelpAbout() {
  TFormAcercade dialogo(this);
  TraducirFormulario(&dialogo);
  dialogo.Ejecutar();
}

// ---------------------------------------------------------------------------

TMainForm* IniciarAplicacion(bool instalarUi) {
  if (!database::DataMod) new database::TDataMod(qApp);
  auto* ventana = new TMainForm(nullptr, instalarUi);
  if (!ventana->ModeloCreado()) {
    shell::MemoriaInsuficiente("CrearTablas");
    delete ventana;
    return nullptr;
  }
  // The data-entry frame exists from the start, hidden, and fills the
  // working tables from the still empty model.
  std::exception_ptr fallo = ventana->FalloArranque();
  if (!fallo && Fabricas.MarcoDatos) {
    try {
      if (QWidget* marco = Fabricas.MarcoDatos(*ventana, 0)) {
        // Hidden with the side panel its first tab showed while it filled.
        marco->hide();
        OcultarPanelesLaterales();
        Acoplar(ventana->PanelDat, marco);
        MarcoDatos = marco;
      }
    } catch (...) {
      fallo = std::current_exception();
    }
  }
  // Without its working tables the program cannot work: one message that
  // names the start folder, why and what to do, then the start ends.
  if (fallo) {
    MostrarAtencion(TextoCarpetaInicio(platform::startFolder(), fallo));
    delete ventana;
    return nullptr;
  }
  // The work a run that did not end normally left where the help does not
  // say: told once.
  AvisarCopiasConservadas();
  return ventana;
}

void TerminarAplicacion(TMainForm* ventana) {
  delete ventana;
  delete database::DataMod;
}

}  // namespace shell
