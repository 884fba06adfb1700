/*
 * Draws colour samples. TFiguraColor paints a black-outlined rectangle filled with a stored colour
 * value in one of the fill styles, and a label's font colour is set through its palette.
 * CrearMuestras builds two such shapes side by side in a white panel, each holding a centred
 * translucent label, and stores their pointers in a TMuestrasColor. Its Pintar methods then set
 * both shapes and both labels together, keeping the second shape solid. Those methods use the
 * stored pointers unchecked, so CrearMuestras has to fill them first.
 */
#include "editors/colour_sample.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace editors {

// Red sits in the low byte: 255 gives QColor(255, 0, 0), while 0xFF0000 gives pure blue. Bits
// above the third byte are dropped.
QColor ColorDeValor(int valor) { return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF); }

// Inverse of ColorDeValor, with alpha lost: QColor(0, 128, 255) gives 0 | 128<<8 | 255<<16 =
// 16744448.
int ValorDeColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Style 0 and every value outside 1..7, negatives included, fall to the solid default.
Qt::BrushStyle EstiloPincel(int estilo) {
  switch (estilo) {
    case 1:
      return Qt::NoBrush;
    case 2:
      return Qt::HorPattern;
    case 3:
      return Qt::VerPattern;
    case 4:
      return Qt::FDiagPattern;
    case 5:
      return Qt::BDiagPattern;
    case 6:
      return Qt::CrossPattern;
    case 7:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

TFiguraColor::TFiguraColor(QWidget* padre) : QWidget(padre) { setMinimumSize(24, 20); }

void TFiguraColor::FijarColor(int valor) {
  color_ = valor;
  update();
}

void TFiguraColor::FijarEstilo(int estilo) {
  estilo_ = estilo;
  update();
}

// The rectangle is shrunk by one pixel right and bottom so the 1-pixel outline stays inside the
// widget.
void TFiguraColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QBrush(ColorDeValor(color_), EstiloPincel(estilo_)));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Besides the palette, the value is kept in the colorLetra property. A null label does nothing.
void FijarColorLetra(QLabel* etiqueta, int valor) {
  if (!etiqueta) return;
  QPalette p = etiqueta->palette();
  p.setColor(QPalette::WindowText, ColorDeValor(valor));
  etiqueta->setPalette(p);
  etiqueta->setProperty("colorLetra", valor);
}

// Reads the palette, not the property, so a label never set returns its default text colour. A
// null label gives 0.
int ColorLetra(const QLabel* etiqueta) {
  return etiqueta ? ValorDeColor(etiqueta->palette().color(QPalette::WindowText)) : 0;
}

void TMuestrasColor::PintarFondo(int color) {
  figura->FijarColor(color);
  figuraSolida->FijarColor(color);
}

// The solid shape always gets style 0, whatever estilo is.
void TMuestrasColor::PintarEstilo(int estilo) {
  figura->FijarEstilo(estilo);
  figuraSolida->FijarEstilo(0);
}

void TMuestrasColor::PintarLetra(int color) {
  FijarColorLetra(letra, color);
  FijarColorLetra(letraSolida, color);
}

void TMuestrasColor::Pintar(int fondo, int estilo, int letraColor) {
  PintarFondo(fondo);
  PintarEstilo(estilo);
  PintarLetra(letraColor);
}

QWidget* CrearMuestras(QWidget* padre, const char* panel, const char* figura, const char* figuraSolida,
                       const char* letra, const char* letraSolida, TMuestrasColor& m) {
  auto* fondo = new QWidget(padre);
  fondo->setObjectName(QString::fromLatin1(panel));
  fondo->setAutoFillBackground(true);
  QPalette p = fondo->palette();
  p.setColor(QPalette::Window, Qt::white);
  fondo->setPalette(p);
  auto* h = new QHBoxLayout(fondo);
  h->setContentsMargins(4, 4, 4, 4);
  h->setSpacing(4);
  // Each call puts one shape in the panel with its label laid out inside it and writes the new
  // pointers through the references. Stretch factor 1 gives both shapes equal width.
  auto crear = [&](const char* nombreFigura, const char* nombreLetra, TFiguraColor*& f, QLabel*& l) {
    f = new TFiguraColor(fondo);
    f->setObjectName(QString::fromLatin1(nombreFigura));
    f->setMinimumSize(56, 28);
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(2, 2, 2, 2);
    l = new QLabel(QStringLiteral("Texto"), f);
    l->setObjectName(QString::fromLatin1(nombreLetra));
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    v->addWidget(l);
    h->addWidget(f, 1);
  };
  crear(figura, letra, m.figura, m.letra);
  crear(figuraSolida, letraSolida, m.figuraSolida, m.letraSolida);
  return fondo;
}

}  // namespace editors
