#pragma once
// The session search dialog TFormBuscarSesion: the subject, teacher, group
// and room abbreviations and the session length a search looks for.

#include <QDialog>
#include <functional>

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

// The search button of the session forms: asks the criteria, runs aplicar
// (the form applies its pending reassignments) and, with criteria, searches
// from mostrada (raised to 0 first). When a session is found, mostrada
// becomes the one to show, the member after the ring's first one, and the
// answer is true; cancelled, without criteria or without a result, false.
bool BuscarSesionPedida(QWidget* owner, int& mostrada, const std::function<void()>& aplicar);

}  // namespace views
