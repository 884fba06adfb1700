#pragma once
// A grid that draws nothing of its own but its lines: a fixed first row and
// first column, rows and columns of given sizes with a one-pixel line after
// each, scrolled by whole rows and columns, a current cell moved by the
// keyboard and the mouse, and every visible cell handed to the owner to
// paint. The owner may paint across cell boundaries (a timetable's day
// column is painted whole when its first visible cell is asked for), so a
// repaint always asks for every visible cell.

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

class QPainter;

namespace views {

class TRejillaHorario : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TRejillaHorario(QWidget* parent = nullptr);

  // Sizes of every column and row (column 0 and row 0 are fixed).
  void FijarMedidas(std::vector<int> anchos, std::vector<int> altos);
  int NumColumnas() const { return static_cast<int>(anchos_.size()); }
  int NumFilas() const { return static_cast<int>(altos_.size()); }
  const std::vector<int>& Anchos() const { return anchos_; }
  const std::vector<int>& Altos() const { return altos_; }

  // The current cell (never a fixed one) and the first data row and
  // column shown.
  int Col() const { return col_; }
  int Row() const { return fila_; }
  void FijarCeldaActual(int columna, int fila);
  int TopRow() const { return filaSuperior_; }
  int LeftCol() const { return columnaIzquierda_; }
  void FijarTopRow(int fila);
  void FijarLeftCol(int columna);
  // The last data row and column at least partly shown.
  int UltimaFilaVisible() const;
  int UltimaColumnaVisible() const;
  // From the top of the first data row shown to the bottom of the last
  // (and the same across), lines included but the last.
  int AltoVisible() const;
  int AnchoVisible() const;

  // The cell under a point of the viewport (false when none), and whether
  // it lies wholly inside the visible area.
  bool CeldaEnPunto(int x, int y, int& columna, int& fila) const;
  bool CeldaCompleta(int columna, int fila) const;
  // The rectangle of a cell in the viewport (empty when it is not shown).
  QRect RectCelda(int columna, int fila) const;

  // The small black marker that shows the period under the pointer; the
  // viewport keeps what lies under it.
  void MostrarMarca(const QRect& r);
  void OcultarMarca();
  bool MarcaVisible() const;
  QRect RectMarca() const;

  // What the owner does: paint a cell, and hear the mouse and the keys.
  // Coordinates are those of the viewport.
  std::function<void(QPainter&, int columna, int fila, const QRect& r)> DibujarCelda;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> AlPulsar;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> AlSoltar;
  std::function<void(Qt::KeyboardModifiers, int x, int y)> AlMover;
  std::function<void()> AlDobleClic;
  std::function<void(int tecla)> AlSoltarTecla;
  std::function<void()> AlDesplazar;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  void AjustarBarras();
  // The largest first row (column) that still fills the viewport.
  int MaxFilaSuperior() const;
  int MaxColumnaIzquierda() const;
  void HacerVisible(int columna, int fila);

  std::vector<int> anchos_, altos_;
  int filaSuperior_ = 1, columnaIzquierda_ = 1;
  int col_ = 1, fila_ = 1;
  QWidget* marca_ = nullptr;
  bool ajustando_ = false;
};

}  // namespace views
