#pragma once
// TFormHorario: the report of individual timetables (one teacher, group or
// room per detail band). It runs over the working table of the entity kind
// in that table's order; for each row it finds the in-memory entity of the
// same abbreviation, applies the print selection, and fills the grid that
// its layout built once: the page header laid out by the user, a column per
// day, a row per shown period (heights follow the periods' minutes), the
// sessions and free texts of the entity in the cells; below the grid the
// entity's comment and its subject list when asked.
//
// Every control is created once by PrepararPagina and only shown, hidden,
// moved and captioned per row, so a report of hundreds of timetables makes
// no controls per row.

#include <memory>
#include <string>
#include <vector>

#include "platform/report.h"
#include "printing/core/cell_texts.h"
#include "printing/core/print_selection.h"
#include "printing/core/timetable_fill.h"
#include "printing/core/timetable_layout.h"
#include "printing/timetable_cells.h"
#include "views/core/view_vocabulary.h"

namespace platform {
class DbfCursor;
class DbfReportSource;
}  // namespace platform

namespace shell {
struct TConfigVista;
}

namespace printing {

// The choices of the individual printout in progress.
extern TSeleccionImpresion SeleccionHorario;

class TFormHorario {
 public:
  // tipo: 1 teachers, 2 groups, 3 rooms; config: that view's record;
  // tabla: the open working table of the kind, in the order to print;
  // vistos: the room view's frame check boxes.
  TFormHorario(int tipo, shell::TConfigVista& config, platform::DbfCursor& tabla, TMarcosVistos vistos = {});
  ~TFormHorario();
  TFormHorario(const TFormHorario&) = delete;
  TFormHorario& operator=(const TFormHorario&) = delete;

  platform::Report QR;
  platform::ReportBand* DetailBand = nullptr;
  platform::ReportBand* SubDetailBand = nullptr;
  platform::ReportBand* QRSubDetail1 = nullptr;
  // Over the comment and subject list where they go on to a new page: the
  // timetable they belong to (LabContinuacion).
  platform::ReportBand* CabeceraSubDetalle = nullptr;
  platform::ReportLabel* LabContinuacion = nullptr;
  platform::ReportLabel *LabTitulo = nullptr, *LabCentro = nullptr, *LabTesaluma = nullptr, *LabTutor = nullptr,
                        *LabDepart = nullptr, *MemoComent = nullptr;
  platform::ReportSystemData *QRSysData1 = nullptr, *QRSysData2 = nullptr;
  platform::ReportDataText *ExprNombre = nullptr, *ExprAbrev = nullptr;
  platform::ReportExpressionText* ExprTNCG = nullptr;
  platform::ReportPicture* QRImage1 = nullptr;

  // --- members
  model::TRecurso* TablaRecursos = nullptr;
  shell::TConfigVista* Config = nullptr;
  int Tipo = 1;
  int IndiceActual = -1;
  TMarcosVistos Vistos;
  // Metrics, report pixels.
  double AltoLineaListado = 0, AnchoCaracter = 0, AltoTextoFila0 = 0;
  int U = 0;  // printable width of a column
  TRejillaImpresa Rejilla;
  int Ultimo = -1;  // last cell element slot in use

  // --- state of a run
  int ContadorHorarios = 0;
  int HorarioImpreso = 0;
  int ComentarioImpreso = 0;
  int LineaLista = 0;
  int NumLineasLista = 0;
  int FilasSubDetalle = 0;  // comment and list rows of the current timetable
  int DesbordeBanda = 0;
  TOcupacionDia OcupacionDia;
  std::vector<TLineaListaAsignaturas> ListasAsignaturas;

  // --- handlers and methods
  void FormCreate();
  void PrepararPagina();
  void QRBeforePrint(bool& print);
  void DetailBandBeforePrint(bool& print);
  bool SubDetailBandNeedData();
  void SubDetailBandBeforePrint(bool& print);
  void AjustarFilas(int dia);
  int PrepararListaAsignaturas();

  platform::ReportLabel* CrearEtiqueta(const QString& caption, double left, double top, double width,
                                       double height, int banda, double limite);
  platform::ReportShape* CrearRectangulo(double left, double top, double width, double height,
                                         const QColor& color, Qt::BrushStyle estilo);

  // The controls of the grid (built by PrepararPagina).
  platform::ReportShape* RecuadroCelda(int f, int d, int k) const;
  TLineaInforme LineaCelda(int f, int d, int k, int n) const;
  platform::ReportLabel* EtiquetaTexto(int f, int d, int k, int n) const;
  platform::ReportLabel* EtiquetaHora(int f, int k) const { return EtiquetasHora[f][k]; }

  // Previews the report modally (printing and exports are the preview's).
  void Previsualizar();

 private:
  double TopeCelda(int f, int k) const;
  // The top of the grid, under the day names.
  double ArribaRejilla() const;
  // The band of a timetable whose rows r were sized by content, over total.
  double AltoBandaAjustada(const TRejillaImpresa& r, int total) const;
  // The detail band's height at its tallest: the laid-out grid's, or, with
  // rows sized by content, that of the timetable of the kind that needs
  // the most.
  double AltoBandaMaximo() const;
  void ColocarCelda(int f, int d, int k);
  void RellenarDia(int d);
  void CeldasVacias(int d);
  void MostrarCelda(int f, int d, int k, int sesion, int texto, int marcoTexto);
  int EscribirLinea(int sesion, int dia, int linea, int franja, int marco);

  platform::DbfCursor& tabla_;
  std::unique_ptr<platform::DbfReportSource> fuente_;
  std::unique_ptr<platform::DbfCursor> profesores_;  // "Prof" by ABREV, for the tutor's name
  TImpresionCeldas impresion_;
  TControlesCeldas celdas_;
  platform::ReportLabel* EtiquetasHora[model::NumMarcos][model::FranjasPorMarco] = {};
  platform::ReportLabel* FranjaHoras = nullptr;
  platform::ReportLabel* EtiquetasLista[4] = {};
};

}  // namespace printing
