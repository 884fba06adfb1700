// The report preview, driven offscreen: page navigation, zoom, the pixels of
// a page, export and print (to a PDF printer) from its buttons.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/core/ui_services.h"
#include "platform/qt_text.h"
#include "platform/modal.h"
#include "platform/report_preview.h"
#include "report_sample_test.h"
#include "support/write_faults.h"

using namespace platform;
using reporttest::SampleReport;

namespace {

// Finds a button by its object name and clicks it. If the button is missing, ASSERT_TRUE returns
// only from this helper, so the caller's later checks still run and report their own failures.
void press(QDialog& dialog, const char* name) {
  auto* b = dialog.findChild<QPushButton*>(name);
  ASSERT_TRUE(b) << name;
  b->click();
}

// Reads the page label, which shows the page, the page count and the zoom, as in "2 / 3  100%".
QString label(QDialog& dialog) { return dialog.findChild<QLabel*>("pageLabel")->text(); }

// Extracts the PDF's text with pdftotext, writing to standard output ("-"), and waits up to 60 s.
// If the tool is missing or times out, the result is empty and every contains() check on it fails.
QString pdfText(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-raw", path, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// All of these checks run inside the preview's modal loop, through the driver. The driver answers
// the print dialog with a PDF printer writing to printed, and rejects any other dialog that is not
// the preview.
TEST(ReportPreview, ShowsPagesAndReachesExportAndPrint) {
  ScopedRecordingUi ui;
  QTemporaryDir dir;
  SampleReport s;
  // A red mark in the page header, to find on screen.
  ReportShape* mark = s.report.addShape(s.header, "Marca");
  mark->setBounds(270, 22, 20, 10);
  mark->setPen(ReportShape::Pen::Clear);
  mark->setBrushColor(Qt::red);
  int afterPreview = 0;
  s.report.afterPreview = [&] { ++afterPreview; };
  const QString exported = dir.filePath("vista.csv");
  const QString printed = dir.filePath("impreso.pdf");
  // This is the scripted answer for the file dialog that the export button opens.
  ui->files.push_back(exported.toStdString());

  int previews = 0;
  ScopedModalDriver driver([&](QDialog& dialog) -> int {
    if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(printed);
      return QDialog::Accepted;
    }
    auto* preview = qobject_cast<ReportPreview*>(&dialog);
    if (!preview) return QDialog::Rejected;
    ++previews;
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_EQ(label(dialog), "1 / 3  100%");

    // Page 1 at 100 %: one report pixel per screen pixel.
    QImage shot = preview->pageView()->grab().toImage();
    if (const char* keep = std::getenv("TESALUMA_REPORT_SCREENSHOT")) shot.save(keep);
    EXPECT_EQ(shot.size(), s.report.pageSizePixels().toSize());
    // The mark spans x 270 to 290 and y 22 to 32 in the header, so its centre is (280, 27). That
    // point is shifted by the 10 mm page margin, converted to pixels and rounded.
    const QPoint inMark(qRound(mmToPixels(10)) + 280, qRound(mmToPixels(10)) + 27);
    EXPECT_EQ(shot.pixelColor(inMark), QColor(Qt::red));
    // Fifteen pixels lower is band y 42, past the mark's bottom at 32 and the header's 40-pixel
    // height, so the shot must be blank paper there.
    EXPECT_EQ(shot.pixelColor(inMark + QPoint(0, 15)), QColor(Qt::white));

    press(dialog, "nextPage");
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(label(dialog), "2 / 3  100%");
    press(dialog, "lastPage");
    // Asking for the next page on the last page leaves the current page unchanged.
    press(dialog, "nextPage");  // stays on the last page
    EXPECT_EQ(preview->currentPage(), 2);
    press(dialog, "firstPage");
    press(dialog, "nextPage");
    press(dialog, "previousPage");
    EXPECT_EQ(preview->currentPage(), 0);
    // Zooming in goes from 100 % to 125 %, and the page view widens with it to the page width
    // times 1.25, rounded.
    press(dialog, "zoomIn");
    EXPECT_EQ(preview->zoom(), 125);
    EXPECT_EQ(preview->pageView()->width(), qRound(s.report.pageSizePixels().width() * 1.25));
    press(dialog, "zoom100");

    // Exporting uses the scripted path. The CSV must hold the last row's name, so all 30 rows were
    // written.
    press(dialog, "export");
    EXPECT_EQ(ui->fileDialogs.size(), 1u);
    QFile csv(exported);
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("Fila 30"));

    // The print dialog is answered by the driver's first branch. Printing counts a second report
    // run, because SampleReport's beforePrint counts every run.
    press(dialog, "print");
    EXPECT_EQ(s.runs, 2);  // printing ran the report again
    if (const char* keep = std::getenv("TESALUMA_REPORT_PDF")) QFile::copy(printed, keep);
    const QString text = pdfText(printed);
    // The newline after "Fila 1" keeps it from matching the start of "Fila 10" to "Fila 19".
    EXPECT_TRUE(text.contains("Fila 1\n") && text.contains("Fila 30"));
    // No message box means that neither the export nor the print reported a failure.
    EXPECT_TRUE(ui->boxes.empty());

    // The driver's return value is the dialog's result after close, and preview() below must
    // return Accepted.
    press(dialog, "close");
    return dialog.result();
  });
  EXPECT_EQ(s.report.preview(), QDialog::Accepted);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(afterPreview, 1);
}

// An extension with no known export format gets one message box mentioning "exportar", and no file
// is created at that path.
TEST(ReportPreview, ExportToAnUnknownFormatIsReported) {
  ScopedRecordingUi ui;
  SampleReport s(2);
  ui->files.push_back(std::string("/tmp/informe.wk1"));
  ScopedModalDriver driver([&](QDialog& dialog) -> int {
    press(dialog, "export");
    return QDialog::Accepted;
  });
  s.report.preview();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("exportar"), std::string::npos);
  EXPECT_FALSE(QFile::exists("/tmp/informe.wk1"));
}

// An export over an earlier one that cannot be written (a full disk)
// keeps the earlier file and says so: the program's sentence naming the
// file first, the system's reason after it.
TEST(ReportPreview, AnExportThatCannotBeWrittenKeepsTheEarlierFileAndSaysWhy) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("informe.csv")).toStdString();
  {
    QFile earlier(QString::fromStdString(path));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
  }
  ScopedRecordingUi ui;
  SampleReport s(2);
  ui->files.push_back(path);
  // The fault stays active while preview() runs below, so the export's write fails with ENOSPC.
  testsupport::ScopedWriteFault full(ENOSPC);
  ScopedModalDriver driver([&](QDialog& dialog) -> int {
    press(dialog, "export");
    return QDialog::Accepted;
  });
  s.report.preview();
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string text = fromCp1252(ui->boxes[0].text).toStdString();
  // rfind(..., 0) == 0 only checks that the text begins with this sentence, so more text may
  // follow.
  EXPECT_EQ(text.rfind("No se pudo exportar el informe a " + path + ".\n(" + std::strerror(ENOSPC) + ")", 0), 0u)
      << text;
  QFile kept(QString::fromStdString(path));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
  // Counting every entry, hidden ones included, shows that the failed export left nothing beside
  // the earlier file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// With no rows and printIfEmpty off, preview() returns Rejected without opening any dialog, yet
// afterPreview still runs once.
TEST(ReportPreview, NothingToShowWhenEmptyAndNotPrintedEmpty) {
  SampleReport s(0);
  s.report.printIfEmpty = false;
  int shown = 0, after = 0;
  s.report.afterPreview = [&] { ++after; };
  ScopedModalDriver driver([&](QDialog&) -> int {
    ++shown;
    return QDialog::Accepted;
  });
  EXPECT_EQ(s.report.preview(), QDialog::Rejected);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(after, 1);
}

TEST(ReportPreview, PrintsOnTheReportsPaper) {
  QTemporaryDir dir;
  struct Case {
    PaperSize paper;
    PageOrientation orientation;
    const char* pdfSize;  // as pdfinfo gives it, points
  } cases[] = {{PaperSize::A3, PageOrientation::Landscape, "1191 x 842 pts (A3)"},
               {PaperSize::A4, PageOrientation::Portrait, "595 x 842 pts (A4)"},
               {PaperSize::Custom, PageOrientation::Portrait, "283 x 425 pts"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pdfSize);
    SampleReport s(3);
    s.report.page().paper = c.paper;
    s.report.page().orientation = c.orientation;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("hoja.pdf"));
    ASSERT_TRUE(s.report.print(printer));
    QProcess info;
    info.start("pdfinfo", {dir.filePath("hoja.pdf")});
    info.waitForFinished(60000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(c.pdfSize)) << out.toStdString();
    // "Fila 3" is the last of the three rows, so the whole data set printed.
    EXPECT_TRUE(pdfText(dir.filePath("hoja.pdf")).contains("Fila 3"));
  }
}
