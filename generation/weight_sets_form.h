#pragma once
// The weight-sets editor TFormConfGenAv2 ("Configurar generación avanzada"),
// opened by the generation dialog's "Modificar configuraciones": a navigator
// over confgen.DBF with insert and delete, the description and the five
// weights of the current set. It opens on the set of the current weights
// (the first set when none has them); OK posts the set being edited.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class DbfNavigator;
class DbfFieldBinding;
}  // namespace platform

namespace generation {

class TFormConfGenAv2 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormConfGenAv2(QWidget* owner = nullptr);
  ~TFormConfGenAv2() override;

  void BOKClick();

 private:
  platform::DbfNavigator* wwDBNavigator1 = nullptr;
  QPlainTextEdit* wwDBEdit1 = nullptr;
  QPushButton* BOK = nullptr;
  platform::DbfFieldBinding* enlace_ = nullptr;
};

// The editor while it is open.
extern TFormConfGenAv2* FormConfGenAv2;

}  // namespace generation
