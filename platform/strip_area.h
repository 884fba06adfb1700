#pragma once
// A band of controls above a grid (a record's fields, a filter bar) that
// keeps its height and scrolls sideways where the room is narrower than
// the band: the window around it can be narrower than the band's controls
// without cutting any of them, and the grid below keeps its own width.

#include <QScrollArea>

namespace platform {

class StripArea : public QScrollArea {
  Q_OBJECT
 public:
  // Takes the band in; the band keeps its name and its children, and the
  // area is shown and hidden with it.
  explicit StripArea(QWidget* band, QWidget* parent = nullptr);

  // As wide as the band asks. The height of both is the band's, with the
  // scroll bar's below it while the band is wider than the area.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when the band is wider than an area that wide leaves it.
  bool NeedsBar(int width) const;
  int HeightFor(int width) const;
  bool bar_ = false;
};

}  // namespace platform
