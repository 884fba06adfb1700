#pragma once
// The find window of the data-entry frame: searches the column selected in
// the frame's current grid, forward or backward, and replaces whole cell
// values. It knows nothing of the entity behind the grid: it works on the
// frame's DatasetActual and GridActual at the moment a button is pressed.
// One instance (shell::FormBuscar), created by the frame's find command and
// kept; closing it only hides it.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dataentry {

class TFormBuscar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBuscar(QWidget* owner = nullptr);

  // The search step: 1 with the frame's dataset on the next match, 0 when
  // none was found (the dataset on its last or first row).
  int BuscarSiguiente();
  // The match test of the window's options.
  int Coincide(const QString& celda, const QString& buscado) const;

  void BBuscaClick();
  void BReemplazarClick();
  void ReemplazaTodo0Click();

  // RBDireccion: 0 forward (the default), 1 backward.
  int Direccion() const;
  void FijarDireccion(int indice);

  QLabel* LBuscar = nullptr;
  QLineEdit* TextoBuscar = nullptr;
  QLabel* LReemplazar = nullptr;
  QLineEdit* TextoReemplazar = nullptr;
  QGroupBox* RBDireccion = nullptr;
  QRadioButton* RBDireccion0 = nullptr;
  QRadioButton* RBDireccion1 = nullptr;
  QCheckBox* CBPalabraCompleta = nullptr;
  QCheckBox* CBMayoMin = nullptr;
  QPushButton* BBusca = nullptr;
  QPushButton* BReemplazar = nullptr;
  QPushButton* BReemplazaTodo = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace dataentry
