#pragma once
// The draw grid of a connection: cells of fixed widths and heights with
// 2-pixel grid lines, one selected cell, painted cell by cell by the shared
// connection painting (views/core/connection_painting.h). The layout
// panel and the views that show a session's connection use it; a view may
// replace the cell painting (PintarCelda) for its own variant.

#include <QWidget>
#include <functional>
#include <vector>

#include "views/core/connection_painting.h"

namespace editors {

class TRejillaConexion : public QWidget {
  Q_OBJECT
 public:
  explicit TRejillaConexion(QWidget* padre = nullptr);

  // What the default painting draws.
  TDibujoConexion Dibujo;
  // Replaces the default painting of a cell when set.
  std::function<void(int columna, int fila, const views::TRect& r, views::TListaTrazos& salida)> PintarCelda;

  // Columns and rows (every column and row of the default size); the
  // widget takes the size of its cells.
  void FijarDimensiones(int columnas, int filas);
  void FijarAltoFila(int fila, int alto);
  int ColCount() const { return static_cast<int>(anchos_.size()); }
  int RowCount() const { return static_cast<int>(altos_.size()); }
  // The selected cell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void FijarSeleccion(int columna, int fila);
  // The rectangle of a cell, and the cell under a point (false: none).
  QRect RectCelda(int columna, int fila) const;
  bool CeldaEnPunto(int x, int y, int& columna, int& fila) const;

 signals:
  // After the press has selected the cell under it.
  void RatonPulsado(int x, int y);
  void RatonSoltado(int x, int y);
  // Before the key moves the selection, and after it.
  void TeclaPulsada(int tecla);
  void TeclaSoltada(int tecla);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Redimensionar();
  std::vector<int> anchos_, altos_;
  int col_ = 0, row_ = 0;
};

}  // namespace editors
