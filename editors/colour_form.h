#pragma once
// The colour and fill-style picker: a modal dialog with two lists of custom
// colours (background and font), the fill style used by printed timetables,
// samples of the result and the standard colour dialog for any other
// background colour. The caller sets the three values, shows the dialog
// and reads them after OK. Colours are 0x00BBGGRR values.

#include <QDialog>
#include <string>

#include "editors/colour_sample.h"

class QColorDialog;
class QComboBox;
class QListWidget;
class QPushButton;

namespace platform {
class DbfCursor;
}

namespace editors {

class TFormColor : public QDialog {
  Q_OBJECT
 public:
  explicit TFormColor(QWidget* dueno = nullptr);

  int ColorFondo = 0;
  int ColorLetra = 0;
  int EstiloFondo = 0;

  // Shows the incoming values: samples, list selections and style names.
  void FormActivate();
  void fcColorListFondoDblClick();
  void fcColorListLetraDblClick();
  void ComboBoxEstiloChange();
  void BOtrosColoresClick();

  QListWidget* fcColorListFondo = nullptr;
  QListWidget* fcColorListLetra = nullptr;
  QComboBox* ComboBoxEstilo = nullptr;
  TMuestrasColor Muestras;
  QPushButton* BOtrosColores = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool activando_ = false;
};

// The three colour fields of a row (COLORFONDO, ESTILOFOND, COLORFUENT).
struct TColoresFila {
  int fondo = 0;
  int estilo = 0;
  int letra = 0;
};

// The picker's caller protocol over a row: the values are read from the
// current row of tabla (an empty colour leaves 0; a text that is no whole
// number is reported and the picker is not shown), the picker is shown
// owned by dueno, translated and captioned with the translation of
// claveTitulo, and on OK the three values go into the row as decimal text
// and the row is posted. True on OK, with the values in colores.
bool ElegirColoresFila(QWidget* dueno, platform::DbfCursor& tabla, const char* claveTitulo,
                       const char* tituloPorDefecto, TColoresFila& colores);

// Paints a sample pair from the current row of a table with colour fields:
// a colour or style field that is empty or no whole number leaves its
// sample as it was (an empty style paints solid).
void PintarMuestrasFila(TMuestrasColor& muestras, const platform::DbfCursor& fila);

}  // namespace editors
