#pragma once
// The progress squares of the generation dialog (DGCuadritos): one row per
// group, one column per hour of the week (per half hour in half-hour mode),
// three pixels a square, each square in the colour of the subject placed
// there. The grid is at most 210 x 141 pixels and centred in that box.

#include <QWidget>
#include <vector>

namespace generation {

class TCuadritos : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Lado = 3;
  static constexpr int AnchoMax = 210;
  static constexpr int AltoMax = 141;
  // The grid colour 14008331 (0x00BBGGRR): red 11, green 192, blue 213.
  static constexpr QRgb ColorRejilla = qRgb(11, 192, 213);

  explicit TCuadritos(QWidget* parent = nullptr);

  // The groups of the rows (model indices) and the columns of the week.
  void FijarFilas(std::vector<int> grupos);
  int Filas() const { return static_cast<int>(grupos_.size()); }
  int Columnas() const;
  // Where the grid lies inside the box.
  QRect Rejilla() const;

  // The colour of square (fila, columna): DGCuadritosDrawCell.
  QColor ColorCelda(int fila, int columna) const;

  QSize sizeHint() const override { return {AnchoMax, AltoMax}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> grupos_;
};

}  // namespace generation
