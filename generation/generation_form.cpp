// The generation dialog: its controls, creation and closing, buttons and
// timer.
#include "generation/generation_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "database/core/data_module_core.h"
#include "generation/core/weight_sets.h"
#include "generation/elapsed_clock.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_entry.h"
#include "generation/progress_squares.h"
#include "generation/weight_sets_form.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/db_controls.h"
#include "platform/db_navigator.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/failure_texts.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"

namespace generation {

// Empty by default, so SegundosTotal, SegundosSesion and FormCreate fall back to AhoraReal.
std::function<double()> TFormGenerar::Reloj;
// Twenty milliseconds between yields to the event loop during a search, measured on the same
// clock.
double TFormGenerar::IntervaloCesion = 0.020;

namespace {

// Seconds since the steady clock's epoch; only differences between two readings are meaningful.
double AhoraReal() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The object name is set because the dialog's labels are found by that name.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto = "") {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

// A value label: framed, right-aligned figures.
QLabel* Valor(QWidget* padre, const char* nombre, int ancho = 70) {
  // Frame, sunken shadow and minimum width come on top of the plain label that Etiqueta builds.
  QLabel* l = Etiqueta(padre, nombre);
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(ancho);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // Not auto-default, so Enter in a spin box does not press Generar or Salir.
  b->setAutoDefault(false);
  b->setMinimumWidth(100);
  return b;
}

QSpinBox* EdicionDosCifras(QWidget* padre, const char* nombre) {
  auto* e = new QSpinBox(padre);
  e->setObjectName(QString::fromLatin1(nombre));
  // -9..99 keeps the value at most two characters wide, sign included.
  e->setRange(-9, 99);  // two characters
  e->setMaximumWidth(60);
  return e;
}

}  // namespace

// The controls are built before the dialog registers itself in shell::FormGenerar and runs
// FormCreate, which reads those controls and resets the run globals.
TFormGenerar::TFormGenerar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormGenerar"));
  setWindowTitle(QStringLiteral("Generar"));
  platform::setHelpContext(this, 10047);
  CrearControles();
  shell::FormGenerar = this;
  FormCreate();
}

TFormGenerar::~TFormGenerar() {
  // FormClose runs only once: done() may already have run it, and the cerrando_ flag records that.
  if (!cerrando_) FormClose();
  // This puts back the view and search control that FormCreate replaced, so the engine stops
  // calling into a destroyed dialog.
  InstalarVista(vistaPrevia_);
  InstalarControl(controlPrevio_);
  // The global is cleared only if it still points at this dialog, so a newer dialog's registration
  // is left alone.
  if (shell::FormGenerar == this) shell::FormGenerar = nullptr;
}

void TFormGenerar::CrearControles() {
  auto* raiz = new QVBoxLayout(this);
  auto* cuerpo = new QHBoxLayout;
  raiz->addLayout(cuerpo);

  // Left: the conditions and advanced generation.
  auto* izquierda = new QVBoxLayout;
  cuerpo->addLayout(izquierda);
  TreeCondiciones = new QTreeWidget(this);
  TreeCondiciones->setObjectName(QStringLiteral("TreeCondiciones"));
  TreeCondiciones->setHeaderHidden(true);
  TreeCondiciones->setMinimumWidth(290);
  TreeCondiciones->setIconSize(QSize(16, 16));
  izquierda->addWidget(TreeCondiciones);
  CBGenAvanzada = new QCheckBox(QStringLiteral("Generación avanzada"), this);
  CBGenAvanzada->setObjectName(QStringLiteral("CBGenAvanzada"));
  CBGenAvanzada->setChecked(true);  // as the form defines it
  izquierda->addWidget(CBGenAvanzada);
  wwDBNavigatorConfGen = new platform::DbNavigator(this);
  wwDBNavigatorConfGen->setObjectName(QStringLiteral("wwDBNavigatorConfGen"));
  // First, prior, next and last only.
  using N = platform::DbNavigator;
  // The navigator steps only through the weight sets; it cannot page, insert or delete.
  for (N::Button b : {N::PriorPage, N::NextPage, N::Insert, N::Delete}) wwDBNavigatorConfGen->setButtonVisible(b, false);
  izquierda->addWidget(wwDBNavigatorConfGen);
  // The description of the set of weights, whole: wrapped on as many
  // lines as it takes (five hold the longest), its weights at its end.
  wwDBEditConfGen = new platform::DbMemo(this);
  wwDBEditConfGen->setObjectName(QStringLiteral("wwDBEditConfGen"));
  wwDBEditConfGen->setReadOnly(true);
  wwDBEditConfGen->setFocusPolicy(Qt::NoFocus);
  wwDBEditConfGen->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // For example, a line spacing of 16 and a frame width of 1 give 16*5 + 2*(1+4) = 90 pixels.
  wwDBEditConfGen->setFixedHeight(wwDBEditConfGen->fontMetrics().lineSpacing() * 5 +
                                  2 * (wwDBEditConfGen->frameWidth() + 4));
  izquierda->addWidget(wwDBEditConfGen);
  BConfGenAv = Boton(this, "BConfGenAv", "Modificar &configuraciones");
  izquierda->addWidget(BConfGenAv);
  auto* combinaciones = new QHBoxLayout;
  LCombEncontradas = Etiqueta(this, "LCombEncontradas", "Combinaciones encontradas:");
  labCombEncontradas = Valor(this, "labCombEncontradas");
  combinaciones->addWidget(LCombEncontradas);
  combinaciones->addWidget(labCombEncontradas);
  combinaciones->addStretch(1);
  izquierda->addLayout(combinaciones);
  izquierda->addStretch(1);

  // Right: power, times, figures, clocks and squares.
  auto* derecha = new QVBoxLayout;
  cuerpo->addLayout(derecha, 1);
  auto* ajustes = new QGridLayout;
  derecha->addLayout(ajustes);
  ajustes->addWidget(Etiqueta(this, "LPotencia", "Potencia:"), 0, 0);
  TrackBarPotencia = new QSlider(Qt::Horizontal, this);
  TrackBarPotencia->setObjectName(QStringLiteral("TrackBarPotencia"));
  // Power steps from 1 to 6; FormCreate clamps the stored Potencia into this range.
  TrackBarPotencia->setRange(1, 6);
  TrackBarPotencia->setSingleStep(1);
  TrackBarPotencia->setPageStep(1);
  TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
  TrackBarPotencia->setTickInterval(1);
  // The slider is as wide as its scale, so that the figures fall under its steps.
  QLabel* escala = Etiqueta(this, "LEscalaPotencia", "  1        2        3       4        5        6 ");
  // The slider's width is taken from the scale label's text, so changing the spaces in that text
  // moves the slider's steps against the figures.
  TrackBarPotencia->setFixedWidth(escala->sizeHint().width());
  ajustes->addWidget(TrackBarPotencia, 0, 1, 1, 2, Qt::AlignLeft);
  ajustes->addWidget(escala, 1, 1, 1, 2, Qt::AlignLeft);
  ajustes->addWidget(Etiqueta(this, "LTiempoLimite", "Tiempo máximo por sesión (en minutos):"), 2, 0);
  EdTiempoMaxSesion = EdicionDosCifras(this, "EdTiempoMaxSesion");
  ajustes->addWidget(EdTiempoMaxSesion, 2, 1);
  ajustes->addWidget(Etiqueta(this, "LSinLimite", "( 0 - Sin límite de tiempo)"), 2, 2);
  ajustes->addWidget(Etiqueta(this, "LTiempoParada", "Tiempo de parada (en segundos):"), 3, 0);
  EdTiempoParada = EdicionDosCifras(this, "EdTiempoParada");
  ajustes->addWidget(EdTiempoParada, 3, 1);
  ajustes->setColumnStretch(2, 1);

  // The figures of the run.
  auto* cifras = new QGridLayout;
  derecha->addLayout(cifras);
  cifras->addWidget(Etiqueta(this, "LMemoriaOcupada", "Memoria ocupada:"), 0, 0);
  QLabel* memoria = Valor(this, "labMemDisp", 90);
  cifras->addWidget(memoria, 0, 1);
  cifras->addWidget(Etiqueta(this, "LSesiones", "SESIONES:"), 1, 0);
  cifras->addWidget(Etiqueta(this, "LTotal", "Total:"), 1, 1, Qt::AlignRight);
  QLabel* total = Valor(this, "labTotSes");
  cifras->addWidget(total, 1, 2);
  cifras->addWidget(Etiqueta(this, "LActual", "Actual:"), 1, 3, Qt::AlignRight);
  QLabel* actual = Valor(this, "labActSes");
  cifras->addWidget(actual, 1, 4);
  cifras->addWidget(Etiqueta(this, "LSinColocar", "Sin colocar:"), 1, 5, Qt::AlignRight);
  QLabel* sinColocar = Valor(this, "labSinColSes");
  cifras->addWidget(sinColocar, 1, 6);
  cifras->setColumnStretch(7, 1);

  // The levels of the try being searched: power, then S or N per condition.
  auto* niveles = new QHBoxLayout;
  derecha->addLayout(niveles);
  const char* const nombresNivel[] = {"labPot", "labPond", "labAlter", "labContig", "labPrefer", "labProhib"};
  const char* const titulosNivel[][2] = {{"LNivPot", "Pot."},     {"LNivPond", "Pond."},
                                         {"LNivAlter", "Alter."}, {"LNivContig", "Contig."},
                                         {"LNivPrefer", "Pref."}, {"LNivProhib", "Prohib."}};
  // The six level labels are collected here so they can take slots 6 to 11 of etiquetas_.
  std::array<QLabel*, 6> nivel{};
  for (int i = 0; i < 6; ++i) {
    niveles->addWidget(Etiqueta(this, titulosNivel[i][0], titulosNivel[i][1]));
    nivel[i] = Valor(this, nombresNivel[i], 22);
    nivel[i]->setAlignment(Qt::AlignCenter);
    niveles->addWidget(nivel[i]);
  }
  niveles->addStretch(1);

  // Clocks and squares.
  auto* progreso = new QHBoxLayout;
  derecha->addLayout(progreso);
  OvcClockTotal = new TRelojTranscurrido(QStringLiteral("OvcClockTotal"), this);
  OvcClockSesion = new TRelojTranscurrido(QStringLiteral("OvcClockSesion"), this);
  progreso->addWidget(OvcClockTotal);
  progreso->addWidget(OvcClockSesion);
  DGCuadritos = new TCuadritos(this);
  progreso->addWidget(DGCuadritos, 0, Qt::AlignTop);
  progreso->addStretch(1);

  labTextoGen = Etiqueta(this, "labTextoGen");
  labTextoGen->setAlignment(Qt::AlignCenter);
  labTextoGen->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  labTextoGen->setMinimumHeight(QFontMetrics(labTextoGen->font()).height() * 5 + 8);
  labTextoGen->setFrameShape(QFrame::StyledPanel);
  labTextoGen->setTextFormat(Qt::PlainText);
  derecha->addWidget(labTextoGen);
  derecha->addStretch(1);

  // Buttons.
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  botones->addStretch(1);
  BGenerar = Boton(this, "BGenerar", "&Generar");
  BParar = Boton(this, "BParar", "&Parar");
  BSigSes = Boton(this, "BSigSes", "S&altar Sesión");
  BSalir = Boton(this, "BSalir", "&Salir");
  for (QPushButton* b : {BGenerar, BParar, BSigSes, BSalir}) botones->addWidget(b);

  // The order must match the TEtiqueta indices and the fixed indices 6 to 11 used by
  // MostrarNiveles; for example, memory lands in slot 5 and power in slot 6.
  etiquetas_ = {total, actual, labCombEncontradas, sinColocar, labTextoGen, memoria,
                nivel[0], nivel[1], nivel[2], nivel[3], nivel[4], nivel[5]};

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The timer ticks once a second; that drives the clocks, the time limit and the resume after a
  // failure.
  Timer1->setInterval(1000);

  connect(BGenerar, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
  // Parar and Saltar Sesión act as they are pressed: a ring that fails
  // between the press and the release swaps them for Generar and Salir, and
  // the release would find no button to click (the stop would be lost and
  // the automatic resume would start the run again).
  connect(BParar, &QPushButton::pressed, this, &TFormGenerar::BPararClick);
  connect(BSigSes, &QPushButton::pressed, this, &TFormGenerar::BSigSesClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);
  connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
  connect(CBGenAvanzada, &QCheckBox::toggled, this, &TFormGenerar::CBGenAvanzadaClick);
  connect(Timer1, &QTimer::timeout, this, &TFormGenerar::Timer1Timer);
  // Only child items (the options) go to the toggle handler; changes to the condition nodes
  // themselves are ignored here.
  connect(TreeCondiciones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (item->parent()) TreeCondicionesToggleCheckbox(item);
  });
  // This only records that the user opened a branch of the tree.
  connect(TreeCondiciones, &QTreeWidget::itemExpanded, this, [this] { arbolDesplegado_ = true; });
}

double TFormGenerar::SegundosTotal() const { return (Reloj ? Reloj() : AhoraReal()) - inicioTotal_; }

// While the session clock is stopped, the frozen value is returned, so the display and the time
// limit stand still.
double TFormGenerar::SegundosSesion() const {
  if (sesionDetenida_ >= 0) return sesionDetenida_;
  return (Reloj ? Reloj() : AhoraReal()) - inicioSesion_;
}

void TFormGenerar::FormCreate() {
  // creado_ is still false here, so each label is marked pending even with empty text; Actualizar
  // at the end of FormCreate then writes all twelve.
  for (int i = 0; i < NumEtiquetas; ++i) Etiquetar(i, "");
  TrackBarPotencia->setValue(std::clamp<int>(Potencia, 1, 6));
  CargarArbolCondiciones();
  EdTiempoMaxSesion->setValue(TiempoMaxSesion);
  EdTiempoParada->setValue(TiempoParada);
  // The box's handler runs when its state changes, as when the user clicks it.
  CBGenAvanzada->setChecked(GenAvanzada != 0);
  BParar->hide();
  BSigSes->hide();
  // The run state is reset before the view is installed: the run starts as running, with no memory
  // counted, no review pass, and resuming from the last session.
  EstadoGeneracion = GenEnMarcha;
  MemoriaUsada = 0;
  PasadaRepaso = 0;
  SesionEnCurso = SesionReanudacion = model::UltimaSesion;
  SesionEditadaGen = model::SesionEditada;

  // The previous view and control are kept so the destructor can put them back.
  vistaPrevia_ = InstalarVista(this);
  controlPrevio_ = InstalarControl(this);

  Timer1->start();
  Etiquetar(static_cast<int>(TEtiqueta::MemDisp), std::to_string(static_cast<long long>(MemoriaUsada) * 100));
  OvcClockTotal->FijarTitulo(platform::fromCp1252(shell::TraducirTexto("STiempoTotal", "Tiempo total")));
  OvcClockSesion->FijarTitulo(platform::fromCp1252(shell::TraducirTexto("STiempoSesActual", "Tiempo sesión actual")));
  // Both clocks start from the same reading; -1 marks the session clock as running.
  inicioTotal_ = inicioSesion_ = Reloj ? Reloj() : AhoraReal();
  sesionDetenida_ = -1;
  ultimaCesion_ = inicioTotal_;
  ListarGrupos();
  AbrirConfGen();
  Actualizar();
  // From here on, Etiquetar skips texts that are unchanged and already shown.
  creado_ = true;
}

void TFormGenerar::ListarGrupos() {
  std::vector<int> grupos;
  if (database::ModuloDatos) {
    try {
      platform::DbfCursor t(database::ModuloDatos->Database, "grup.DBF");
      t.open();
      const int id = t.fieldIndexChecked("ID");
      for (t.first(); !t.eof(); t.next()) {
        const int g = t.asInt(id);
        // Null IDs and IDs outside 0..MaxGrupos-1 are dropped, so the grid gets one row per valid
        // group, in table order.
        if (!t.isNull(id) && g >= 0 && g < model::MaxGrupos) grupos.push_back(g);
      }
      t.close();
    } catch (const platform::DbfError&) {
      // Without the groups table the grid has no rows.
    }
  }
  DGCuadritos->FijarFilas(std::move(grupos));
}

void TFormGenerar::AbrirConfGen() {
  if (!database::ModuloDatos) return;
  platform::DbfCursor& tabla = database::ModuloDatos->TablaConfGen;
  try {
    CrearConfGenSiFalta(database::ModuloDatos->Database);
    // The table is opened and positioned only when it is closed; if it is already open, its
    // current row is left as it is.
    if (!tabla.isOpen()) {
      tabla.open();
      // The set of the current weights is shown, so that what the dialog
      // shows is what the search uses; without one, the first set.
      IrAFilaConPesos(tabla, PesosActuales());
    }
  } catch (const platform::DbfError& e) {
    // A table error is shown as a warning, but the navigator and memo are still bound to the table
    // below.
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
  }
  wwDBNavigatorConfGen->setTable(&tabla);
  wwDBEditConfGen->setField(&tabla, QStringLiteral("DESCRIP"));
}

void TFormGenerar::FormClose() {
  // The flag is set first, so done() and the destructor do not run FormClose again.
  cerrando_ = true;
  // The controls are read into the globals before anything else, so the choices shown in the
  // dialog outlast it.
  LeerCondiciones();
  Timer1->stop();
  // Freezing the session clock makes SegundosSesion return this value from now on.
  sesionDetenida_ = SegundosSesion();
  model::PrepararDatosActivo = 1;
  if (database::ModuloDatos) {
    try {
      database::ModuloDatos->TablaConfGen.close();
    } catch (const platform::DbfError& e) {
      shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    }
  }
  if (EnlacesGeneracion.ActualizarResumen) EnlacesGeneracion.ActualizarResumen();
}

void TFormGenerar::done(int r) {
  if (!cerrando_) FormClose();
  QDialog::done(r);
}

void TFormGenerar::reject() {
  // Escape does not close the dialog under a running search.
  if (EnMarcha()) return;
  QDialog::reject();
}

void TFormGenerar::closeEvent(QCloseEvent* event) {
  // Closing from the title bar is refused in the same case, so the running loop never outlives its
  // dialog.
  if (EnMarcha()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFormGenerar::BPararClick() {
  // Clearing HoraFallo and setting ParadaUsuario both block the automatic resume in Timer1Timer; a
  // stop pressed by the user is final.
  HoraFallo = 0;
  ParadaUsuario = 1;
  AspectoParado();
  EstadoGeneracion = GenParar;
  sesionDetenida_ = SegundosSesion();
}

void TFormGenerar::BSigSesClick() {
  AspectoParado();
  EstadoGeneracion = GenSaltarSesion;
}

void TFormGenerar::BSalirClick() {
  // -1 drops the edited session, and the dialog closes with result 2.
  SesionEditadaGen = -1;
  done(2);
}

void TFormGenerar::BConfGenAvClick() {
  {
    TFormConfGenAv2 editor(this);
    shell::TVentanaPrincipal::TraducirFormulario(&editor);
    platform::execModal(editor);
  }
  // The weights of the row now current become the current weights; nothing changes if the table is
  // closed or empty.
  if (database::ModuloDatos && database::ModuloDatos->TablaConfGen.isOpen() &&
      !database::ModuloDatos->TablaConfGen.isEmpty())
    FijarPesosActuales(PesosDeFila(database::ModuloDatos->TablaConfGen));
}

void TFormGenerar::Timer1Timer() {
  OvcClockTotal->Mostrar(SegundosTotal());
  OvcClockSesion->Mostrar(SegundosSesion());
  // The wait after a failure is the user's stop time only when ModoColocar is 1; otherwise it is
  // one second.
  const double pausa = ModoColocar == 1 ? TiempoParada : 1;
  // The time limit applies to the ring being searched.
  if (TiempoMaxSesion > 0 && sesionDetenida_ < 0 && EnMarcha() && SegundosSesion() > TiempoMaxSesion * 60.0)
    BSigSesClick();
  // HoraTotal counts in days, so the difference is multiplied by 86400 to get seconds. For
  // example, with a stop time of 5, a failure that is 6/86400 days old gives 6 > 5, and the run
  // resumes.
  if (ParadaUsuario == 0 && HoraFallo != 0 && !EnMarcha() && (HoraTotal() - HoraFallo) * 86400.0 > pausa) {
    // HoraFallo is cleared before BGenerarClick, so a single failure resumes only once.
    HoraFallo = 0;
    EstadoGeneracion = GenParar;
    BGenerarClick();
  }
}

void TFormGenerar::AspectoEnMarcha() {
  BParar->show();
  BSigSes->show();
  BGenerar->hide();
  BSalir->hide();
}

void TFormGenerar::AspectoParado() {
  BParar->hide();
  BSigSes->hide();
  BGenerar->show();
  BSalir->show();
  // Hiding the run buttons is followed by Actualizar, so the final figures show at once rather
  // than at the next pass of the event loop.
  Actualizar();
}

void TFormGenerar::AspectoFinal() {
  BParar->hide();
  BSigSes->hide();
  BGenerar->hide();
  // Only Salir stays visible: the run is over and cannot be resumed.
  BSalir->show();
  Actualizar();
}

void TFormGenerar::Etiquetar(int etiqueta, const std::string& texto) {
  // An index out of range is ignored, and only the stored text is changed; no widget is touched
  // until Actualizar.
  if (etiqueta < 0 || etiqueta >= NumEtiquetas) return;
  // After creation, a text that is unchanged and already shown is not marked pending again.
  if (textos_[etiqueta] == texto && !pendientes_[etiqueta] && creado_) return;
  textos_[etiqueta] = texto;
  pendientes_[etiqueta] = true;
}

void TFormGenerar::Actualizar() {
  // Only pending labels are rewritten, each converted from code page 1252 to Qt text.
  for (int i = 0; i < NumEtiquetas; ++i)
    if (pendientes_[i]) {
      pendientes_[i] = false;
      etiquetas_[i]->setText(platform::fromCp1252(textos_[i]));
    }
  // A repaint asked for through RepintarCuadritos is done here, once, however many times it was
  // asked.
  if (repintar_) {
    repintar_ = false;
    DGCuadritos->update();
  }
}

void TFormGenerar::RepintarCuadritos() { repintar_ = true; }

void TFormGenerar::MostrarNiveles(int potencia, int pond, int alt, int cont, int pref) {
  auto sn = [](int nivel) { return std::string(nivel ? "S" : "N"); };
  Etiquetar(6, potencia > 0 ? std::to_string(potencia) : "");
  // With power 0 or advanced generation on, the five S/N labels are left empty. For example, power
  // 3, GenAvanzada 0 and pond 1 show "3" and "S".
  const bool vacias = potencia == 0 || GenAvanzada;
  Etiquetar(7, vacias ? "" : sn(pond));
  Etiquetar(8, vacias ? "" : sn(alt));
  Etiquetar(9, vacias ? "" : sn(cont));
  Etiquetar(10, vacias ? "" : sn(pref));
  // The prohibitions label takes the global RespetarProhibiciones rather than an argument.
  Etiquetar(11, vacias ? "" : sn(RespetarProhibiciones));
}

}  // namespace generation
