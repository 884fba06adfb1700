#pragma once
// Every modal dialog is shown through execModal, so that tests can drive a
// dialog (fill it, press a button by name) instead of blocking on exec().

#include <QDialog>
#include <functional>

class QBoxLayout;
class QDialogButtonBox;

namespace platform {

// Adds the OK and Cancel buttons ("OKBtn", "CancelBtn", by which tests and
// drivers press them) at the end of a dialog's layout; they accept and
// reject the dialog.
QDialogButtonBox* addOkCancelButtons(QDialog& dialog, QBoxLayout& layout);

// Runs the dialog modally, or hands it to the installed driver.
int execModal(QDialog& dialog);

// The driver receives the dialog, already shown, and returns its result.
// An empty function restores exec().
using ModalDriver = std::function<int(QDialog&)>;
void setModalDriver(ModalDriver driver);

// Installs a driver for the lifetime of a scope.
class ScopedModalDriver {
 public:
  explicit ScopedModalDriver(ModalDriver driver) { setModalDriver(std::move(driver)); }
  ~ScopedModalDriver() { setModalDriver({}); }
  ScopedModalDriver(const ScopedModalDriver&) = delete;
  ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;
};

}  // namespace platform
