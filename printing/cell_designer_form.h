#pragma once
// TFormConfCelda: the cell layout designer. It edits what a timetable cell
// shows for one kind of solution view: which of the 21 elements appear,
// where each sits inside a line of the cell (the blue band stands for one
// line) and in which font, how many lines a cell has, which hours are
// shown, and the display switches. Elements move and resize on a grid of
// 8 pixels.
//
// "Borrar elemento" and the two default buttons change the record at once;
// OK writes the rest.

#include "printing/element_designer.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace views {
class TMarcoSoluc;
}

namespace printing {

class TFormConfCelda : public TDisenadorElementos {
  Q_OBJECT
 public:
  TFormConfCelda(QWidget* owner, shell::TConfigVista* config);

  // --- components
  QPushButton *BDefecto = nullptr, *BDefecto2 = nullptr, *BFuenteTextos = nullptr;
  QLabel* LExplicacion = nullptr;
  QSpinBox *SpinNLin = nullptr, *SpinDesde = nullptr, *SpinHasta = nullptr;
  QCheckBox *CBColor = nullptr, *CBAcumularGrupos = nullptr, *CBRepEnCadaCelda = nullptr,
            *CBOcultarColumnaHoras = nullptr;
  // Carried through the dialog unchanged (the print selection sets them).
  QCheckBox *CBLineas = nullptr, *CBBorrador = nullptr, *CBComentarios = nullptr, *CBListaProf = nullptr,
            *CBUnoSolo = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
  int ColorOtrosTextos = 0;

  // --- handlers
  void FormCreate();
  void FormActivate();
  void CargarCelda();
  void BDefectoClick();
  void BDefecto2Click();
  void BFuenteTextosClick();
  void BOKClick();

 protected:
  const char* CodigoDeTipo(int tipo) const override;
  QString TextoAlAnadir(int tipo) const override;
  TCodigoElemento* Codigos() override { return Config->CodigosElementoCelda; }
  shell::TRectVista* Rectangulos() override { return Config->RectElementoCelda; }
  int PrimeraFuente() const override { return 0; }
  bool PermitirObjetivo(QWidget* control) const override;
  void AjustarSizer(QWidget* objetivo) override;
  void showEvent(QShowEvent* e) override;

 private:
  void CrearComponentes();
  void ValoresPorDefecto(bool grande);
  bool activado_ = false;
};

// The view's cell-configuration command (the seam views::Servicios
// .ConfigurarCelda): the designer on the view's ConfigActual, translated,
// modal; the view lays its grid out again afterwards whatever the result.
// True when the designer closed with OK.
bool ConfigurarCeldaVista(views::TMarcoSoluc& vista);

}  // namespace printing
