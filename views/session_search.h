#pragma once
// The session search dialog TFormBuscarSesion: the subject, teacher, group
// and room abbreviations and the session length a search looks for.

#include <QDialog>

#include "model/records.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace views {

class TFormBuscarSesion : public QDialog {
  Q_OBJECT
 public:
  explicit TFormBuscarSesion(QWidget* owner = nullptr);

  QComboBox *wwDBLookupComboDlgNomAsg, *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos, *wwDBLookupComboDlgAulas;
  QLineEdit* EdSesion;
  QPushButton *BOK, *BCancelar;
};

// Shows the dialog modally (owned by owner); on OK copies the four
// abbreviations (at most 10 characters) and the session text (at most 4),
// each trimmed, into BuscaAsig, BuscaProf, BuscaGrupo, BuscaAula and
// BuscaSesion. False when cancelled: the criteria are left alone.
bool PedirCriteriosBusqueda(QWidget* owner);

// Refills a combo with the abbreviations of the records in use of a
// teacher, group or room table, keeping its text.
void LlenarAbreviaturas(QComboBox* c, const model::TRecurso* tabla, int cuenta, int capacidad);

// Refills a combo with the abbreviations of the subject names in use.
void LlenarNombresAsig(QComboBox* c);

// Whether any of the subject, teacher, group and room criteria is set.
bool HayCriteriosBusqueda();

}  // namespace views
