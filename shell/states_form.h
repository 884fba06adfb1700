#pragma once
// The dialogs of the safety nets: the saved states of the document
// ("Estados anteriores") and the autosave settings ("Copia de seguridad").

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace shell {

class TFormEstados : public QDialog {
  Q_OBJECT
 public:
  explicit TFormEstados(QWidget* owner = nullptr);
  int Ejecutar();

  void BRecuperarClick();
  void BBorrarClick();
  void BBorrartodosClick();

  QListWidget* ListBoxEstados = nullptr;
  QPushButton* BRecuperar = nullptr;
  QPushButton* BCancelar = nullptr;
  QPushButton* BBorrar = nullptr;
  QPushButton* BBorrartodos = nullptr;

 private:
  void FormCreate();
  int NumeroSeleccionado() const;  // 0 when nothing is selected
};

class TFormRespaldo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormRespaldo(QWidget* owner = nullptr);
  // Shows the dialog filled from the settings; on OK takes them back.
  int Ejecutar();

  QLineEdit* EdArchivo = nullptr;
  QSpinBox* SpinIntervalo = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;
};

}  // namespace shell
