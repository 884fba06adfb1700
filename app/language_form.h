#pragma once
// The language dialog: switches the program's language among the language
// files of the start folder and edits the texts of the current language
// file, one section at a time.

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace shell {

class TMainForm;

// Path of the language file being edited and the section shown; kept
// between openings of the dialog.
extern std::string RutaIdioma;
extern std::string SeccionIdioma;

class TFormCambioIdioma2 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCambioIdioma2(TMainForm* ventana, QWidget* owner = nullptr);

  void ComboBoxSeccionesChange();
  void ComboBoxIdiomasChange();
  void BSalirClick();
  void BRecuperarClick();
  // Writes the edited section into the language file, then translates the
  // open windows again and re-reads the standard words.
  void AplicarIdioma();

  QLabel* labIdioma = nullptr;
  QComboBox* ComboBoxIdiomas = nullptr;
  QComboBox* ComboBoxSecciones = nullptr;
  QPushButton* BSalir = nullptr;
  QPushButton* BRecuperar = nullptr;
  QTableWidget* ValueListEditor1 = nullptr;

 private:
  void FormCreate();
  void LlenarSecciones();
  void TitulosEditor();
  TMainForm* ventana_;
  bool llenando_ = false;
};

}  // namespace shell
