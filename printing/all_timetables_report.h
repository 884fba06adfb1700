#pragma once
// TFormHorarios: the report of all timetables of a kind (teachers, groups or
// rooms) as one table: a row per entity of the solution view's list, the
// days and periods side by side. A week wider than the page prints in
// horizontal passes: every row with the first columns that fit, then every
// row again with the next ones; the page header shows the day and period
// names of the pass. Every control is created once by CalcularDisposicion
// and only moved, captioned, shown and hidden per row.

#include <vector>

#include "platform/report.h"
#include "printing/core/all_timetables_layout.h"
#include "printing/core/cell_texts.h"
#include "printing/core/timetable_fill.h"
#include "printing/timetable_cells.h"
#include "views/core/view_vocabulary.h"

namespace shell {
struct TConfigVista;
}

namespace printing {

// The choices of the all-timetables printout in progress.
extern TSeleccionImpresion SeleccionHorarios;

class TFormHorarios {
 public:
  // tipo: 1 teachers, 2 groups, 3 rooms; config: the all view's record;
  // filas: the entities in the order the view lists them; vistos: the
  // room view's frame check boxes.
  TFormHorarios(int tipo, shell::TConfigVista& config, std::vector<int> filas, TMarcosVistos vistos = {});
  TFormHorarios(const TFormHorarios&) = delete;
  TFormHorarios& operator=(const TFormHorarios&) = delete;

  platform::Report QR;
  platform::ReportBand* HeaderBand = nullptr;
  platform::ReportBand* DetailBand = nullptr;
  platform::ReportLabel *LabTitulo = nullptr, *LabCentro = nullptr, *LabTesaluma = nullptr, *LabNombreST = nullptr;
  platform::ReportSystemData* QRSysData1 = nullptr;
  platform::ReportPicture* QRImage1 = nullptr;

  model::TRecurso* TablaEntidades = nullptr;
  shell::TConfigVista* ConfigImpresion = nullptr;
  int Tipo = 1;
  TMarcosVistos Vistos;
  std::vector<int> FilasVista;
  TDisposicionHorarios Disposicion;
  std::vector<TPasada> Pasadas;
  double AltoTextoColumna0 = 0, AltoTextoFila0 = 0;
  int Ultimo = -1;  // last cell element slot in use

  // --- state of a run
  int FilaActual = -1;
  int NumeroFila = 0;
  int PaginaHorizontal = 0;

  void FormCreate();
  void CalcularDisposicion();
  void QRBeforePrint(bool& print);
  bool QRNeedData();
  void ColocarCabecera();
  void DetailBandBeforePrint(bool& print);
  void Previsualizar();

  // The controls (null where none was made).
  platform::ReportShape* RectanguloCelda(int f, int d, int k) const;
  TLineaInforme LineaCelda(int f, int d, int k, int g) const;
  platform::ReportLabel* EtiquetaTexto(int f, int d, int k, int g) const;
  platform::ReportLabel* EtiquetaDia(int c) const;
  platform::ReportLabel* EtiquetaHora(int c, int f) const;

 private:
  void CrearCelda(int f, int d, int k);
  platform::ReportLabel* CrearEtiqueta(platform::ReportBand* banda, double width, double height);
  platform::ReportShape* CrearRectangulo(double width, double height);
  void ColocarCelda(int f, int d, int k, double left, double width);
  void EscribirFila(int entidad, int d, const TOcupacionDia& o);

  TImpresionCeldas impresion_;
  TControlesCeldas celdas_;
  std::vector<platform::ReportLabel*> dias_;
  std::vector<platform::ReportLabel*> horas_;
};

}  // namespace printing
