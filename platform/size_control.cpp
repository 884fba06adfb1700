/*
 * Lets the user select, move and resize registered child widgets with the mouse. SizeControl
 * installs itself as event filter on each registered control. A press selects that control as the
 * target unless targetChanging refuses; when moving is allowed, drags move it by the mouse's
 * global delta, and the release reports the move. Eight SizeHandle widgets, placed on the target's
 * parent around its geometry, turn handle drags into dragHandle calls. These move the matching
 * edges, snapped to the grid and kept at the minimum size. The handles follow the target through
 * its Move, Resize, Show and Hide events.
 */
#include "platform/size_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kHandle = 7;

// Which edges a handle moves: left, top, right, bottom.
struct Edges {
  bool left, top, right, bottom;
};
// Indexed clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right, 4
// bottom-right, 5 bottom, 6 bottom-left, 7 left; updateHandles and CursorFor use the same order.
constexpr Edges kEdges[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

// Corners 0 and 4 share one diagonal cursor and 2 and 6 the other; 1 and 5 get the vertical one,
// and 3, 7 and any other index the horizontal one.
Qt::CursorShape CursorFor(int i) {
  switch (i) {
    case 0:
    case 4:
      return Qt::SizeFDiagCursor;
    case 2:
    case 6:
      return Qt::SizeBDiagCursor;
    case 1:
    case 5:
      return Qt::SizeVerCursor;
    default:
      return Qt::SizeHorCursor;
  }
}

}  // namespace

// One grab handle: a small square on the target's parent.
class SizeHandle : public QWidget {
 public:
  SizeHandle(SizeControl* owner, int index) : owner_(owner), index_(index) {
    setObjectName(QStringLiteral("SizeHandle%1").arg(index));
    setFixedSize(kHandle, kHandle);
    setCursor(CursorFor(index));
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    // Filled black when the target may be moved, hollow otherwise.
    p.setBrush(owner_->canMove() ? QBrush(Qt::black) : QBrush(Qt::white));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A drag starts only with a button SizeControl listens to; the event is accepted either way,
    // so it does not reach the parent.
    dragging_ = (e->button() & owner_->buttons()) != 0;
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The point is mapped into the parent's coordinates, the same ones the target's geometry uses,
    // since the handles share its parent.
    if (dragging_) owner_->dragHandle(index_, mapToParent(e->position().toPoint()), false);
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release sends the last position with finished true, which fires resized instead of
    // resizing.
    if (dragging_) owner_->dragHandle(index_, mapToParent(e->position().toPoint()), true);
    dragging_ = false;
    e->accept();
  }

 private:
  SizeControl* owner_;
  int index_;
  bool dragging_ = false;
};

SizeControl::SizeControl(QObject* parent) : QObject(parent) {}

SizeControl::~SizeControl() {
  // The handles are parented to the target's parent widget, not to this object, so they are
  // deleted here; a QPointer to a handle destroyed with its parent is null, and deleting null does
  // nothing.
  for (const auto& h : handles_) delete h.data();
}

void SizeControl::registerControl(QWidget* control) {
  if (!control) return;
  // A control registered twice keeps one entry and one event filter.
  for (const auto& c : controls_)
    if (c == control) return;
  controls_.emplace_back(control);
  control->installEventFilter(this);
}

void SizeControl::unregisterControl(QWidget* control) {
  if (!control) return;
  control->removeEventFilter(this);
  // Entries whose widget is gone are pruned at the same time.
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                 [&](const QPointer<QWidget>& c) { return c.isNull() || c == control; }),
                  controls_.end());
  // Clearing the target goes through setTarget, so the callbacks run and targetChanging may refuse
  // it.
  if (target_ == control) setTarget(nullptr);
}

bool SizeControl::setTarget(QWidget* control) {
  if (control == target_) return true;
  bool allow = true;
  // targetChanging may set allow to false; then nothing changes and the caller gets false.
  if (targetChanging) targetChanging(control, allow);
  if (!allow) return false;
  target_ = control;
  // A move in progress on the old target stops.
  moving_ = false;
  if (control) {
    QWidget* parent = control->parentWidget();
    // The handles live on the target's parent; one that went with an
    // earlier parent is made again.
    handles_.resize(8);
    for (int i = 0; i < 8; ++i) {
      // resize(8) keeps the existing entries; missing or destroyed handles show up as null and are
      // made here.
      if (!handles_[i]) handles_[i] = new SizeHandle(this, i);
      handles_[i]->setParent(parent);
    }
  }
  if (targetChanged) targetChanged(control);
  updateHandles();
  return true;
}

void SizeControl::showHandles(bool on) {
  for (const auto& h : handles_) {
    if (!h) continue;
    h->setVisible(on);
    if (on) {
      h->raise();
      h->update();
    }
  }
}

void SizeControl::updateHandles() {
  // The handles hide when there is no target or when the target is hidden within its parent.
  if (!target_ || !target_->isVisibleTo(target_->parentWidget())) {
    showHandles(false);
    return;
  }
  const QRect r = target_->geometry();
  // For a target at x 10 with width 20 (QRect::right() 29), the handle columns start at 6, 16 and
  // 27, so each 7-pixel square straddles its edge.
  const int xs[3] = {r.left() - kHandle / 2 - 1, r.center().x() - kHandle / 2, r.right() - kHandle / 2 + 1};
  const int ys[3] = {r.top() - kHandle / 2 - 1, r.center().y() - kHandle / 2, r.bottom() - kHandle / 2 + 1};
  const int pos[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  for (int i = 0; i < static_cast<int>(handles_.size()); ++i)
    if (handles_[i]) handles_[i]->move(xs[pos[i][0]], ys[pos[i][1]]);
  // showHandles raises each handle, keeping it above the target and its siblings.
  showHandles(true);
}

void SizeControl::setCanMove(bool on) {
  canMove_ = on;
  for (const auto& h : handles_)
    if (h) h->update();
}

void SizeControl::setGrid(int size, bool snap) {
  grid_ = std::max(1, size);
  snap_ = snap;
}

int SizeControl::snap(int value) const {
  if (!snap_ || grid_ <= 1) return value;
  // With grid 8, 13 becomes 16 and 11 becomes 8; lround rounds halves away from zero, so 12 gives
  // 16 and -12 gives -16.
  return static_cast<int>(std::lround(static_cast<double>(value) / grid_)) * grid_;
}

void SizeControl::dragHandle(int handle, const QPoint& p, bool finished) {
  if (!target_ || handle < 0 || handle >= 8) return;
  const Edges e = kEdges[handle];
  QRect r = target_->geometry();
  // right and bottom are exclusive (left plus width), unlike QRect::right(), so the width is a
  // plain subtraction.
  int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  if (e.left) left = snap(p.x());
  if (e.right) right = snap(p.x());
  if (e.top) top = snap(p.y());
  if (e.bottom) bottom = snap(p.y());
  // Below the minimum width, a dragged left edge is pulled back; otherwise right is pushed out.
  // With right 100 and minimum 20, dragging left to 95 gives left 80.
  if (right - left < minimum_.width()) {
    if (e.left)
      left = right - minimum_.width();
    else
      right = left + minimum_.width();
  }
  if (bottom - top < minimum_.height()) {
    if (e.top)
      top = bottom - minimum_.height();
    else
      bottom = top + minimum_.height();
  }
  target_->setGeometry(left, top, right - left, bottom - top);
  updateHandles();
  // Every intermediate step calls resizing; only the final one calls resized.
  if (finished) {
    if (resized) resized(target_);
  } else if (resizing) {
    resizing(target_);
  }
}

bool SizeControl::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      // Presses with other buttons pass through to the control.
      if (!(m->button() & buttons_)) return false;
      if (w != target_ && !setTarget(w)) return false;  // refused: the control handles the press itself
      // A press on the target is consumed even when moving is off, so the control itself never
      // sees it.
      moving_ = canMove_;
      moved_ = false;
      pressAt_ = m->globalPosition().toPoint();
      startPos_ = w->pos();
      return true;
    }
    case QEvent::MouseMove: {
      if (!moving_ || w != target_) return false;
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint delta = m->globalPosition().toPoint() - pressAt_;
      // The position comes from the global mouse delta added to the start position, so moving the
      // widget under the cursor does not feed back into the next delta.
      const QPoint to(snap(startPos_.x() + delta.x()), snap(startPos_.y() + delta.y()));
      // moving fires only when the snapped position actually changes.
      if (to != w->pos()) {
        w->move(to);
        moved_ = true;
        updateHandles();
        if (moving) moving(w);
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (w != target_) return false;
      // moved fires only if the widget changed position during this press.
      if (moving_ && moved_ && moved) moved(w);
      moving_ = false;
      return true;
    case QEvent::MouseButtonDblClick:
      // Double clicks on the target are swallowed.
      return w == target_;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // Geometry and visibility changes of the target reposition or hide the handles; the events
      // still reach the widget.
      if (w == target_) updateHandles();
      return false;
    default:
      return false;
  }
}

}  // namespace platform
