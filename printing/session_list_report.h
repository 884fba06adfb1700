#pragma once
// The printouts of the solution view's report tabs: TFormListasd prints the
// session list of the tab shown, TFormListasE the teacher information or
// the free hours of teachers or rooms. Both read the rows the tab last wrote
// into its working table, in the order the table has at that moment (a
// title click's order, else NUM), and take the page set-up first: Tag is 1
// when the user confirmed it, and only then does the caller preview.

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

#include "platform/core/dbf_cursor.h"
#include "platform/report.h"
#include "platform/report_elements.h"
#include "views/core/solution_reports.h"

class QWidget;

namespace platform {
class DbfReportSource;
}

namespace printing {

// The common frame of the two forms: the report, its page header (date and
// time, product name, title, centre, logo) and detail band.
struct TListadoBase {
  int Tag = 0;
  platform::Report QR;
  platform::ReportBand* BandaTitulo = nullptr;
  platform::ReportBand* BandaDetalle = nullptr;
  platform::ReportSystemData* QRSysData1 = nullptr;
  platform::ReportLabel *QRLabel7 = nullptr, *LabelTitulo = nullptr, *LabelCentro = nullptr;
  platform::ReportPicture* QRImage1 = nullptr;

  // Loads the logo of the start folder ("logoxq.jpg", else "logoxq.bmp").
  void CargarLogo();
  // Previews the report modally (printing and exports are the preview's).
  void Previsualizar() { QR.preview(); }
};

// Where the page header's parts go, report pixels.
struct TMarcoListado {
  double altoTitulo, izqFecha, izqProducto, izqTitulo, topTitulo, izqCentro, topCentro, topLogo, altoLogo, anchoLogo;
};
// Builds the page header band (line under it, logo, date and time, product
// name, title, centre) and the 20-pixel detail band.
void CrearMarcoListado(TListadoBase& f, const TMarcoListado& m);
// The report font becomes the general font; the centre's name is shown.
void FuenteYCentroListado(TListadoBase& f);

// The translated text of a key, its Spanish default when the language file
// has none; and an Arial font of the given size. The list reports' labels
// take both.
QString TextoListado(const char* clave, const char* defecto);
QFont FuenteArial(double puntos, bool negrita = false);

// Widens the page a list report is laid out on (the sheet shows it smaller,
// platform::Report::setScale) as far as the elements of its bands reach
// past the printable width, so that no column is cut at the sheet's edge.
void AmpliarPaginaListado(platform::Report& qr);

// Fits a row of column headings (in order of their left edges) into their
// columns, after widening the page to the columns (AmpliarPaginaListado;
// derecha, when it is the band's width, follows the band). A heading's room
// runs up to the next heading's left edge, less a gap of a few pixels (the
// last one's: up to derecha); a left-aligned heading may fill it, a
// right-aligned one keeps within its box. A heading wider than that takes a
// smaller font, down to 5 points, and is then clipped; one without any room
// does not print. So no heading runs into the next or past the band.
// Headings that start at or past derecha are left alone. A grid of columns
// of their own width (the cross table's) gives ultimaEnSuCaja: the last
// heading's room is then its own column, as the others', and not the rest
// of the band.
void AjustarEncabezados(const std::vector<platform::ReportLabel*>& fila, double derecha,
                        bool ultimaEnSuCaja = false);

// The session list being printed; null when none.
extern platform::DbfCursor* TablaListadoSesiones;

class TFormListasd : public TListadoBase {
 public:
  explicit TFormListasd(QWidget* owner = nullptr);
  ~TFormListasd();
  TFormListasd(const TFormListasd&) = delete;
  TFormListasd& operator=(const TFormListasd&) = delete;

  platform::ReportLabel* Encabezados[14] = {};  // QRLabel1 .. QRLabel15 (no QRLabel7)
  TInforme Informe = InformeNinguno;

  void FormCreate(QWidget* owner);
  void FormDestroy();

 private:
  std::unique_ptr<platform::DbfReportSource> fuente_;
  platform::ReportDataText* diaHora_ = nullptr;  // the last column's data field
};

class TFormListasE : public TListadoBase {
 public:
  explicit TFormListasE(QWidget* owner = nullptr);
  ~TFormListasE();
  TFormListasE(const TFormListasE&) = delete;
  TFormListasE& operator=(const TFormListasE&) = delete;

  platform::DbfCursor* TablaListado = nullptr;
  platform::DbfBookmark MarcaListado;
  TInforme Informe = InformeNinguno;
  // The columns made at run time: heading and data field per printed field.
  int NumColumnas = 0;

  void FormCreate(QWidget* owner);
  void FormDestroy();
  void QRBeforePrint(bool&) {}

 private:
  std::unique_ptr<platform::DbfReportSource> fuente_;
};

// The report of the page the view's "Otros informes" control shows:
// "Info. prof", "Prof. disp", "Aulas disp."; InformeNinguno for others.
TInforme InformeDePaginaOtros();

}  // namespace printing
