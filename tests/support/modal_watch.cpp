#include "support/modal_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <gtest/gtest.h>

namespace testsupport {

ModalWatch::ModalWatch() {
  qApp->installEventFilter(this);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_.start(10);
}

ModalWatch::~ModalWatch() { qApp->removeEventFilter(this); }

QString ModalWatch::nameOf(const QObject& o) {
  return o.objectName().isEmpty() ? QString::fromLatin1(o.metaObject()->className()) : o.objectName();
}

bool ModalWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow() && dialog->testAttribute(Qt::WA_ShowModal)) {
      shown.push_back(nameOf(*dialog).toStdString());
      answered_.erase(dialog);  // each showing is answered
    }
  }
  return false;
}

void ModalWatch::tick() {
  if (waiting_ && waiting_ == QApplication::activeModalWidget()) {
    // Answered, yet still up after a second: forced shut, and said so.
    if (++waitingTicks_ < 100) return;
    stuck.push_back(nameOf(*waiting_).toStdString());
    waiting_->QDialog::done(QDialog::Rejected);
    return;
  }
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || answered_.count(dialog)) return;
  answered_.insert(dialog);
  // The answer runs from the dialog's own loop, not from this timer, so
  // that a dialog it opens is found by the next ticks.
  QPointer<QDialog> d(dialog);
  QMetaObject::invokeMethod(
      this,
      [this, d] {
        if (!d) return;
        const auto a = answers_.find(nameOf(*d));
        const int result = a != answers_.end() ? a->second(*d) : int(QDialog::Rejected);
        if (!d || !d->isVisible()) return;
        waiting_ = d;
        waitingTicks_ = 0;
        if (result == QDialog::Rejected)
          d->reject();
        else if (result == QDialog::Accepted)
          d->accept();
        else
          d->done(result);
      },
      Qt::QueuedConnection);
}

int PressButton(QDialog& dialog, const char* name) {
  auto* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  EXPECT_NE(b, nullptr) << name << " in " << ModalWatch::nameOf(dialog).toStdString();
  if (b) b->click();
  return dialog.result();
}

}  // namespace testsupport
