#pragma once
// The application object of the three programs. Every event is delivered
// inside a try block: an exception that a handler lets out (a working table
// that cannot be written on a full disk, ...) ends the command that raised
// it, is reported, and the event loop goes on. Without this, an exception
// leaving an event handler ends the program and the user's unsaved work
// with it.

#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// Reports an exception caught at the event dispatch. The program installs
// the report that tells the user (a message box); while none is installed,
// an exception ends the program as an uncaught one does (stderr, then
// std::terminate).
using ExceptionReport = std::function<void(std::exception_ptr)>;
void setExceptionReport(ExceptionReport report);

// Reports an exception as the dispatch does. For the handlers that Qt's own
// widgets call back (a tab bar's change of tab): they catch it themselves,
// because Qt's widget library is built without unwind cleanups and an
// exception crossing it leaves that library's state half undone.
void reportException(std::exception_ptr error);

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
