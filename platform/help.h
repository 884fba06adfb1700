#pragma once
// Help contexts on widgets: a form (or a part of one) carries the number of
// its help section. F1 anywhere and the forms' help buttons open the help at
// the context of the widget they start from: its own, else the nearest one
// of the widgets that hold it, up to its window. With no context on the way
// the help opens at its contents. What opens the help is the handler of
// platform/core/help.h.

class QAbstractButton;
class QWidget;

namespace platform {

// Sets (0: clears) the help context of a widget.
void setHelpContext(QWidget* widget, int context);
// The context that applies to a widget: its own, else its parents' up to
// its window; 0 when none has one.
int helpContextOf(const QWidget* widget);

// F1 in any window of the application opens the help at the context of the
// focused widget (or of the window that gets the key). Installed once.
void installHelpKey();

// A button of the help kind: a click opens the help at the button's context
// (its own, else its form's, looked up at the click).
void makeHelpButton(QAbstractButton* button);

}  // namespace platform
