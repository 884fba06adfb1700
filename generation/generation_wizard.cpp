/*
 * Builds a frameless, always-on-top wizard with two choice pages and a bottom row of buttons, and
 * starts a generation run from what is checked. The page number pagina_ drives MostrarPaso: page 1
 * enables the place and move choices from the current sessions, page 2 offers the presets, and
 * page 3 turns the checked choice into a mode string for LanzarGeneracion and closes the wizard as
 * Accepted. The buttons carry object names because the generation dialog finds RBPrueba,
 * CBMostrarCambios and the preset controls by name. The global FormAsistenteGenerar points to the
 * wizard from its construction until its destruction.
 */
#include "generation/generation_wizard.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "generation/engine/member_test.h"
#include "generation/generation_entry.h"
#include "model/tables.h"
#include "platform/help.h"
#include "platform/qt_text.h"

namespace generation {

// Set by the constructor and cleared by the destructor, but only while it still points to that
// wizard.
TFormAsistenteGenerar* FormAsistenteGenerar = nullptr;

namespace {

QFrame* Panel(QWidget* padre, const char* nombre) {
  auto* p = new QFrame(padre);
  p->setObjectName(QString::fromLatin1(nombre));
  p->setFrameShape(QFrame::StyledPanel);
  // Auto-fill makes the panel paint its own background.
  p->setAutoFillBackground(true);
  return p;
}

QPushButton* BotonInferior(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // With autoDefault off, Enter does not click these buttons.
  b->setAutoDefault(false);
  return b;
}

// There is no range check here; at its use, SesionValida is tested first and && skips this call
// for an invalid index.
bool Colocada(int s) { return model::Sesiones[s].Celda >= 0; }
bool SesionValida(int s) { return s >= 0 && s <= model::UltimaSesion; }

}  // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAsistenteGenerar"));
  setWindowTitle(QStringLiteral("Asistente para generar horarios"));
  // Frameless and kept above the other windows.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  Draw3D1 = Panel(this, "Draw3D1");
  auto* l1 = new QVBoxLayout(Draw3D1);
  l1->setContentsMargins(24, 18, 24, 18);
  RBPonerTodas = Boton(Draw3D1, "RBPonerTodas", "Poner todas las sesiones.");
  RBPonerNoColocadas = Boton(Draw3D1, "RBPonerNoColocadas", "Poner las sesiones no colocadas.");
  RBPonerEditada = Boton(Draw3D1, "RBPonerEditada", "Poner sesión editada.");
  RBPonerActual = Boton(Draw3D1, "RBPonerActual", "Poner sesión actual (de lista de no colocadas)");
  RBMoverNoCondic = Boton(Draw3D1, "RBMoverNoCondic", "Mover las sesiones que no cumplen las condiciones.");
  RBMoverMarcadas = Boton(Draw3D1, "RBMoverMarcadas", "Mover las sesiones marcadas.");
  RBMoverEditada = Boton(Draw3D1, "RBMoverEditada", "Mover sesión editada.");
  RBMoverActual = Boton(Draw3D1, "RBMoverActual", "Mover sesión actual.");
  for (QRadioButton* b : {RBPonerTodas, RBPonerNoColocadas, RBPonerEditada, RBPonerActual}) l1->addWidget(b);
  l1->addSpacing(8);
  for (QRadioButton* b : {RBMoverNoCondic, RBMoverMarcadas, RBMoverEditada, RBMoverActual}) l1->addWidget(b);
  l1->addStretch(1);
  RBPonerNoColocadas->setChecked(true);

  Draw3D2 = Panel(this, "Draw3D2");
  auto* l2 = new QVBoxLayout(Draw3D2);
  l2->setContentsMargins(24, 18, 24, 18);
  RBPrueba = Boton(Draw3D2, "RBPrueba", "Hacer una generación rápida para comprobar incompatibilidades.");
  RBMedia1 = Boton(Draw3D2, "RBMedia1", "Generar a potencia media y condiciones normales.");
  RBMedia2 = Boton(Draw3D2, "RBMedia2", "Generar a potencia media y condiciones fuertes.");
  RBAlta = Boton(Draw3D2, "RBAlta", "Generar a potencia alta y condiciones fuertes.");
  for (QRadioButton* b : {RBPrueba, RBMedia1, RBMedia2, RBAlta}) l2->addWidget(b);
  RBMedia1->setChecked(true);
  l2->addSpacing(12);
  CBMostrarCambios = new QCheckBox(QStringLiteral("Mostrar cambios."), Draw3D2);
  CBMostrarCambios->setObjectName(QStringLiteral("CBMostrarCambios"));
  l2->addWidget(CBMostrarCambios);
  l2->addStretch(1);

  Draw3Dbajo = Panel(this, "Draw3Dbajo");
  auto* abajo = new QHBoxLayout(Draw3Dbajo);
  auto* titulo = new QLabel(QStringLiteral("Asistente para generar horarios"), Draw3Dbajo);
  titulo->setObjectName(QStringLiteral("LTitulo"));
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  abajo->addWidget(titulo);
  abajo->addStretch(1);
  BAnterior = BotonInferior(Draw3Dbajo, "BAnterior", "&Anterior");
  BSiguiente = BotonInferior(Draw3Dbajo, "BSiguiente", "&Siguiente");
  BAyuda = BotonInferior(Draw3Dbajo, "BAyuda", "A&yuda");
  BCerrar = BotonInferior(Draw3Dbajo, "BCerrar", "&Cerrar");
  platform::setHelpContext(this, 10046);
  platform::makeHelpButton(BAyuda);
  for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) abajo->addWidget(b);

  raiz->addWidget(Draw3D1, 1);
  raiz->addWidget(Draw3D2, 1);
  raiz->addWidget(Draw3Dbajo);
  // Page 2 stays hidden until MostrarPaso shows it.
  Draw3D2->hide();
  setMinimumSize(560, 360);

  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteGenerar::BSiguienteClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteGenerar::BCerrarClick);

  // The captions before any translation.
  const QRadioButton* base[] = {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
                                RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
  // titulosBase_ indices follow this order, 0 for RBPonerNoColocadas through 6 for RBMoverActual;
  // MostrarPaso's base numbers rely on it.
  for (int i = 0; i < 7; ++i) titulosBase_[i] = base[i]->text();
  FormAsistenteGenerar = this;
}

TFormAsistenteGenerar::~TFormAsistenteGenerar() {
  if (FormAsistenteGenerar == this) FormAsistenteGenerar = nullptr;
}

QRadioButton* TFormAsistenteGenerar::Boton(QWidget* panel, const char* nombre, const char* texto) {
  auto* b = new QRadioButton(QString::fromUtf8(texto), panel);
  b->setObjectName(QString::fromLatin1(nombre));
  return b;
}

// The wizard is centred on the primary screen on each show, and FormActivate then restarts it at
// page 1.
void TFormAsistenteGenerar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - rect().center());
  FormActivate();
}

void TFormAsistenteGenerar::FormActivate() {
  // Tags 2 and 3 preselect the current-session choice; tag 1 keeps the last choice.
  if (Tag == 2) RBPonerActual->setChecked(true);
  if (Tag == 3) RBMoverActual->setChecked(true);
  pagina_ = 1;
  MostrarPaso();
}

void TFormAsistenteGenerar::BAnteriorClick() {
  if (pagina_ > 1) {
    --pagina_;
    MostrarPaso();
  }
}

void TFormAsistenteGenerar::BSiguienteClick() {
  // From page 2, Siguiente makes pagina_ 3, and MostrarPaso then starts the run and closes the
  // wizard.
  if (pagina_ < 9) {
    ++pagina_;
    MostrarPaso();
  }
}

void TFormAsistenteGenerar::BCerrarClick() { done(QDialog::Rejected); }

void TFormAsistenteGenerar::ElegirHabilitado(QWidget* pagina, QRadioButton* otro) {
  // Radio buttons that share a parent exclude each other, so checking otro also unchecks the
  // disabled one.
  for (QRadioButton* b : pagina->findChildren<QRadioButton*>())
    if (b->isChecked() && !b->isEnabled()) otro->setChecked(true);
}

void TFormAsistenteGenerar::MostrarPaso() {
  using namespace model;
  Draw3D1->hide();
  Draw3D2->hide();
  // base + " (" + what + ")", or the base caption.
  auto titulo = [this](QRadioButton* b, int base, const QString& que) {
    // For example, base 4 and count 3 give "Mover las sesiones marcadas. (3)". A button that is
    // disabled keeps whatever caption it had before.
    b->setText(titulosBase_[base] + QStringLiteral(" (") + que + QLatin1Char(')'));
  };
  auto describir = [](int s) { return platform::fromCp1252(DescribirSesionBreve(s)); };
  if (pagina_ == 1) {
    Draw3D1->show();
    int colocadas = 0, noColocadas = 0, marcadas = 0;
    // Marked sessions are counted over all sessions; placed and unplaced ones are counted only
    // when Linea < MaxLineasAsig.
    for (int i = 0; i <= UltimaSesion; ++i) {
      const TSesion& x = Sesiones[i];
      if (x.Estado & SesMarcada) ++marcadas;
      if (x.Linea >= MaxLineasAsig) continue;
      (x.Celda >= 0 ? colocadas : noColocadas) += 1;
    }
    // With nothing placed, only placing everything makes sense, so page 1 is skipped. Anterior
    // from page 2 comes back here and skips again.
    if (colocadas == 0) {
      RBPonerTodas->setChecked(true);
      pagina_ = 2;
      MostrarPaso();
      return;
    }
    const bool hayNoColocadas = noColocadas > 0;
    if (hayNoColocadas) titulo(RBPonerNoColocadas, 0, QString::number(noColocadas));
    // The loop below sets the enabled state of RBPonerEditada and RBPonerActual again, overriding
    // this line for those two.
    for (QRadioButton* b : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual}) b->setEnabled(hayNoColocadas);
    struct {
      QRadioButton* boton;
      int base;
      int sesion;
      bool colocada;
    } const unaSesion[] = {{RBPonerActual, 2, SesionActual, false},
                           {RBPonerEditada, 1, SesionEditada, false},
                           {RBMoverEditada, 5, SesionEditada, true},
                           {RBMoverActual, 6, SesionActual, true}};
    for (const auto& u : unaSesion) {
      // The Poner buttons need a valid session that is not placed; the Mover buttons need one that
      // is placed.
      const bool vale = SesionValida(u.sesion) && Colocada(u.sesion) == u.colocada;
      u.boton->setEnabled(vale);
      if (vale) titulo(u.boton, u.base, describir(u.sesion));
    }
    RBMoverMarcadas->setEnabled(marcadas > 0);
    if (marcadas > 0) titulo(RBMoverMarcadas, 4, QString::number(marcadas));
    // A choice that does not apply now is not left chosen: moving what
    // breaks the conditions keeps the timetable and is always open.
    ElegirHabilitado(Draw3D1, RBMoverNoCondic);
    return;
  }
  if (pagina_ == 2) {
    Draw3D2->show();
    // The quick test is offered only together with placing every session.
    RBPrueba->setEnabled(RBPonerTodas->isChecked());
    ElegirHabilitado(Draw3D2, RBMedia1);
    return;
  }
  // Page 3 starts the run.
  struct {
    QRadioButton* boton;
    const char* modo;
    bool actual;
  } const modos[] = {{RBPonerTodas, "PonerTodas", false},       {RBPonerNoColocadas, "PonerNoColocadas", false},
                     {RBPonerEditada, "PonerEditada", false},   {RBPonerActual, "PonerEditada", true},
                     {RBMoverNoCondic, "MoverNoCondic", false}, {RBMoverMarcadas, "MoverMarcadas", false},
                     {RBMoverEditada, "MoverEditada", false},   {RBMoverActual, "MoverEditada", true}};
  for (const auto& m : modos) {
    if (!m.boton->isChecked()) continue;
    // The two current-session choices copy SesionActual into SesionEditada and then run the
    // edited-session modes.
    if (m.actual) SesionEditada = SesionActual;
    LanzarGeneracion(m.modo);
    break;
  }
  // The wizard closes as Accepted even when no listed button is checked, and in that case no run
  // starts.
  done(QDialog::Accepted);
}

}  // namespace generation
