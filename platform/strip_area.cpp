#include "platform/strip_area.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace platform {

StripArea::StripArea(QWidget* band, QWidget* parent) : QScrollArea(parent) {
  setObjectName(band->objectName() + QStringLiteral("Scroll"));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The band fills the width it is given, down to its own minimum; below
  // that it keeps its minimum and the bar scrolls it.
  setWidgetResizable(true);
  const bool oculta = band->testAttribute(Qt::WA_WState_ExplicitShowHide) && band->isHidden();
  setWidget(band);
  band->installEventFilter(this);
  if (oculta) band->hide();
}

bool StripArea::NeedsBar(int width) const {
  const QWidget* band = widget();
  return band && band->minimumSizeHint().width() > width - 2 * frameWidth();
}

int StripArea::HeightFor(int width) const {
  const QWidget* band = widget();
  if (!band) return 0;
  const int alto = std::max(band->sizeHint().height(), band->minimumSizeHint().height());
  return alto + 2 * frameWidth() + (NeedsBar(width) ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize StripArea::sizeHint() const {
  const QWidget* band = widget();
  return {(band ? band->sizeHint().width() : 0) + 2 * frameWidth(), HeightFor(width())};
}

QSize StripArea::minimumSizeHint() const {
  // As narrow as its scroll bar can be.
  return {horizontalScrollBar()->sizeHint().width() + 2 * frameWidth(), HeightFor(width())};
}

void StripArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The bar comes or goes with the width: the height the band needs
  // changes with it.
  const bool bar = NeedsBar(width());
  if (bar != bar_) {
    bar_ = bar;
    updateGeometry();
  }
}

bool StripArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget()) {
    switch (event->type()) {
      // A band whose controls change (a text translated, a control shown)
      // asks for another size.
      case QEvent::LayoutRequest:
        updateGeometry();
        break;
      // A band hidden or shown takes its area with it: a hidden band
      // leaves no empty strip.
      case QEvent::HideToParent:
        hide();
        break;
      case QEvent::ShowToParent:
        show();
        break;
      default:
        break;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace platform
