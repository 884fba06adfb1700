#pragma once
// TFormSelecImprimir: the dialog shown before every printed timetable. It
// collects the choices of this one printout (which timetables, page size
// and margins) and edits the print part of the view configuration of the
// solution view's page: the print switches, the paper, the three report
// fonts and the page header, laid out by placing, moving and resizing up to
// ten header elements on a panel that stands for the header band.
//
// The dialog edits the record it is given in place: "Borrar elemento" and
// "Volver a valores por defecto" at once, OK the rest. OK checks every
// number first and writes nothing while one is wrong.

#include "printing/element_designer.h"
#include "views/core/view_vocabulary.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace platform {
class RadioGroup;
}

namespace printing {

class TFormSelecImprimir : public TDisenadorElementos {
  Q_OBJECT
 public:
  // config: the configuration of the solution view's page (ConfigActual);
  // its view kind decides what the dialog offers.
  TFormSelecImprimir(QWidget* owner, shell::TConfigVista* config);

  // After OK: the choices of this printout. SoloActual only for the
  // printout of one timetable per page (conSoloActual); the department
  // only on a teacher page; AbrevActual is the caller's.
  void CopiarSeleccion(TSeleccionImpresion& s, bool conSoloActual) const;

  // --- components
  QPushButton *BTitulo = nullptr, *BPagina = nullptr, *BNumero = nullptr, *BAbrev = nullptr, *BNombre = nullptr,
              *BTNCG = nullptr, *BDepartamento = nullptr, *BTutor = nullptr;
  QPushButton *BDefecto = nullptr, *BFuenteFila0 = nullptr, *BFuenteColum0 = nullptr, *BFuenteListados = nullptr;
  QGroupBox* GBPapel = nullptr;
  QComboBox* CBTamPapel = nullptr;
  QLineEdit *EditAncho = nullptr, *EditAlto = nullptr, *EditColumnas = nullptr;
  platform::RadioGroup* RGOrienta = nullptr;
  QGroupBox* GBMargenes = nullptr;
  QLineEdit *EditMargenSup = nullptr, *EditMargenInf = nullptr, *EditMargenDer = nullptr, *EditMargenIzq = nullptr;
  QCheckBox* CBHorActual = nullptr;
  QLineEdit *EdDesde = nullptr, *EdHasta = nullptr, *EdAbrevHorarios = nullptr;
  QLabel *LDepart = nullptr, *LabAbrev = nullptr;
  QComboBox* EdDepart = nullptr;
  QCheckBox *CBBorrador = nullptr, *CBColor = nullptr, *CBLineas = nullptr, *CBComentarios = nullptr,
            *CBListaProf = nullptr, *CBUnoSolo = nullptr, *CBAjustarCeldas = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;

  // The colours of the three report fonts the buttons hold.
  int ColorFila0 = 0, ColorColumna0 = 0, ColorListados = 0;

  // --- handlers
  void FormCreate();
  void MostrarCabecera();
  void BDefectoClick();
  void CBTamPapelChange();
  void BFuenteFila0Click();
  void BFuenteColum0Click();
  void BFuenteListadosClick();
  void BOKClick();

 protected:
  const char* CodigoDeTipo(int tipo) const override;
  QString TextoAlAnadir(int tipo) const override;
  TCodigoElemento* Codigos() override { return Config->CodigosElementoCabecera; }
  shell::TRectVista* Rectangulos() override { return Config->RectElementoCabecera; }
  int PrimeraFuente() const override { return 11; }
  bool PermitirObjetivo(QWidget* control) const override;
  void AjustarSizer(QWidget* objetivo) override;

 private:
  void CrearComponentes();
  QString CaptionCargada(int tipo) const;
  void ElegirFuenteBoton(QPushButton* boton);
};

}  // namespace printing
