#pragma once
// Moving and resizing controls at run time, as a form designer does. The
// control the sizer points at (its target) gets eight grab handles on its
// parent, around its bounds: dragging the target moves it, dragging a
// handle resizes it from that side or corner. A registered control becomes
// the target when it is pressed with a button the sizer listens to.
//
// Options: a grid whose multiples the moved and resized edges snap to, a
// minimum size, and a resize-only mode (the target cannot be moved; its
// handles are drawn hollow). The owner decides which controls may be
// targets (targetChanging) and sets the options for each one
// (targetChanged). Handles are named "SizeHandle0".."SizeHandle7" (top
// left, top, top right, right, bottom right, bottom, bottom left, left).

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

class SizeHandle;

class SizeControl : public QObject {
  Q_OBJECT
 public:
  explicit SizeControl(QObject* parent = nullptr);
  ~SizeControl() override;

  // Controls that become the target when pressed.
  void registerControl(QWidget* control);
  void unregisterControl(QWidget* control);

  QWidget* target() const { return target_; }
  // Points the sizer at a control, or at nothing (null). targetChanging may
  // refuse the control; nothing changes then and the answer is false.
  bool setTarget(QWidget* control);
  // Places the handles on the target's bounds again (after the target
  // changed its size by itself, say for a new font).
  void updateHandles();

  bool canMove() const { return canMove_; }
  void setCanMove(bool on);
  QSize minimumSize() const { return minimum_; }
  void setMinimumSize(const QSize& size) { minimum_ = size; }
  int gridSize() const { return grid_; }
  bool snapToGrid() const { return snap_; }
  void setGrid(int size, bool snap);
  Qt::MouseButtons buttons() const { return buttons_; }
  void setButtons(Qt::MouseButtons b) { buttons_ = b; }

  // Before the target changes (control may be null): clear allow to keep
  // the current target.
  std::function<void(QWidget* control, bool& allow)> targetChanging;
  // After it changed (null for nothing).
  std::function<void(QWidget* target)> targetChanged;
  // During and after a move or a resize by the mouse.
  std::function<void(QWidget* target)> moving, moved, resizing, resized;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class SizeHandle;
  void showHandles(bool on);
  int snap(int value) const;
  // A handle dragged to a point of the target's parent.
  void dragHandle(int handle, const QPoint& inParent, bool finished);

  std::vector<QPointer<QWidget>> controls_;
  QPointer<QWidget> target_;
  std::vector<QPointer<SizeHandle>> handles_;
  bool canMove_ = true;
  QSize minimum_{5, 5};
  int grid_ = 8;
  bool snap_ = false;
  Qt::MouseButtons buttons_ = Qt::LeftButton | Qt::RightButton;
  // A move in progress: where the press was (in the parent) and where the
  // target was then.
  bool moving_ = false;
  bool moved_ = false;
  QPoint pressAt_, startPos_;
};

}  // namespace platform
