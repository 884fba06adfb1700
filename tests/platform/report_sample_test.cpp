/*
 * Builds the shared sample report and its data for the report tests. The constructor fills the
 * in-memory source with one row per number and a name from name(i), sets a custom 100 x 150 mm
 * page and a fixed clock, then adds three bands in order: page header, detail and sub-detail. The
 * three callbacks share subPending. The report's beforePrint resets it on every run, each detail
 * row sets it to 1, and the sub-detail's needData spends it, so each row gets exactly one
 * sub-detail line. The report's beforePrint also counts runs, which the preview test reads.
 */
#include "report_sample_test.h"

namespace reporttest {

using namespace platform;

SampleReport::SampleReport(int rowCount) {
  for (int i = 1; i <= rowCount; ++i) rows.addRow({QString::number(i), name(i)});
  report.title = QStringLiteral("Listado de prueba");
  report.setDataSource(&rows);
  PageSetup& page = report.page();
  page.paper = PaperSize::Custom;
  page.widthMm = 100;
  page.lengthMm = 150;
  // Fixes the report's clock to one moment, so any date or time it prints is the same on every
  // run.
  report.setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
  report.beforePrint = [this](bool&) {
    ++runs;
    subPending = 0;
  };

  header = report.addBand(BandKind::PageHeader, QStringLiteral("Cabecera"));
  header->setHeight(40);
  header->frame().bottom = true;
  ReportLabel* title = report.addLabel(header, QStringLiteral("LabTitulo"));
  title->setCaption(report.title);
  title->setBounds(0, 0, 200, 20);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  ReportSystemData* pageNo =
      report.addSystemData(header, ReportSystemData::Data::PageNumber, QStringLiteral("P.: "),
                           QStringLiteral("Pagina"));
  pageNo->setBounds(250, 0, 50, 20);

  detail = report.addBand(BandKind::Detail, QStringLiteral("Detalle"));
  detail->setHeight(20);
  detail->beforePrint = [this](bool&) { subPending = 1; };
  ReportDataText* n = report.addDataText(detail, QStringLiteral("N"), QStringLiteral("ExprN"));
  n->setBounds(0, 2, 40, 16);
  n->setAlignment(ReportAlignment::Right);
  ReportDataText* nombre =
      report.addDataText(detail, QStringLiteral("NOMBRE"), QStringLiteral("ExprNombre"));
  nombre->setBounds(50, 2, 150, 16);

  sub = report.addBand(BandKind::SubDetail, QStringLiteral("SubDetalle"));
  sub->setHeight(16);
  // The post-decrement gives one line per row. After a detail row sets subPending to 1, the first
  // call tests 1 > 0, which is true, and leaves 0. The second call tests 0 > 0, which is false,
  // and leaves -1. The next detail row sets it back to 1.
  sub->needData = [this] { return subPending-- > 0; };
  // The text is computed when the band prints. It reads the N field of the current row, so row 7
  // prints "Nota 7" under "Fila 7".
  report.addExpressionText(
      sub, [this] { return note(static_cast<int>(rows.number(QStringLiteral("N")))); },
      QStringLiteral("ExprNota"))
      ->setBounds(60, 0, 150, 15);
}

// Concatenates the texts page after page, keeping each page's own order.
QStringList allTexts(const ReportDocument& document) {
  QStringList out;
  for (const RecordedPage& page : document.pages) out << page.texts();
  return out;
}

}  // namespace reporttest
