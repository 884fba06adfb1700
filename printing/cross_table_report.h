#pragma once
// The printouts of two data-entry tabs that have no table of their own:
// TFormListasc the teacher / group / subject cross table ("Pr/Gr/As"), a
// row per entity of the row kind, a column per entity of the column kind,
// the third kind's abbreviation in each cell; TFormListasb the preference
// count grid ("Resumen de pref."), copied cell by cell. Rows come from the
// report's need-data event.

#include <QString>
#include <vector>

#include "printing/session_list_report.h"

class QTableWidget;

namespace dataentry {
class TMarcoDatos;
}

namespace printing {

class TFormListasc : public TListadoBase {
 public:
  // marco: the data-entry frame, whose row and column kinds and cells print.
  explicit TFormListasc(dataentry::TMarcoDatos* marco, QWidget* owner = nullptr);

  dataentry::TMarcoDatos* Marco = nullptr;
  int FilaActual = -1;
  int NumFilas = 0, NumColumnas = 0;
  double AltoLetra = 0, AnchoLetra = 0;
  platform::ReportLabel* EtiquetaFila = nullptr;
  std::vector<platform::ReportLabel*> EtiquetasCelda;

  void FormCreate(QWidget* owner);
  void QRBeforePrint(bool&) { FilaActual = -1; }
  bool QRNeedData();
  void BandaDetalleBeforePrint(bool& print);
};

class TFormListasb : public TListadoBase {
 public:
  // rejilla: the frame's preference count grid.
  explicit TFormListasb(QTableWidget* rejilla, QWidget* owner = nullptr);

  QTableWidget* RejillaResumen = nullptr;
  int UltimaFila = 0;
  int FilaActual = 0;
  double AltoLetra = 0;
  std::vector<platform::ReportLabel*> EtiquetasCelda;

  void FormCreate(QWidget* owner);
  void QRBeforePrint(bool&) { FilaActual = 0; }
  bool QRNeedData();
  void BandaDetalleBeforePrint(bool& print);
};

}  // namespace printing
