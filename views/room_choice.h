#pragma once
// The room-choice dialog TFormSelecAula: asked while a manual move is
// analysed, for a session that may use several rooms and whose room is not
// free at the new cells. It lists the free candidate rooms first and the
// busy rooms of the line after them, marked; "Cualquiera de las
// disponibles." takes the first free one for this and the following
// questions of the move.

#include <QDialog>

#include "generation/engine/manual_placement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace views {

class TFormSelecAula : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSelecAula(generation::TPreguntaAula& pregunta, QWidget* owner = nullptr);

  void CBCualquieraClick();
  void BOKClick();

  QLabel *labAulaActual, *labAulasDisp, *LEscriba, *LAula;
  QComboBox* CBAula;
  QCheckBox* CBCualquiera;
  QPushButton *BOK, *BCancelar;

 private:
  generation::TPreguntaAula& pregunta_;
};

// Shows the dialog modally through the modal helper: 1 confirmed, 0 cancelled.
int PreguntarAula(generation::TPreguntaAula& pregunta);

}  // namespace views
