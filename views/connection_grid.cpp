/*
 * A fixed-size draw grid for connections: a list of column widths and one of row heights, with a
 * line of GrosorLineaConex pixels after each cell. FijarDimensiones and FijarAltoFila change the
 * lists and resize the widget to fit them exactly. RectCelda and CeldaEnPunto walk the same
 * running sums, and paintEvent gathers every cell's strokes before drawing them. Mouse presses and
 * arrow keys move the single selection through FijarSeleccion, which ignores cells outside the
 * grid.
 */
#include "views/connection_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "views/trace_renderer.h"

namespace editors {

TRejillaConexion::TRejillaConexion(QWidget* padre) : QWidget(padre) {
  // Strong focus lets both tab and click give the grid the keyboard focus its arrow keys need.
  setFocusPolicy(Qt::StrongFocus);
  QFont f = font();
  f.setPixelSize(9);
  setFont(f);
}

void TRejillaConexion::FijarDimensiones(int columnas, int filas) {
  // Negative counts become empty lists, and every cell takes the default size again.
  anchos_.assign(static_cast<size_t>(std::max(columnas, 0)), AnchoColumnaConex);
  altos_.assign(static_cast<size_t>(std::max(filas, 0)), AltoFilaConex);
  // The selection is clamped into the new range, 0 when empty: with 5 columns a col_ of 7 becomes
  // 4.
  col_ = std::clamp(col_, 0, std::max(columnas - 1, 0));
  row_ = std::clamp(row_, 0, std::max(filas - 1, 0));
  Redimensionar();
}

void TRejillaConexion::FijarAltoFila(int fila, int alto) {
  // Rows outside the grid are ignored.
  if (fila < 0 || fila >= RowCount()) return;
  altos_[static_cast<size_t>(fila)] = alto;
  Redimensionar();
}

void TRejillaConexion::FijarSeleccion(int columna, int fila) {
  // Out-of-range cells are ignored, so an arrow key past an edge keeps the current cell.
  if (columna < 0 || columna >= ColCount() || fila < 0 || fila >= RowCount()) return;
  col_ = columna;
  row_ = fila;
  update();
}

void TRejillaConexion::Redimensionar() {
  int ancho = 0, alto = 0;
  for (int a : anchos_) ancho += a + GrosorLineaConex;
  for (int a : altos_) alto += a + GrosorLineaConex;
  // Each cell counts its own size plus one line: 3 columns of width w give 3 × (w +
  // GrosorLineaConex). An empty grid still gets 1 × 1.
  setFixedSize(std::max(ancho, 1), std::max(alto, 1));
  update();
}

QRect TRejillaConexion::RectCelda(int columna, int fila) const {
  if (columna < 0 || columna >= ColCount() || fila < 0 || fila >= RowCount()) return {};
  int x = 0, y = 0;
  for (int c = 0; c < columna; ++c) x += anchos_[static_cast<size_t>(c)] + GrosorLineaConex;
  for (int r = 0; r < fila; ++r) y += altos_[static_cast<size_t>(r)] + GrosorLineaConex;
  // The rectangle covers the cell only, not the line after it; out-of-range cells gave an empty
  // QRect above.
  return QRect(x, y, anchos_[static_cast<size_t>(columna)], altos_[static_cast<size_t>(fila)]);
}

bool TRejillaConexion::CeldaEnPunto(int x, int y, int& columna, int& fila) const {
  columna = fila = -1;
  // The line after a cell counts as part of that cell. A point past the last cell leaves -1, and a
  // negative x would still match column 0, hence the x >= 0 check in the result.
  for (int c = 0, borde = 0; c < ColCount(); ++c) {
    borde += anchos_[static_cast<size_t>(c)] + GrosorLineaConex;
    if (x < borde) {
      columna = c;
      break;
    }
  }
  for (int r = 0, borde = 0; r < RowCount(); ++r) {
    borde += altos_[static_cast<size_t>(r)] + GrosorLineaConex;
    if (y < borde) {
      fila = r;
      break;
    }
  }
  return x >= 0 && y >= 0 && columna >= 0 && fila >= 0;
}

void TRejillaConexion::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The Mid background is left showing between cells and becomes the grid lines.
  p.fillRect(rect(), palette().color(QPalette::Mid));
  views::TListaTrazos trazos;
  for (int f = 0; f < RowCount(); ++f)
    for (int c = 0; c < ColCount(); ++c) {
      const QRect q = RectCelda(c, f);
      const views::TRect r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
      if (PintarCelda)
        PintarCelda(c, f, r, trazos);
      else
        PintarCeldaConexion(Dibujo, c, f, r, trazos);
    }
  // All cells add to one stroke list, which is drawn in a single pass; every stroke gets the
  // widget's font.
  views::RenderizarTrazos(p, trazos, palette(), [this](int) { return font(); });
}

void TRejillaConexion::mousePressEvent(QMouseEvent* event) {
  // The selection changes before RatonPulsado is emitted, and the signal fires even for presses
  // outside every cell.
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = event->position().toPoint();
  int c = 0, f = 0;
  if (CeldaEnPunto(pos.x(), pos.y(), c, f)) FijarSeleccion(c, f);
  emit RatonPulsado(pos.x(), pos.y());
}

void TRejillaConexion::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  emit RatonSoltado(pos.x(), pos.y());
}

void TRejillaConexion::keyPressEvent(QKeyEvent* event) {
  // TeclaPulsada fires for every key, before any move; keys other than the arrows go on to QWidget
  // and leave the selection alone.
  emit TeclaPulsada(event->key());
  int c = col_, f = row_;
  switch (event->key()) {
    case Qt::Key_Left:
      --c;
      break;
    case Qt::Key_Right:
      ++c;
      break;
    case Qt::Key_Up:
      --f;
      break;
    case Qt::Key_Down:
      ++f;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  FijarSeleccion(c, f);
}

void TRejillaConexion::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeated releases are dropped, so TeclaSoltada fires once when the key is really let go,
  // though repeated presses still reach keyPressEvent.
  if (event->isAutoRepeat()) return;
  emit TeclaSoltada(event->key());
}

}  // namespace editors
