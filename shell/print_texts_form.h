#pragma once
// The printed-timetable texts dialog: the four title words, the weekday
// names, the period tables of both frames and the cell codes of frame 0.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {

class TFormCambioIdioma : public QDialog {
  Q_OBJECT
 public:
  explicit TFormCambioIdioma(QWidget* owner = nullptr);

  // Stores the four words (20 characters each) and writes them with the
  // weekday names into section Otros of the language file; closes with OK.
  void BOKClick();
  // A weekday name was edited: stored at once, the day labels follow.
  void OvcTableDiasDoneEdit();
  void MostrarNombresDias();

  QLineEdit* EdHorario = nullptr;
  QLineEdit* EdProf = nullptr;
  QLineEdit* EdGrup = nullptr;
  QLineEdit* EdAula = nullptr;
  QTableWidget* OvcTableDias = nullptr;
  QTableWidget* OvcTableHoras = nullptr;
  QTableWidget* OvcTableHoras2 = nullptr;
  QTableWidget* OvcTableDiasHoras = nullptr;
  QPushButton* BOK = nullptr;

 private:
  void FormCreate();
};

}  // namespace shell
