#pragma once
// What the page-header designer (print selection dialog) and the cell
// layout designer share: a panel that stands for the header band or for one
// line of a cell, up to ten elements laid on it (one per slot of the view
// configuration), the element buttons that pick a kind and let the user drop
// it on the panel, the sizer that moves and resizes elements and the panel,
// the font controls of the selected element, and the loading and writing of
// the slots (codes, rectangles, fonts) of a configuration.
//
// An element slot is in use exactly when its label is shown; its kind is
// Tipo[k] (0 none). The panel's switch TagPanel is 0 while an element waits
// to be dropped.

#include <QDialog>
#include <QFrame>
#include <functional>
#include <vector>

#include "shell/core/settings_file.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace platform {
class SizeControl;
}

namespace printing {

// The panel the elements lie on; a press on it reaches the designer unless
// the sizer took it.
class TPanelDiseno : public QFrame {
  Q_OBJECT
 public:
  explicit TPanelDiseno(QWidget* parent) : QFrame(parent) {}
  std::function<void(const QPoint&)> pulsado;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TDisenadorElementos : public QDialog {
  Q_OBJECT
 public:
  ~TDisenadorElementos() override;
  int Ejecutar();

  // --- shared components
  QScrollArea* ScrollBox1 = nullptr;
  TPanelDiseno* PanelCelda = nullptr;
  platform::SizeControl* SizeControl1 = nullptr;
  QPushButton* BFuente = nullptr;
  QFontComboBox* FontCombo = nullptr;
  QComboBox* FontSizeCombo = nullptr;
  QPushButton* BBorrar = nullptr;
  std::vector<QPushButton*> BotonesElemento;  // in kind order (kind i + 1)

  // --- members
  QLabel* Elementos[shell::NumElementosVista] = {};
  int Tipo[shell::NumElementosVista] = {};
  int ColorElemento[shell::NumElementosVista] = {};  // font colours, 0x00BBGGRR
  int ElementoEnColocacion = -1;
  int TagPanel = 100;
  shell::TConfigVista* Config = nullptr;
  int TipoVista = 0;  // views::TTipoVista of Config, 0 none

  bool EnUso(int k) const;
  // The selected element's slot, -1 when the sizer holds the panel or nothing.
  int ElementoSeleccionado() const;

  // --- handlers
  // An element button: labels the first free slot and waits for the drop.
  void ElegirElemento(int tipo);
  void PanelCeldaMouseDown(const QPoint& p);
  void CancelarColocacion();
  void FontComboChange();
  void FontSizeComboChange();
  void BFuenteClick();
  // Removes the selected element; its code is "." in the record at once.
  void BBorrarClick();

 protected:
  TDisenadorElementos(QWidget* owner, shell::TConfigVista* config);

  // What a designer says of its kinds.
  virtual const char* CodigoDeTipo(int tipo) const = 0;
  virtual QString TextoAlAnadir(int tipo) const = 0;
  // The record's slots this designer edits.
  using TCodigoElemento = char[shell::LongCodigoElemento];
  virtual TCodigoElemento* Codigos() = 0;
  virtual shell::TRectVista* Rectangulos() = 0;
  virtual int PrimeraFuente() const = 0;  // font slot of element 0
  // Whether the sizer may take a control (the panel or an element).
  virtual bool PermitirObjetivo(QWidget* control) const = 0;
  // Options of the sizer for the new target (the panel or an element).
  virtual void AjustarSizer(QWidget* objetivo) = 0;

  // Builds the panel (in that colour) in a scroll box, the ten element
  // labels (framed when asked), the sizer, the font controls and the delete
  // button; the layouts are the subclass's.
  void CrearComunes(bool bordeElementos, const QColor& colorPanel);
  QPushButton* CrearBotonElemento(const char* nombre, const QString& texto, int tipo);
  // A column with a widget on top, then the font commands of the selected
  // element and the delete button.
  QVBoxLayout* ColumnaFuente(QWidget* arriba);
  // Loads the slots of the record into the ten labels: each slot's kind by
  // its exact code (tipoDeCodigo), a sample caption (caption), its font and
  // rectangle; labels of slots in use shown. The panel takes ancho x alto.
  void CargarElementos(int ancho, int alto, const std::function<int(const char*)>& tipoDeCodigo,
                       const std::function<QString(int)>& caption);
  // Writes the slots into the record: shown labels their kind's code, their
  // bounds and font; hidden ones "." and the other-texts font.
  void EscribirElementos(const shell::TFuente& otrosTextos);
  // Font dialog on a font (the font dialog is named "FontDialog1"); true on OK.
  bool ElegirFuente(QFont& fuente);
  void MostrarFuenteEnCombos(const QFont& fuente);
  void HabilitarControlesFuente(bool on);
  void mousePressEvent(QMouseEvent* e) override;

  bool rellenandoCombos_ = false;

 private:
  void TargetChanging(QWidget* control, bool& permitir);
  void TargetChanged(QWidget* objetivo);
  void AjustarContenedor();
  bool cursorArrastre_ = false;
  QWidget* contenedor_ = nullptr;
};

// Named controls of the designers (texts in UTF-8): buttons that are never
// the default, check boxes and labels.
QPushButton* CrearBoton(QWidget* owner, const char* nombre, const char* texto);
QCheckBox* CrearCasilla(QWidget* owner, const char* nombre, const char* texto);
QLabel* CrearRotulo(QWidget* owner, const char* nombre, const char* texto);

// The panel size a record asks for, with the designers' fallbacks for a
// size below 10 pixels.
inline int MedidaPanel(int medida, int porDefecto) { return medida < 10 ? porDefecto : medida; }

}  // namespace printing
