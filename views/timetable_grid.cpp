/*
 * Implements a scroll area that draws a grid of given column widths and row heights, with a
 * one-pixel line after each, keeps row 0 and column 0 fixed, and scrolls the rest by whole rows
 * and columns. The scroll position lives in filaSuperior_ and columnaIzquierda_. Each setter
 * clamps it against MaxFilaSuperior or MaxColumnaIzquierda, and AjustarBarras then copies it into
 * the scroll bars, while scrollContentsBy copies bar moves back. RectCelda, CeldaEnPunto and the
 * visibility helpers all walk the size vectors from that position, and paintEvent uses the same
 * walk to draw the lines and hand each visible cell to DibujarCelda. Mouse and key events move the
 * current cell and are passed on to the owner's callbacks.
 */
#include "views/timetable_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace views {

TRejillaHorario::TRejillaHorario(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Mouse tracking makes mouseMoveEvent, and so AlMover, run without a button held.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFrameShape(QFrame::StyledPanel);
  marca_ = new QWidget(viewport());
  marca_->setObjectName(QStringLiteral("MarcaPuntero"));
  // The marker ignores the mouse, so presses over it still reach the viewport.
  marca_->setAttribute(Qt::WA_TransparentForMouseEvents);
  marca_->setAutoFillBackground(true);
  QPalette p = marca_->palette();
  p.setColor(QPalette::Window, Qt::black);
  marca_->setPalette(p);
  marca_->hide();
  // Each vector starts with one zero-size fixed entry, so index 0 is always valid for the geometry
  // methods.
  anchos_ = {0};
  altos_ = {0};
}

void TRejillaHorario::FijarMedidas(std::vector<int> anchos, std::vector<int> altos) {
  // An empty vector still gets a fixed entry, since every geometry method reads index 0.
  if (anchos.empty()) anchos.push_back(0);
  if (altos.empty()) altos.push_back(0);
  anchos_ = std::move(anchos);
  altos_ = std::move(altos);
  // The upper bound is kept at least 1 because std::clamp needs lo <= hi; with no data columns,
  // N-1 would be 0.
  col_ = std::clamp(col_, 1, std::max(NumColumnas() - 1, 1));
  fila_ = std::clamp(fila_, 1, std::max(NumFilas() - 1, 1));
  // Scroll positions are clamped after the sizes change because the largest allowed first row
  // depends on them.
  filaSuperior_ = std::clamp(filaSuperior_, 1, MaxFilaSuperior());
  columnaIzquierda_ = std::clamp(columnaIzquierda_, 1, MaxColumnaIzquierda());
  AjustarBarras();
  viewport()->update();
}

void TRejillaHorario::FijarCeldaActual(int columna, int fila) {
  // Fixed and out-of-range cells are ignored, so the current cell is always a data cell.
  if (columna < 1 || columna >= NumColumnas() || fila < 1 || fila >= NumFilas()) return;
  col_ = columna;
  fila_ = fila;
  HacerVisible(columna, fila);
}

void TRejillaHorario::FijarTopRow(int fila) {
  fila = std::clamp(fila, 1, MaxFilaSuperior());
  // Returning on no change keeps AlDesplazar from firing when nothing scrolled.
  if (fila == filaSuperior_) return;
  filaSuperior_ = fila;
  AjustarBarras();
  viewport()->update();
  if (AlDesplazar) AlDesplazar();
}

void TRejillaHorario::FijarLeftCol(int columna) {
  columna = std::clamp(columna, 1, MaxColumnaIzquierda());
  if (columna == columnaIzquierda_) return;
  columnaIzquierda_ = columna;
  AjustarBarras();
  viewport()->update();
  if (AlDesplazar) AlDesplazar();
}

// Counts back from the last row while whole rows and their lines still fit below the fixed row.
// With altos_ {20, 30, 30, 30} and a viewport 85 high, 64 pixels remain, rows 3 and 2 fit (62),
// row 1 does not, so the answer is 2. If even the last row does not fit, it is the last row.
int TRejillaHorario::MaxFilaSuperior() const {
  const int alto = viewport()->height() - (altos_[0] + 1);
  int usado = 0, fila = NumFilas() - 1;
  while (fila >= 1 && usado + altos_[fila] + 1 <= alto) usado += altos_[fila--] + 1;
  return std::max(1, std::min(fila + 1, NumFilas() - 1));
}

int TRejillaHorario::MaxColumnaIzquierda() const {
  const int ancho = viewport()->width() - (anchos_[0] + 1);
  int usado = 0, col = NumColumnas() - 1;
  while (col >= 1 && usado + anchos_[col] + 1 <= ancho) usado += anchos_[col--] + 1;
  return std::max(1, std::min(col + 1, NumColumnas() - 1));
}

void TRejillaHorario::AjustarBarras() {
  // ajustando_ makes scrollContentsBy ignore the value changes these calls cause, so a range
  // change cannot overwrite the position partway through.
  ajustando_ = true;
  verticalScrollBar()->setRange(1, MaxFilaSuperior());
  // The page step is the number of visible data rows less one, at least 1.
  verticalScrollBar()->setPageStep(std::max(1, UltimaFilaVisible() - filaSuperior_));
  verticalScrollBar()->setValue(filaSuperior_);
  horizontalScrollBar()->setRange(1, MaxColumnaIzquierda());
  horizontalScrollBar()->setPageStep(std::max(1, UltimaColumnaVisible() - columnaIzquierda_));
  horizontalScrollBar()->setValue(columnaIzquierda_);
  ajustando_ = false;
}

// Scrolling by whole rows ignores the pixel deltas and reads the positions straight from the bars.
void TRejillaHorario::scrollContentsBy(int, int) {
  if (ajustando_) return;
  const int fila = verticalScrollBar()->value();
  const int col = horizontalScrollBar()->value();
  const bool cambio = fila != filaSuperior_ || col != columnaIzquierda_;
  filaSuperior_ = fila;
  columnaIzquierda_ = col;
  viewport()->update();
  if (cambio && AlDesplazar) AlDesplazar();
}

void TRejillaHorario::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // The viewport size sets the largest first row, so resizing may pull the view back; AlDesplazar
  // is not called here.
  filaSuperior_ = std::clamp(filaSuperior_, 1, MaxFilaSuperior());
  columnaIzquierda_ = std::clamp(columnaIzquierda_, 1, MaxColumnaIzquierda());
  AjustarBarras();
}

// A row is passed only if it ends before the viewport's bottom. With altos_ {20, 30, 30, 30},
// height 85 and top row 1, rows 1 and 2 end at 50 and 81, and row 3 starts at 83, so 3 is
// returned.
int TRejillaHorario::UltimaFilaVisible() const {
  int y = altos_[0] + 1, fila = filaSuperior_;
  const int alto = viewport()->height();
  while (fila < NumFilas() && y + altos_[fila] < alto) y += altos_[fila++] + 1;
  return std::min(fila, NumFilas() - 1);
}

int TRejillaHorario::UltimaColumnaVisible() const {
  int x = anchos_[0] + 1, col = columnaIzquierda_;
  const int ancho = viewport()->width();
  while (col < NumColumnas() && x + anchos_[col] < ancho) x += anchos_[col++] + 1;
  return std::min(col, NumColumnas() - 1);
}

int TRejillaHorario::AltoVisible() const {
  // Starting at -1 leaves out the line after the last visible row. Three visible rows of 30 give
  // -1 + 3 * 31 = 92, which can exceed the viewport when the last row is only partly shown.
  int alto = -1;
  for (int f = filaSuperior_; f <= UltimaFilaVisible() && f < NumFilas(); ++f) alto += altos_[f] + 1;
  return std::max(alto, 0);
}

int TRejillaHorario::AnchoVisible() const {
  int ancho = -1;
  for (int c = columnaIzquierda_; c <= UltimaColumnaVisible() && c < NumColumnas(); ++c) ancho += anchos_[c] + 1;
  return std::max(ancho, 0);
}

QRect TRejillaHorario::RectCelda(int columna, int fila) const {
  if (columna < 0 || columna >= NumColumnas() || fila < 0 || fila >= NumFilas()) return {};
  // Data cells scrolled off above or to the left get no rectangle. Fixed cells, and cells past the
  // bottom or right edge, still get one.
  if ((columna > 0 && columna < columnaIzquierda_) || (fila > 0 && fila < filaSuperior_)) return {};
  int x = 0, y = 0;
  if (columna > 0) {
    // Data cells start after the fixed cell and its line. With anchos_ {40, 50, 50} and left
    // column 1, column 2 starts at x = 41 + 51 = 92.
    x = anchos_[0] + 1;
    for (int c = columnaIzquierda_; c < columna; ++c) x += anchos_[c] + 1;
  }
  if (fila > 0) {
    y = altos_[0] + 1;
    for (int f = filaSuperior_; f < fila; ++f) y += altos_[f] + 1;
  }
  return QRect(x, y, anchos_[columna], altos_[fila]);
}

bool TRejillaHorario::CeldaEnPunto(int x, int y, int& columna, int& fila) const {
  columna = fila = -1;
  if (x < 0 || y < 0) return false;
  // A line belongs to the cell before it.
  auto buscar = [](const std::vector<int>& tam, int primero, int p) {
    // With anchos_ {40, 50, 50} and left column 1, x = 40 gives 0, x = 41 and x = 91 give 1, x =
    // 142 gives 2, and x = 143 gives -1.
    if (p <= tam[0]) return 0;
    int inicio = tam[0] + 1;
    for (int i = primero; i < static_cast<int>(tam.size()); ++i) {
      if (p <= inicio + tam[i]) return i;
      inicio += tam[i] + 1;
    }
    return -1;
  };
  columna = buscar(anchos_, columnaIzquierda_, x);
  fila = buscar(altos_, filaSuperior_, y);
  return columna >= 0 && fila >= 0;
}

bool TRejillaHorario::CeldaCompleta(int columna, int fila) const {
  const QRect r = RectCelda(columna, fila);
  // A cell with no rectangle does not count as complete.
  if (r.isNull()) return false;
  return r.x() + r.width() <= viewport()->width() && r.y() + r.height() <= viewport()->height();
}

void TRejillaHorario::MostrarMarca(const QRect& r) {
  marca_->setGeometry(r);
  marca_->show();
  marca_->raise();
}

void TRejillaHorario::OcultarMarca() { marca_->hide(); }
bool TRejillaHorario::MarcaVisible() const { return marca_->isVisible(); }
// The area returned is the marker grown by one pixel on each side.
QRect TRejillaHorario::RectMarca() const { return marca_->geometry().adjusted(-1, -1, 1, 1); }

void TRejillaHorario::HacerVisible(int columna, int fila) {
  // Scrolling up jumps straight to the row. Scrolling down moves one row at a time until
  // UltimaFilaVisible reaches it, so a row left partly shown counts as visible, and AlDesplazar
  // fires once per step.
  if (fila < filaSuperior_) {
    FijarTopRow(fila);
  } else {
    while (fila > UltimaFilaVisible() && filaSuperior_ < MaxFilaSuperior()) FijarTopRow(filaSuperior_ + 1);
  }
  if (columna < columnaIzquierda_) {
    FijarLeftCol(columna);
  } else {
    while (columna > UltimaColumnaVisible() && columnaIzquierda_ < MaxColumnaIzquierda())
      FijarLeftCol(columnaIzquierda_ + 1);
  }
  viewport()->update();
}

void TRejillaHorario::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  const int ultimaFila = UltimaFilaVisible();
  const int ultimaCol = UltimaColumnaVisible();
  const int w = viewport()->width(), h = viewport()->height();
  // The lines first (the owner's painting may cover them), as far as the
  // cells reach.
  int derecha = anchos_[0] + 1, abajo = altos_[0] + 1;
  // These sums end one past the last data line; the -1 below turns them into that line's
  // coordinate, cut to the viewport.
  for (int c = columnaIzquierda_; c <= ultimaCol && c < NumColumnas(); ++c) derecha += anchos_[c] + 1;
  for (int f = filaSuperior_; f <= ultimaFila && f < NumFilas(); ++f) abajo += altos_[f] + 1;
  derecha = std::min(derecha - 1, w);
  abajo = std::min(abajo - 1, h);
  // Lines after the fixed row and column use Dark; lines between data cells use Midlight.
  const QColor lineaFija = pal.color(QPalette::Dark);
  const QColor lineaDatos = pal.color(QPalette::Midlight);
  p.setPen(lineaFija);
  p.drawLine(anchos_[0], 0, anchos_[0], abajo);
  p.drawLine(0, altos_[0], derecha, altos_[0]);
  p.setPen(lineaDatos);
  int x = anchos_[0] + 1;
  for (int c = columnaIzquierda_; c <= ultimaCol && c < NumColumnas(); ++c) {
    x += anchos_[c];
    p.drawLine(x, 0, x, abajo);
    ++x;
  }
  int y = altos_[0] + 1;
  for (int f = filaSuperior_; f <= ultimaFila && f < NumFilas(); ++f) {
    y += altos_[f];
    p.drawLine(0, y, derecha, y);
    ++y;
  }
  // Without a painter callback only the lines appear.
  if (!DibujarCelda) return;
  auto celda = [&](int c, int f) {
    const QRect r = RectCelda(c, f);
    if (r.isNull()) return;
    // Saving and restoring keeps the pen, font or clip that the owner sets from reaching the next
    // cell.
    p.save();
    DibujarCelda(p, c, f, r);
    p.restore();
  };
  // Row by row, from the top left, as a grid asks its cells.
  for (int f : {0}) {
    // In each row the fixed cell is asked for before the data cells.
    celda(0, f);
    for (int c = columnaIzquierda_; c <= ultimaCol && c < NumColumnas(); ++c) celda(c, f);
  }
  for (int f = filaSuperior_; f <= ultimaFila && f < NumFilas(); ++f) {
    celda(0, f);
    for (int c = columnaIzquierda_; c <= ultimaCol && c < NumColumnas(); ++c) celda(c, f);
  }
}

void TRejillaHorario::mousePressEvent(QMouseEvent* e) {
  // Taking focus on a click lets the keys reach keyPressEvent afterwards.
  setFocus(Qt::MouseFocusReason);
  const QPoint pt = e->position().toPoint();
  int c = -1, f = -1;
  // Only data cells become current. The cell changes without scrolling or repainting, and
  // AlPulsar, called on every press, already sees the new Col() and Row().
  if (CeldaEnPunto(pt.x(), pt.y(), c, f) && c >= 1 && f >= 1) {
    col_ = c;
    fila_ = f;
  }
  if (AlPulsar) AlPulsar(e->button(), e->modifiers(), pt.x(), pt.y());
}

void TRejillaHorario::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (AlSoltar) AlSoltar(e->button(), e->modifiers(), pt.x(), pt.y());
}

void TRejillaHorario::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (AlMover) AlMover(e->modifiers(), pt.x(), pt.y());
}

void TRejillaHorario::mouseDoubleClickEvent(QMouseEvent*) {
  if (AlDobleClic) AlDobleClic();
}

void TRejillaHorario::keyPressEvent(QKeyEvent* e) {
  int c = col_, f = fila_;
  // Page Up and Page Down move by the number of visible data rows less one, the same as the
  // vertical bar's page step.
  const int pagina = std::max(1, UltimaFilaVisible() - filaSuperior_);
  switch (e->key()) {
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
    case Qt::Key_PageUp:
      f -= pagina;
      break;
    case Qt::Key_PageDown:
      f += pagina;
      break;
    case Qt::Key_Home:
      c = 1;
      break;
    case Qt::Key_End:
      c = NumColumnas() - 1;
      break;
    default:
      // Other keys go to the scroll area's own handling.
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
  // Moves are clamped to the data cells first, so Left at column 1 stays there, and
  // FijarCeldaActual scrolls the view to follow.
  FijarCeldaActual(std::clamp(c, 1, std::max(NumColumnas() - 1, 1)), std::clamp(f, 1, std::max(NumFilas() - 1, 1)));
  e->accept();
}

void TRejillaHorario::keyReleaseEvent(QKeyEvent* e) {
  // Auto-repeat releases are dropped, so the owner hears one release for each physical key.
  if (e->isAutoRepeat()) return;
  if (AlSoltarTecla) AlSoltarTecla(e->key());
}

void TRejillaHorario::wheelEvent(QWheelEvent* e) {
  // One wheel notch reports 120. A delta of 240 away from the user gives pasos 2 and moves the top
  // row up by two. Smaller deltas round to 0 and are dropped, yet the event is still accepted, so
  // it does not reach the parent.
  const int pasos = e->angleDelta().y() / 120;
  if (pasos != 0) FijarTopRow(filaSuperior_ - pasos);
  e->accept();
}

}  // namespace views
