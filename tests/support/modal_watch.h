#pragma once
// Watches the modal dialogs that come up through their real exec(), with no
// modal driver installed: a timer finds QApplication::activeModalWidget()
// and answers it (Cancel, unless the test gives an answer for its name).
// Every showing of a modal dialog is recorded, so a dialog that never opens
// or opens twice shows in the list.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QDialog;

namespace testsupport {

class ModalWatch : public QObject {
 public:
  // Works on the dialog (it may press buttons that open further dialogs,
  // which are watched the same way) and gives the result to close it with.
  using Answer = std::function<int(QDialog&)>;

  ModalWatch();
  ~ModalWatch() override;

  // The answer for dialogs of that object name (or class name when the
  // dialog has none).
  void answer(const QString& name, Answer a) { answers_[name] = std::move(a); }

  // The name of every modal dialog shown, in order, once per showing.
  std::vector<std::string> shown;
  // Dialogs that stayed up after their answer: they had to be forced shut.
  std::vector<std::string> stuck;

  static QString nameOf(const QObject& o);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tick();

  QTimer timer_;
  std::map<QString, Answer> answers_;
  // The dialogs answered since they were last shown; the last one answered
  // and the ticks it has stayed up since.
  std::set<const QDialog*> answered_;
  QPointer<QDialog> waiting_;
  int waitingTicks_ = 0;
};

// The watched dialog's button of that name pressed; the dialog's result.
int PressButton(QDialog& dialog, const char* name);

}  // namespace testsupport
