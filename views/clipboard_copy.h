#pragma once
// The copy of a solution view's timetables to the clipboard: the selection
// dialog TFormSelecClip and the two copies (single timetables for the views
// of one teacher, group or room; one table for the views of all of them).
// The text itself is built in views/core/clipboard_text.*.

#include <QDialog>
#include <vector>

#include "views/core/clipboard_text.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace views {

class TMarcoSoluc;

class TFormSelecClip : public QDialog {
  Q_OBJECT
 public:
  // tipoVista names the timetables in the caption and shows the department
  // choice on the teacher pages.
  TFormSelecClip(int tipoVista, QWidget* owner = nullptr);

  // Checking the markers unchecks the identifier and both headers.
  void CBMarcasClick();
  // The choices as the copy reads them.
  TOpcionesPortapapeles Opciones() const;

  QLabel *LDesde, *Lhasta, *LAbrev, *LDepart, *LTexto;
  QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
  QComboBox* EdDepart;
  QCheckBox *CBHorActual, *CBIdent, *CBDias, *CBHoras, *CBMarcas;
  QPushButton *BOK, *BCancelar;
};

// The entity ids of a view's kind in the order of the data-entry grid (the
// data module's table, its current index); every entity in memory by number
// without a data module.
std::vector<int> IdsEnOrdenRejilla(int clase);

// The copies; each asks for its options first and leaves the clipboard
// untouched when the dialog is cancelled.
void CopiarHorariosPortapapeles(TMarcoSoluc& vista);
void CopiarCuadroPortapapeles(TMarcoSoluc& vista);
// The copy the main window's copy button makes for the view's mode.
void CopiarPortapapeles(TMarcoSoluc& vista);

}  // namespace views
