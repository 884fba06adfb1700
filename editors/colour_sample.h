#pragma once
// The colour samples of the colour picker and of the subject and
// connection panels: a shape filled with a colour in a fill style, with a
// label "Texto" in the font colour over it. A sample pair shows the fill
// style on its left shape and the solid fill on its right one.

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace editors {

// The Qt colour of a stored colour value (0x00BBGGRR: 255 is red) and back.
QColor ColorDeValor(int valor);
int ValorDeColor(const QColor& color);
// The Qt brush of a fill style 0..7; a style outside them is solid.
Qt::BrushStyle EstiloPincel(int estilo);

// A rectangle shape: a black outline over a fill of a colour and style.
class TFiguraColor : public QWidget {
  Q_OBJECT
 public:
  explicit TFiguraColor(QWidget* padre = nullptr);
  void FijarColor(int valor);
  int Color() const { return color_; }
  void FijarEstilo(int estilo);
  int Estilo() const { return estilo_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int color_ = 0xFFFFFF;
  int estilo_ = 0;
};

// The font colour of a sample label.
void FijarColorLetra(QLabel* etiqueta, int valor);
int ColorLetra(const QLabel* etiqueta);

// The two shapes of a sample with their labels: the left one in the
// stored style, the right one always solid.
struct TMuestrasColor {
  TFiguraColor* figura = nullptr;
  TFiguraColor* figuraSolida = nullptr;
  QLabel* letra = nullptr;
  QLabel* letraSolida = nullptr;
  void PintarFondo(int color);
  void PintarEstilo(int estilo);
  void PintarLetra(int color);
  void Pintar(int fondo, int estilo, int letra);
};

// Builds a sample pair side by side in a white panel; the components take
// the names given (shape, solid shape, label, solid label).
QWidget* CrearMuestras(QWidget* padre, const char* panel, const char* figura, const char* figuraSolida,
                       const char* letra, const char* letraSolida, TMuestrasColor& muestras);

}  // namespace editors
