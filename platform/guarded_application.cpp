#include "platform/guarded_application.h"

#include <cstdio>

namespace platform {

namespace {

ExceptionReport& installedReport() {
  static ExceptionReport report;
  return report;
}

// True while a report runs: its message box runs a nested event loop, and
// an exception caught there (the same failing write met again by a
// repaint, say) is not reported on top of it.
bool& reporting() {
  static bool value = false;
  return value;
}

}  // namespace

void reportException(std::exception_ptr error) {
  if (!installedReport()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "uncaught exception in an event handler: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "uncaught exception in an event handler\n");
    }
    std::terminate();
  }
  if (reporting()) return;
  reporting() = true;
  try {
    installedReport()(error);
  } catch (...) {
    // A report that fails itself has nothing more to say.
  }
  reporting() = false;
}

void setExceptionReport(ExceptionReport report) { installedReport() = std::move(report); }

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportException(std::current_exception());
    return false;
  }
}

}  // namespace platform
