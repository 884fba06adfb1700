#pragma once
// The weight-sets editor TFormConfGenAv2 ("Configurar generación avanzada"),
// opened by the generation dialog's "Modificar configuraciones": a navigator
// over confgen.DBF with insert and delete, the description and the five
// weights of the current set. It opens on the set of the current weights
// (the first set when none has them). Every value is posted as it is
// entered; OK stores what is still being typed.

#include <QDialog>
#include <vector>

class QPushButton;

namespace platform {
class DbMemo;
class DbNavigator;
class DbSpinBox;
}  // namespace platform

namespace generation {

class TFormConfGenAv2 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormConfGenAv2(QWidget* owner = nullptr);
  ~TFormConfGenAv2() override;

  void BOKClick();

 private:
  platform::DbNavigator* wwDBNavigator1 = nullptr;
  platform::DbMemo* wwDBEdit1 = nullptr;
  std::vector<platform::DbSpinBox*> pesos_;
  QPushButton* BOK = nullptr;
};

// The editor while it is open.
extern TFormConfGenAv2* FormConfGenAv2;

}  // namespace generation
