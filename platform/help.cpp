#include "platform/help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "platform/core/help.h"

namespace platform {
namespace {

constexpr const char* ContextProperty = "HelpContext";

// Takes F1 before any widget sees it: the key never reaches a widget of the
// program, so the first widget it is meant for decides.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;  // the window system's objects pass it on to a widget
    openHelp(helpContextOf(widget));
    return true;
  }
};

}  // namespace

void setHelpContext(QWidget* widget, int context) {
  if (widget) widget->setProperty(ContextProperty, context);
}

int helpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (const int context = w->property(ContextProperty).toInt(); context != 0) return context;
  return 0;
}

void installHelpKey() {
  static HelpKeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new HelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

void makeHelpButton(QAbstractButton* button) {
  if (!button) return;
  QObject::connect(button, &QAbstractButton::clicked, button, [button] { openHelp(helpContextOf(button)); });
}

}  // namespace platform
