/*
 * Prints two grids on the shared list-report frame: a cross table whose rows and columns are two
 * entity kinds of the data-entry frame, and a copy of a preference-count table widget. Each
 * constructor builds the frame, hooks the report's before-print, need-data and detail-band events,
 * then FormCreate lays out one heading label and one detail label per column, left to right.
 * Before-print resets a row counter, need-data advances it once per printed row, and the detail
 * band's before-print fills its labels for that row. Tag is set to 0 when no frame or grid was
 * given.
 */
#include "printing/cross_table_report.h"

#include <QTableWidget>
#include <cmath>
#include <vector>

#include "dataentry/core/cross_table.h"
#include "dataentry/data_frame.h"
#include "model/tables.h"
#include "platform/qt_text.h"
#include "printing/page_setup_form.h"
#include "services/translation.h"

namespace printing {

namespace {

// Turning off auto size, auto stretch and word wrap keeps each label at exactly the bounds given
// here, whatever its text.
platform::ReportLabel* Celda(platform::Report& qr, platform::ReportBand* banda, const QString& nombre, double left,
                             double top, double width, double height) {
  auto* l = qr.addLabel(banda, nombre);
  l->setAutoSize(false);
  l->setAutoStretch(false);
  l->setWordWrap(false);
  l->setBounds(left, top, width, height);
  return l;
}

}  // namespace

// --- Cross table ----------------------------------------------------------------------

TFormListasc::TFormListasc(dataentry::TMarcoDatos* marco, QWidget* owner) : Marco(marco) {
  QR.title = QStringLiteral("Listado");
  QR.printIfEmpty = false;
  CrearMarcoListado(*this, {95, 415, 550, 76, 3, 77, 24, 0, 72, 64});
  // QRBeforePrint puts FilaActual back to -1, so each print run starts again, and QRNeedData moves
  // it to 0 before the first detail band.
  QR.beforePrint = [this](bool& p) { QRBeforePrint(p); };
  QR.needData = [this] { return QRNeedData(); };
  BandaDetalle->beforePrint = [this](bool& p) { BandaDetalleBeforePrint(p); };
  FormCreate(owner);
}

void TFormListasc::FormCreate(QWidget* owner) {
  CargarLogo();
  Tag = ConfigurarPaginaListado(QR, owner);
  FuenteYCentroListado(*this);
  AltoLetra = platform::Report::textHeight(QR.font);
  AnchoLetra = platform::Report::textWidth(QR.font);
  if (!Marco) {
    Tag = 0;
    return;
  }
  // Each kind is one of 'P', 'G' or 'A'; a row/column pair missing from the table leaves the
  // caption the frame set.
  const char filas = Marco->TipoFilasPGA, columnas = Marco->TipoColumnasPGA;
  struct Titulo {
    char filas, columnas;
    const char *clave, *defecto;
  } static constexpr kTitulos[] = {
      {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
      {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
      {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
      {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
      {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
      {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
  };
  for (const Titulo& t : kTitulos)
    if (t.filas == filas && t.columnas == columnas) LabelTitulo->setCaption(TextoListado(t.clave, t.defecto));

  // Every column is four character widths; with AnchoLetra 7.5, w is 30 and the first column
  // starts at floor(37.5) = 37, leaving 7 pixels after the 30-pixel row label.
  const double w = std::floor(4 * AnchoLetra);
  EtiquetaFila = Celda(QR, BandaDetalle, QStringLiteral("EtiquetaFila"), 0, 2, w, AltoLetra);
  // Entity numbers are 1-based in AbrevPGA and LineaEnCelda, hence the i + 1 and FilaActual + 1
  // below.
  NumFilas = std::min(dataentry::NumListaPGA(filas), dataentry::MaxEntidadesPGA);
  NumColumnas = std::min(dataentry::NumListaPGA(columnas), dataentry::MaxEntidadesPGA);
  double x = std::floor(5 * AnchoLetra);
  std::vector<platform::ReportLabel*> titulos;
  for (int i = 0; i < NumColumnas; ++i) {
    // Headings sit at the foot of the title band, 2 pixels above its bottom edge.
    auto* t = Celda(QR, BandaTitulo, QStringLiteral("Titulo%1").arg(i), x, BandaTitulo->height() - AltoLetra - 2, w,
                    AltoLetra);
    t->setCaption(platform::fromCp1252(dataentry::AbrevPGA(columnas, i + 1)));
    titulos.push_back(t);
    EtiquetasCelda.push_back(Celda(QR, BandaDetalle, QStringLiteral("Celda%1").arg(i), x, 2, w, AltoLetra));
    x += w;
  }
  // Every column is as wide as the others, the last one too: its heading
  // fits the same room.
  AjustarEncabezados(titulos, BandaTitulo->width(), true);
}

bool TFormListasc::QRNeedData() {
  // With NumFilas 0 the first call returns false and no detail band prints.
  if (FilaActual >= NumFilas - 1) return false;
  ++FilaActual;
  return true;
}

void TFormListasc::BandaDetalleBeforePrint(bool&) {
  const char filas = Marco->TipoFilasPGA, columnas = Marco->TipoColumnasPGA;
  // The cells show the kind that is neither the rows' nor the columns'.
  const char tercero = dataentry::TercerTipoPGA(filas, columnas);
  EtiquetaFila->setCaption(platform::fromCp1252(dataentry::AbrevPGA(filas, FilaActual + 1)));
  for (int i = 0; i < NumColumnas; ++i) {
    const int linea = Marco->LineaEnCelda(FilaActual + 1, i + 1);
    // A cell outside 0..MaxLineasAsig-1, or with no LineasAsig table, gets an empty caption so the
    // previous row's text does not stay.
    const bool hay = linea >= 0 && linea < model::MaxLineasAsig && model::LineasAsig;
    EtiquetasCelda[static_cast<size_t>(i)]->setCaption(
        hay ? platform::fromCp1252(dataentry::TextoLineaPGA(model::LineasAsig[linea], tercero)) : QString());
  }
}

// --- Preference counts ------------------------------------------------------------------

TFormListasb::TFormListasb(QTableWidget* rejilla, QWidget* owner) : RejillaResumen(rejilla) {
  QR.title = QStringLiteral("Listado");
  QR.printIfEmpty = false;
  CrearMarcoListado(*this, {99, 377, 492, 77, 2, 78, 23, 1, 72, 65});
  QR.beforePrint = [this](bool& p) { QRBeforePrint(p); };
  QR.needData = [this] { return QRNeedData(); };
  BandaDetalle->beforePrint = [this](bool& p) { BandaDetalleBeforePrint(p); };
  FormCreate(owner);
}

void TFormListasb::FormCreate(QWidget* owner) {
  CargarLogo();
  Tag = ConfigurarPaginaListado(QR, owner);
  FuenteYCentroListado(*this);
  AltoLetra = platform::Report::textHeight(QR.font);
  LabelTitulo->setCaption(TextoListado("SRecPref", "Recuento de preferencias"));
  if (!RejillaResumen) {
    Tag = 0;
    return;
  }
  auto celda = [this](int fila, int columna) {
    const QTableWidgetItem* i = RejillaResumen->item(fila, columna);
    return i ? i->text() : QString();
  };
  // Row 0 gives the headings; the detail rows run up to the last row with text in column 0. For
  // example, text in rows 0 to 5 of ten rows gives UltimaFila 5.
  UltimaFila = 0;
  for (int f = 0; f < RejillaResumen->rowCount(); ++f)
    if (!celda(f, 0).isEmpty()) UltimaFila = f;
  double x = 5;
  std::vector<platform::ReportLabel*> titulos;
  for (int c = 0; c < RejillaResumen->columnCount(); ++c) {
    // A hidden column (the second half of a day without half hours) prints 3 pixels wide.
    const double w = std::max(3, RejillaResumen->isColumnHidden(c) ? 0 : RejillaResumen->columnWidth(c));
    auto* t = Celda(QR, BandaTitulo, QStringLiteral("Titulo%1").arg(c), x, BandaTitulo->height() - AltoLetra - 2, w,
                    AltoLetra);
    t->setCaption(celda(0, c));
    titulos.push_back(t);
    EtiquetasCelda.push_back(Celda(QR, BandaDetalle, QStringLiteral("Celda%1").arg(c), x, 2, w, AltoLetra));
    x += w;
  }
  AjustarEncabezados(titulos, BandaTitulo->width());
}

bool TFormListasb::QRNeedData() {
  // FilaActual starts at 0, so the first call moves to row 1 and the heading row never prints as
  // detail; with UltimaFila 0 nothing prints.
  if (FilaActual >= UltimaFila) return false;
  ++FilaActual;
  return true;
}

void TFormListasb::BandaDetalleBeforePrint(bool&) {
  for (size_t c = 0; c < EtiquetasCelda.size(); ++c) {
    // A column the grid hides keeps its 3 pixels but prints nothing: its
    // text cut to 3 pixels would leave a stray mark before the next day.
    const int columna = static_cast<int>(c);
    const QTableWidgetItem* i =
        RejillaResumen->isColumnHidden(columna) ? nullptr : RejillaResumen->item(FilaActual, columna);
    EtiquetasCelda[c]->setCaption(i ? i->text() : QString());
  }
}

}  // namespace printing
