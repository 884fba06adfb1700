#include "platform/modal.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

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
