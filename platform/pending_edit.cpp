#include "platform/pending_edit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace platform {

namespace {

// The item view whose open cell editor holds w, and that editor.
QAbstractItemView* VistaDelEditor(QWidget* w, QWidget*& editor) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    auto* vista = qobject_cast<QAbstractItemView*>(p);
    if (!vista) continue;
    const QModelIndex i = vista->currentIndex();
    QWidget* e = i.isValid() ? vista->indexWidget(i) : nullptr;
    if (e && (e == w || e->isAncestorOf(w))) {
      editor = e;
      return vista;
    }
  }
  return nullptr;
}

}  // namespace

void commitPendingEdit() {
  QPointer<QWidget> w = QApplication::focusWidget();
  if (!w) return;
  QWidget* editor = nullptr;
  if (QAbstractItemView* vista = VistaDelEditor(w, editor)) {
    if (QAbstractItemDelegate* d = vista->itemDelegateForIndex(vista->currentIndex())) emit d->commitData(editor);
    return;
  }
  // Fields write what was typed when they lose the focus; the focus stays,
  // so the widget is told it has it again.
  QFocusEvent fuera(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(w, &fuera);
  if (!w) return;
  QFocusEvent dentro(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(w, &dentro);
}

}  // namespace platform
