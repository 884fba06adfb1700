/*
 * A dialog base for placing view elements on a cell panel. CrearComunes builds a scroll area
 * holding the panel, a pool of hidden labels (one per element slot) that a size control moves and
 * resizes, and the font and delete controls. CargarElementos fills the labels from the
 * configuration's codes, fonts and rectangles. ElegirElemento, followed by a click on the panel,
 * places a new element in the first free slot. The font controls and the delete button act on the
 * size control's current target, and EscribirElementos writes the codes, rectangles and fonts back
 * to the configuration.
 */
#include "printing/element_designer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "platform/modal.h"
#include "platform/size_control.h"
#include "printing/core/print_selection.h"
#include "shell/view_fonts.h"
#include "views/core/view_state.h"

namespace printing {

namespace {

// The margin is added on both sides in AjustarContenedor, so the handles at the right and bottom
// edges stay inside the scrolled area too.
constexpr int kMargen = 6;  // room around the panel for the sizer's handles

void FijarCodigo(char (&codigo)[shell::LongCodigoElemento], const char* texto) {
  // Zeroing the whole buffer and copying at most size - 1 characters keeps the code NUL-terminated
  // and its unused bytes zero; a longer text is cut.
  std::memset(codigo, 0, sizeof codigo);
  std::strncpy(codigo, texto, sizeof codigo - 1);
}

void FijarColorTexto(QLabel* l, int color) {
  QPalette p = l->palette();
  // QLabel draws its text in the WindowText role, so this sets the label's text color.
  p.setColor(QPalette::WindowText, shell::ColorQt(color));
  l->setPalette(p);
}

}  // namespace

QPushButton* CrearBoton(QWidget* owner, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), owner);
  b->setObjectName(QString::fromLatin1(nombre));
  // Keeps Enter in the dialog from pressing this button when it has focus.
  b->setAutoDefault(false);
  return b;
}

QCheckBox* CrearCasilla(QWidget* owner, const char* nombre, const char* texto) {
  auto* c = new QCheckBox(QString::fromUtf8(texto), owner);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

QLabel* CrearRotulo(QWidget* owner, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), owner);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

void TPanelDiseno::mousePressEvent(QMouseEvent* e) {
  // Accepting the click keeps it from reaching the dialog's mousePressEvent, which would cancel
  // the placement this click completes.
  if (pulsado) pulsado(e->position().toPoint());
  e->accept();
}

TDisenadorElementos::TDisenadorElementos(QWidget* owner, shell::TConfigVista* config)
    : QDialog(owner), Config(config), TipoVista(config ? views::TipoDeConfig(*config) : 0) {}

TDisenadorElementos::~TDisenadorElementos() {
  // Override cursors stack, so a placement still in progress would otherwise leave the drag cursor
  // after the dialog closes.
  if (cursorArrastre_) QApplication::restoreOverrideCursor();
}

int TDisenadorElementos::Ejecutar() { return platform::execModal(*this); }

void TDisenadorElementos::CrearComunes(bool bordeElementos, const QColor& colorPanel) {
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  // The container keeps the size AjustarContenedor gives it, so scroll bars appear when the panel
  // outgrows the view.
  ScrollBox1->setWidgetResizable(false);
  contenedor_ = new QWidget;
  PanelCelda = new TPanelDiseno(contenedor_);
  PanelCelda->setObjectName(QStringLiteral("PanelCelda"));
  PanelCelda->setAutoFillBackground(true);
  QPalette fondo = PanelCelda->palette();
  fondo.setColor(QPalette::Window, colorPanel);
  PanelCelda->setPalette(fondo);
  PanelCelda->setFocusPolicy(Qt::ClickFocus);
  PanelCelda->setGeometry(kMargen, kMargen, 153, 25);
  PanelCelda->pulsado = [this](const QPoint& p) { PanelCeldaMouseDown(p); };
  ScrollBox1->setWidget(contenedor_);
  AjustarContenedor();

  SizeControl1 = new platform::SizeControl(this);
  SizeControl1->setObjectName(QStringLiteral("SizeControl1"));
  // The panel itself can be resized; the resized handler grows the container to follow it.
  SizeControl1->registerControl(PanelCelda);
  SizeControl1->targetChanging = [this](QWidget* c, bool& permitir) { TargetChanging(c, permitir); };
  SizeControl1->targetChanged = [this](QWidget* c) { TargetChanged(c); };
  SizeControl1->resized = [this](QWidget* c) {
    if (c == PanelCelda) AjustarContenedor();
  };

  // The labels are made once and hidden; a slot counts as free while its label is hidden (EnUso).
  for (int k = 0; k < shell::NumElementosVista; ++k) {
    auto* l = new QLabel(PanelCelda);
    l->setObjectName(QStringLiteral("Elemento%1").arg(k));
    if (bordeElementos) l->setFrameShape(QFrame::Box);
    l->hide();
    Elementos[k] = l;
    SizeControl1->registerControl(l);
  }

  BFuente = CrearBoton(this, "BFuente", "&Fuente");
  FontCombo = new QFontComboBox(this);
  FontCombo->setObjectName(QStringLiteral("FontCombo"));
  FontSizeCombo = new QComboBox(this);
  FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
  FontSizeCombo->setEditable(true);
  for (const char* t : {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
    FontSizeCombo->addItem(QString::fromLatin1(t));
  BBorrar = CrearBoton(this, "BBorrar", "&Borrar elemento");
  connect(BFuente, &QPushButton::clicked, this, &TDisenadorElementos::BFuenteClick);
  connect(BBorrar, &QPushButton::clicked, this, &TDisenadorElementos::BBorrarClick);
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, &TDisenadorElementos::FontComboChange);
  connect(FontSizeCombo, &QComboBox::currentTextChanged, this, &TDisenadorElementos::FontSizeComboChange);
  HabilitarControlesFuente(false);
}

QPushButton* TDisenadorElementos::CrearBotonElemento(const char* nombre, const QString& texto, int tipo) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setCheckable(true);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, tipo] { ElegirElemento(tipo); });
  // Buttons are indexed by tipo - 1, and tipo must be at least 1: tipo 3 on an empty list grows it
  // to three entries with nulls and stores the button at index 2.
  if (static_cast<int>(BotonesElemento.size()) < tipo) BotonesElemento.resize(tipo, nullptr);
  BotonesElemento[tipo - 1] = b;
  return b;
}

QVBoxLayout* TDisenadorElementos::ColumnaFuente(QWidget* arriba) {
  auto* columna = new QVBoxLayout;
  columna->addWidget(arriba);
  auto* fuente = new QHBoxLayout;
  fuente->addWidget(BFuente);
  fuente->addWidget(FontSizeCombo);
  columna->addLayout(fuente);
  columna->addWidget(FontCombo);
  columna->addWidget(BBorrar);
  return columna;
}

// A panel at 6 with width 153 gives a container 6 + 153 + 12 = 171 pixels wide.
void TDisenadorElementos::AjustarContenedor() {
  if (!contenedor_ || !PanelCelda) return;
  contenedor_->resize(PanelCelda->x() + PanelCelda->width() + 2 * kMargen,
                      PanelCelda->y() + PanelCelda->height() + 2 * kMargen);
}

bool TDisenadorElementos::EnUso(int k) const {
  return k >= 0 && k < shell::NumElementosVista && Elementos[k] && !Elementos[k]->isHidden();
}

int TDisenadorElementos::ElementoSeleccionado() const {
  // Returns -1 when the target is the panel or there is none.
  QWidget* t = SizeControl1 ? SizeControl1->target() : nullptr;
  for (int k = 0; k < shell::NumElementosVista; ++k)
    if (t && Elementos[k] == t) return k;
  return -1;
}

void TDisenadorElementos::CargarElementos(int ancho, int alto,
                                          const std::function<int(const char*)>& tipoDeCodigo,
                                          const std::function<QString(int)>& caption) {
  // Clearing the target first keeps the handles off labels about to be moved or hidden.
  SizeControl1->setTarget(nullptr);
  PanelCelda->setGeometry(kMargen, kMargen, ancho, alto);
  AjustarContenedor();
  for (int k = 0; k < shell::NumElementosVista; ++k) {
    QLabel* l = Elementos[k];
    Tipo[k] = 0;
    l->hide();
    // One byte longer than the stored code and zeroed, so a code filling all LongCodigoElemento
    // bytes still reaches tipoDeCodigo NUL-terminated.
    char codigo[shell::LongCodigoElemento + 1] = {};
    std::memcpy(codigo, Codigos()[k], shell::LongCodigoElemento);
    const int tipo = tipoDeCodigo(codigo);
    // A type of 0 means no element: the label stays hidden, though it still takes its font and
    // geometry.
    if (tipo) {
      Tipo[k] = tipo;
      l->setText(caption(tipo));
    }
    // The slots' fonts are consecutive in Config->Fuentes, starting at PrimeraFuente().
    const shell::TFuente& f = Config->Fuentes[PrimeraFuente() + k];
    l->setFont(shell::FuenteQt(f));
    ColorElemento[k] = f.Color;
    FijarColorTexto(l, f.Color);
    const shell::TRectVista& r = Rectangulos()[k];
    // Only a rectangle with positive width and height is used as is; one like {10, 4, 10, 4} sizes
    // the label to its text and moves it to (10, 4).
    if (r.Right > r.Left && r.Bottom > r.Top)
      l->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    else {
      l->adjustSize();
      l->move(r.Left, r.Top);
    }
    if (Tipo[k]) {
      l->show();
      l->raise();
    }
  }
  PanelCelda->update();
}

// Rectangles are stored as left, top, right and bottom, with right = x + width.
void TDisenadorElementos::EscribirElementos(const shell::TFuente& otrosTextos) {
  for (int k = 0; k < shell::NumElementosVista; ++k) {
    shell::TFuente& fuente = Config->Fuentes[PrimeraFuente() + k];
    if (EnUso(k) && Tipo[k]) {
      FijarCodigo(Codigos()[k], CodigoDeTipo(Tipo[k]));
      const QRect g = Elementos[k]->geometry();
      Rectangulos()[k] = {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
      fuente = shell::FuenteDeQt(Elementos[k]->font(), ColorElemento[k]);
    } else {
      // A free or untyped slot gets the same "." code that BBorrarClick writes, and the shared
      // font for other texts.
      FijarCodigo(Codigos()[k], ".");
      fuente = otrosTextos;
    }
  }
}

void TDisenadorElementos::ElegirElemento(int tipo) {
  int k = 0;
  while (k < shell::NumElementosVista && EnUso(k)) ++k;
  if (k == shell::NumElementosVista) {
    CancelarColocacion();
    return;
  }
  Tipo[k] = tipo;
  QLabel* l = Elementos[k];
  l->setText(TextoAlAnadir(tipo));
  l->setToolTip(QStringLiteral("hintttee"));
  l->adjustSize();
  ElementoEnColocacion = k;
  TagPanel = 0;
  SizeControl1->setTarget(nullptr);
  // cursorArrastre_ makes sure the override cursor is pushed only once, however many element
  // buttons are pressed in a row.
  if (!cursorArrastre_) QApplication::setOverrideCursor(QCursor(Qt::DragCopyCursor));
  cursorArrastre_ = true;
  // Only the chosen type's button stays checked.
  for (size_t i = 0; i < BotonesElemento.size(); ++i)
    if (BotonesElemento[i]) BotonesElemento[i]->setChecked(static_cast<int>(i) + 1 == tipo);
}

void TDisenadorElementos::PanelCeldaMouseDown(const QPoint& p) {
  // A click outside a placement is ignored.
  if (ElementoEnColocacion < 0 || ElementoEnColocacion >= shell::NumElementosVista) return;
  QLabel* l = Elementos[ElementoEnColocacion];
  // The element's top-left corner goes to the click point, and showing the label takes its slot.
  l->move(p);
  l->show();
  l->raise();
  CancelarColocacion();
  PanelCelda->setFocus();
}

void TDisenadorElementos::CancelarColocacion() {
  ElementoEnColocacion = -1;
  TagPanel = 1;
  if (cursorArrastre_) QApplication::restoreOverrideCursor();
  cursorArrastre_ = false;
  for (QPushButton* b : BotonesElemento)
    if (b) b->setChecked(false);
}

void TDisenadorElementos::mousePressEvent(QMouseEvent* e) {
  // A click elsewhere in the dialog abandons the placement; the label stays hidden, so its slot is
  // still free.
  CancelarColocacion();
  QDialog::mousePressEvent(e);
}

void TDisenadorElementos::TargetChanging(QWidget* control, bool& permitir) {
  if (control == PanelCelda) HabilitarControlesFuente(false);
  // PermitirObjetivo can refuse a label as the sizer's target.
  if (control && !PermitirObjetivo(control)) permitir = false;
}

void TDisenadorElementos::TargetChanged(QWidget* objetivo) {
  if (!objetivo) return;
  if (objetivo == PanelCelda) {
    HabilitarControlesFuente(false);
  } else {
    HabilitarControlesFuente(true);
    MostrarFuenteEnCombos(objetivo->font());
  }
  AjustarSizer(objetivo);
}

void TDisenadorElementos::HabilitarControlesFuente(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(BFuente), static_cast<QWidget*>(FontCombo),
                     static_cast<QWidget*>(FontSizeCombo), static_cast<QWidget*>(BBorrar)})
    if (w) w->setEnabled(on);
}

void TDisenadorElementos::MostrarFuenteEnCombos(const QFont& fuente) {
  // Setting the combos emits their change signals; the flag makes FontComboChange and
  // FontSizeComboChange return early, so showing a font does not rewrite the label's font.
  rellenandoCombos_ = true;
  FontCombo->setCurrentFont(fuente);
  FontSizeCombo->setCurrentText(QString::number(fuente.pointSize()));
  rellenandoCombos_ = false;
}

void TDisenadorElementos::FontComboChange() {
  const int k = ElementoSeleccionado();
  if (rellenandoCombos_ || k < 0) return;
  QFont f = Elementos[k]->font();
  f.setFamily(FontCombo->currentFont().family());
  Elementos[k]->setFont(f);
  SizeControl1->updateHandles();
}

void TDisenadorElementos::FontSizeComboChange() {
  const int k = ElementoSeleccionado();
  if (rellenandoCombos_ || k < 0) return;
  // A size that is not a positive number leaves the font as it is.
  const int puntos = EnteroDeTexto(FontSizeCombo->currentText().toStdString());
  if (puntos <= 0) return;
  QFont f = Elementos[k]->font();
  f.setPointSize(puntos);
  Elementos[k]->setFont(f);
  SizeControl1->updateHandles();
}

bool TDisenadorElementos::ElegirFuente(QFont& fuente) {
  QFontDialog dialogo(fuente, this);
  dialogo.setObjectName(QStringLiteral("FontDialog1"));
  // When the dialog is cancelled, the font is left untouched and false is returned.
  if (platform::execModal(dialogo) != QDialog::Accepted) return false;
  fuente = dialogo.selectedFont();
  return true;
}

void TDisenadorElementos::BFuenteClick() {
  const int k = ElementoSeleccionado();
  if (k < 0) return;
  QFont f = Elementos[k]->font();
  if (ElegirFuente(f)) Elementos[k]->setFont(f);
  // The combos are refreshed even after a cancel, so they always show the label's current font.
  MostrarFuenteEnCombos(Elementos[k]->font());
  SizeControl1->updateHandles();
}

void TDisenadorElementos::BBorrarClick() {
  const int k = ElementoSeleccionado();
  if (k < 0) return;
  // Hiding the label frees its slot, and clearing the target leaves nothing selected for the font
  // controls.
  Elementos[k]->hide();
  FijarCodigo(Codigos()[k], ".");
  Tipo[k] = 0;
  SizeControl1->setTarget(nullptr);
  HabilitarControlesFuente(false);
  PanelCelda->setFocus();
}

}  // namespace printing
