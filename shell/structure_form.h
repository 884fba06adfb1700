#pragma once
// The timetable structure editor: inserts or deletes one hour of every day,
// or one whole day, keeping the timetable (shell/core/grid_shape.h).

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace shell {

class TFormModifEstructHorario : public QDialog {
  Q_OBJECT
 public:
  explicit TFormModifEstructHorario(QWidget* owner = nullptr);

  // Each runs its operation on the number shown in its list and closes the
  // dialog with OK, also when the operation did nothing; with Cancelar when
  // the user cancelled it at its question (everything stays as it was).
  void BInsertarHoraClick();
  void BEliminarHoraClick();
  void BInsertarDiaClick();
  void BEliminarDiaClick();

  QLabel* LTexto = nullptr;
  QComboBox* CBHora = nullptr;
  QComboBox* CBDia = nullptr;
  QPushButton* BInsertarHora = nullptr;
  QPushButton* BEliminarHora = nullptr;
  QPushButton* BInsertarDia = nullptr;
  QPushButton* BEliminarDia = nullptr;
  QPushButton* BCancelar = nullptr;

 private:
  // The number shown in a list, or 0 when it shows none.
  static int Numero(const QComboBox* lista);
  // Marks the document changed when the shape changed, and closes with OK;
  // closes with Cancelar when the operation was not done.
  void Terminar(bool hecho);
  int horas_ = 0, dias_ = 0;
};

}  // namespace shell
