#include "platform/modal.h"

namespace platform {
namespace {
ModalDriver& driver() {
  static ModalDriver d;
  return d;
}
}  // namespace

int execModal(QDialog& dialog) {
  if (driver()) {
    dialog.show();
    const int result = driver()(dialog);
    dialog.hide();
    dialog.setResult(result);
    return result;
  }
  return dialog.exec();
}

void setModalDriver(ModalDriver d) { driver() = std::move(d); }

}  // namespace platform
