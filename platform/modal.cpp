#include "platform/modal.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace platform {
namespace {
ModalDriver& driver() {
  static ModalDriver d;
  return d;
}

// The dialogs being run by execModal, innermost last.
std::vector<const QDialog*>& running() {
  static std::vector<const QDialog*> r;
  return r;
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
  // exec() is virtual so that Qt's own dialogs (message box, print dialog)
  // run their overrides. A dialog whose own override of exec() comes back
  // here is already on its way to the screen: it gets QDialog's loop, never
  // a second round through its override.
  auto& r = running();
  if (std::find(r.begin(), r.end(), &dialog) != r.end()) return dialog.QDialog::exec();
  r.push_back(&dialog);
  struct Done {
    std::vector<const QDialog*>& r;
    ~Done() { r.pop_back(); }
  } done{r};
  return dialog.exec();
}

void setModalDriver(ModalDriver d) { driver() = std::move(d); }

QDialogButtonBox* addOkCancelButtons(QDialog& dialog, QBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
  return buttons;
}

}  // namespace platform
