#pragma once
// The about box: the product, the school centre's name and the centre
// identifier of the attendance service; a short code typed first shows a
// hidden picture.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace shell {

// The school centre's name shown in the about box.
extern std::string NombreCentro;

class TFormAcercade : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAcercade(QWidget* owner = nullptr);
  int Ejecutar();

  // Collects a typed character (code page 1252).
  void FormKeyPress(char tecla);

  QLabel* OvcLabelNombre = nullptr;
  QLabel* OvcLabelIdZelmoControl = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* BOK = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  char teclas_[20] = {};
  int numTeclas_ = 0;
};

}  // namespace shell
