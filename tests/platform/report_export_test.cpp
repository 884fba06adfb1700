// Every export format of a report, read back by an independent reader: a
// small Python script using only the standard library, and poppler's tools
// for PDF. The texts must come back in the report's order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/core/dbf_cursor.h"
#include "platform/report_dbf_source.h"
#include "platform/report_export.h"
#include "platform/report_formats.h"
#include "report_sample_test.h"
#include "support/temp_folder.h"

using namespace platform;
using reporttest::SampleReport;

namespace {

// Prints the texts a file holds, one per line (UTF-8), or "size WxH" for a
// picture; exits non-zero when the file is not well formed.
const char* kReader = R"PY(
import csv, re, struct, subprocess, sys, zipfile
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

fmt, path = sys.argv[1], sys.argv[2]
out = []

def rtf_text(data):
    depth = 0
    i = 0
    while i < len(data):
        c = data[i]
        if c == '\\':
            i += 2
            continue
        if c == '{': depth += 1
        if c == '}':
            depth -= 1
            if depth < 0: sys.exit('unbalanced group')
        i += 1
    if depth != 0: sys.exit('unbalanced groups: %d' % depth)
    if not data.startswith('{\\rtf1'): sys.exit('no rtf header')
    data = re.sub(r'\{\\fonttbl.*?\}\}', '', data, flags=re.S)
    data = re.sub(r'\{\\colortbl[^}]*\}', '', data)
    data = re.sub(r'\\u(-?\d+)\?', lambda m: chr(int(m.group(1)) % 65536), data)
    data = re.sub(r"\\'([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]).decode('cp1252'), data)
    data = re.sub(r'\\(par|line|tab|page)\b ?', '\n', data)
    data = re.sub(r'\\([{}\\])', lambda m: '\x00' + m.group(1), data)
    data = re.sub(r'\\[a-z]+-?\d* ?', '', data)
    data = data.replace('{', '').replace('}', '').replace('\x00', '')
    return [t for t in data.split('\n') if t.strip()]

if fmt == 'csv':
    with open(path, newline='', encoding='cp1252') as f:
        for row in csv.reader(f):
            out += [c for c in row if c]
elif fmt == 'csvgrid':
    with open(path, newline='', encoding='cp1252') as f:
        for row in csv.reader(f):
            out.append('|'.join(row))
elif fmt == 'xlsxcells':
    z = zipfile.ZipFile(path)
    m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
    shared = []
    if 'xl/sharedStrings.xml' in z.namelist():
        for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si'):
            shared.append(''.join(t.text or '' for t in si.iter(m + 't')))
    sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
    for col in sheet.iter(m + 'col'):
        out.append('width %s %s' % (col.get('min'), col.get('width')))
    for c in sheet.iter(m + 'c'):
        v = c.find(m + 'v')
        if c.get('t') == 's': out.append('%s s %s' % (c.get('r'), shared[int(v.text)]))
        elif v is not None: out.append('%s n %s' % (c.get('r'), v.text))
elif fmt == 'xlsx':
    z = zipfile.ZipFile(path)
    m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
    shared = []
    if 'xl/sharedStrings.xml' in z.namelist():
        for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si'):
            shared.append(''.join(t.text or '' for t in si.iter(m + 't')))
    sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
    for row in sheet.iter(m + 'row'):
        for c in row.iter(m + 'c'):
            v = c.find(m + 'v')
            if c.get('t') == 's': out.append(shared[int(v.text)])
            elif v is not None: out.append(v.text)
elif fmt == 'html':
    class P(HTMLParser):
        skip = 0
        def handle_starttag(self, tag, attrs):
            if tag in ('title', 'style'): self.skip += 1
        def handle_endtag(self, tag):
            if tag in ('title', 'style'): self.skip -= 1
        def handle_data(self, d):
            if not self.skip and d.strip(): out.append(d)
    p = P(convert_charrefs=True)
    p.feed(open(path, encoding='utf-8').read())
    p.close()
elif fmt == 'xhtml':
    root = ET.parse(path).getroot()
    x = '{http://www.w3.org/1999/xhtml}'
    if root.tag != x + 'html': sys.exit('not xhtml')
    for div in root.iter(x + 'div'):
        if div.get('class') == 't': out += [l for l in '\n'.join(div.itertext()).split('\n') if l]
elif fmt == 'svg':
    for t in ET.parse(path).getroot().iter('{http://www.w3.org/2000/svg}text'):
        s = ''.join(t.itertext()).strip()
        if s: out.append(s)
elif fmt == 'rtf':
    out = rtf_text(open(path, encoding='ascii').read())
elif fmt == 'txt':
    for line in open(path, encoding='cp1252').read().replace('\f', '').splitlines():
        out += [t for t in re.split(r'\s{2,}', line.strip()) if t]
elif fmt == 'dif':
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    if lines[0] != 'TABLE' or 'EOD' not in lines: sys.exit('not dif')
    data = lines.index('DATA')
    for i in range(data + 3, len(lines) - 1):
        if lines[i] == '1,0' and lines[i + 1] != '""':
            out.append(lines[i + 1][1:-1].replace('""', '"'))
        elif lines[i].startswith('0,') and lines[i + 1] == 'V':
            out.append(lines[i][2:])
elif fmt == 'difcells':
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    i, r, c = lines.index('DATA') + 3, 0, 0
    while i < len(lines) - 1:
        if lines[i] == '-1,0':
            if lines[i + 1] == 'BOT': r, c = r + 1, 0
            i += 2
            continue
        kind, value = lines[i].split(',', 1)
        c += 1
        if kind == '0' and lines[i + 1] == 'V': out.append('%d,%d n %s' % (r, c, value))
        elif kind == '1' and lines[i + 1] != '""': out.append('%d,%d s %s' % (r, c, lines[i + 1][1:-1]))
        i += 2
elif fmt == 'slkcells':
    for l in open(path, encoding='cp1252', newline='').read().split('\r\n'):
        if not (l.startswith('C;') or l.startswith('F;')): continue
        at = '%s,%s' % (re.search(r';Y(\d+)', l).group(1), re.search(r';X(\d+)', l).group(1))
        if l.startswith('F;'):
            out.append(at + ' f ' + re.search(r';F(F\d+\w)', l).group(1))
            continue
        v = l[l.index(';K') + 2:]
        out.append(at + (' s ' + v[1:-1].replace(';;', ';') if v.startswith('"') else ' n ' + v))
elif fmt == 'slk':
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    if not lines[0].startswith('ID;') or 'E' not in lines: sys.exit('not sylk')
    for l in lines:
        if l.startswith('C;'):
            v = l[l.index(';K') + 2:]
            out.append(v[1:-1].replace(';;', ';') if v.startswith('"') else v)
elif fmt == 'pdf':
    r = subprocess.run(['pdftoppm', '-r', '30', '-png', path, path + '-page'])
    if r.returncode != 0: sys.exit('pdftoppm failed')
    out = subprocess.run(['pdftotext', '-raw', path, '-'], capture_output=True, check=True,
                         text=True).stdout.replace('\f', '\n').split('\n')
elif fmt == 'bmp':
    d = open(path, 'rb').read()
    if d[:2] != b'BM' or struct.unpack('<I', d[2:6])[0] != len(d): sys.exit('not bmp')
    w, h = struct.unpack('<ii', d[18:26])
    out.append('size %dx%d' % (w, abs(h)))
elif fmt == 'jpg':
    d = open(path, 'rb').read()
    if d[:2] != b'\xff\xd8' or d[-2:] != b'\xff\xd9': sys.exit('not jpeg')
    i = 2
    while i < len(d):
        marker, length = d[i + 1], struct.unpack('>H', d[i + 2:i + 4])[0]
        if marker in (0xc0, 0xc1, 0xc2):
            h, w = struct.unpack('>HH', d[i + 5:i + 9])
            out.append('size %dx%d' % (w, h))
            break
        i += 2 + length
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY";

// Result of one read-back: ok only when the reader script exited normally with code zero; text is
// its standard output decoded as UTF-8, one text per line.
struct Reading {
  bool ok = false;
  QString text;
};

// Writes the reader script into dir, then runs it with python3 on the given format name and file,
// waiting at most a minute.
Reading readBack(const QTemporaryDir& dir, const QString& format, const QString& path) {
  const QString script = dir.filePath("reader.py");
  // The script is written only when it is missing, so all read-backs in one temporary folder share
  // a single copy.
  if (!QFile::exists(script)) {
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(kReader);
  }
  QProcess p;
  p.start("/usr/bin/python3", {script, format, path});
  // A timeout returns a default Reading, whose ok is false, without recording a failure here; the
  // callers' ASSERT_TRUE(r.ok) is what reports it.
  if (!p.waitForFinished(60000)) return {};
  const QString err = QString::fromUtf8(p.readAllStandardError());
  // A non-zero exit adds a non-fatal failure carrying the script's stderr, such as "not dif" or
  // "unbalanced groups: 1", so the reason shows beside the caller's assertion.
  if (p.exitCode() != 0) ADD_FAILURE() << format.toStdString() << ": " << err.toStdString();
  return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
          QString::fromUtf8(p.readAllStandardOutput())};
}

// Each expected text occurs after the previous one.
void expectInOrder(const QString& haystack, const QStringList& expected) {
  // The search starts past the end of each match, so every text must begin after the previous one
  // ends; in "a b a" with {"b", "a"}, "b" is found at 2 and "a" at 4, not at 0.
  qsizetype at = 0;
  for (const QString& t : expected) {
    const qsizetype found = haystack.indexOf(t, at);
    // ASSERT in a void helper returns only from the helper; the calling test goes on, but the
    // failure is recorded.
    ASSERT_GE(found, 0) << "missing or out of order: " << t.toStdString();
    at = found + t.size();
  }
}

// A title with a non-ASCII letter, an ampersand, angle brackets, a comma and a semicolon,
// characters that the formats must each escape or quote in their own way.
const QString kTitle = QString::fromUtf8("Año & <niños>, y; z");

// The texts of the sample in report order, with the page headers.
QStringList sampleTexts() {
  QStringList out;
  for (int row = 1; row <= 30; ++row) {
    // A new page starts every twelve rows: rows 1, 13 and 25 are preceded by the title and by "P.:
    // 1", "P.: 2" and "P.: 3", since row / 12 + 1 gives 1, 2 and 3 for them.
    if (row % 12 == 1) out << kTitle << QStringLiteral("P.: %1").arg(row / 12 + 1);
    out << SampleReport::name(row) << SampleReport::note(row);
  }
  return out;
}

}  // namespace

TEST(ReportExport, EveryFormatIsReadBackWithTheTextsInOrder) {
  SampleReport s;
  // The sample's title label is found by name and given kTitle; the cast relies on LabTitulo being
  // a label.
  static_cast<ReportLabel*>(s.report.findElement("LabTitulo"))->setCaption(kTitle);
  const ReportDocument d = s.report.run();
  // Thirty rows at twelve per page make three pages, the layout sampleTexts assumes.
  ASSERT_EQ(d.pageCount(), 3);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  // Only the text-bearing formats are checked here; the reader is called with the extension as its
  // format name, so every extension must have a branch of that name in the script.
  for (const char* ext : {"pdf", "rtf", "html", "xhtml", "xlsx", "txt", "dif", "slk", "csv"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("informe.%1").arg(ext));
    // The format is chosen from the file's extension alone; a failed ASSERT ends the whole test,
    // with SCOPED_TRACE naming the format.
    std::optional<ExportFormat> format = exportFormatForPath(path);
    ASSERT_TRUE(format);
    QString error;
    ASSERT_TRUE(exportReport(d, *format, path, &error)) << error.toStdString();
    Reading r = readBack(dir, ext, path);
    ASSERT_TRUE(r.ok);
    expectInOrder(r.text, sampleTexts());
  }
  // pdftoppm drew the three pages, and each page of the PDF holds the rows
  // the recording put on it.
  for (int p = 1; p <= 3; ++p) {
    // The reader's pdf branch ran pdftoppm with the prefix informe.pdf-page, so these are its page
    // images, proof that each page renders.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("informe.pdf-page-%1.png").arg(p))));
    QProcess text;
    // Takes the raw text of page p only, from first page p to last page p.
    text.start("pdftotext", {"-raw", "-f", QString::number(p), "-l", QString::number(p),
                             dir.filePath("informe.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    QStringList rows;
    for (const QString& l : lines)
      if (l.contains("Fila ")) rows << l.mid(l.indexOf("Fila "));
    QStringList expected;
    // Page p holds rows 12(p-1)+1 to min(30, 12p): rows 1–12, 13–24 and 25–30.
    for (int row = 12 * (p - 1) + 1; row <= std::min(30, 12 * p); ++row) expected << SampleReport::name(row);
    EXPECT_EQ(rows, expected) << "page " << p;
  }
}

TEST(ReportExport, PictureFormatsWriteOnePicturePerPage) {
  SampleReport s;
  const ReportDocument d = s.report.run();
  QTemporaryDir dir;
  // The expected picture size is the page size rounded to whole pixels, in the reader's "size WxH"
  // form.
  const QString size = QStringLiteral("size %1x%2")
                           .arg(qRound(d.pageSize.width()))
                           .arg(qRound(d.pageSize.height()));
  for (const char* ext : {"jpg", "bmp", "svg"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("hoja.%1").arg(ext));
    // One export call writes every page: the first to the given path, the others with _2 and _3
    // before the extension.
    ASSERT_TRUE(exportReport(d, *exportFormatForPath(path), path));
    const QStringList files = {path, dir.filePath(QStringLiteral("hoja_2.%1").arg(ext)),
                               dir.filePath(QStringLiteral("hoja_3.%1").arg(ext))};
    for (int p = 0; p < 3; ++p) {
      Reading r = readBack(dir, ext, files[p]);
      ASSERT_TRUE(r.ok);
      // SVG keeps its texts, so each page is checked for the title this test leaves unchanged, its
      // page number and its first row; JPEG and BMP are checked only for their dimensions.
      if (QString(ext) == "svg") {
        expectInOrder(r.text, {"Listado de prueba", QStringLiteral("P.: %1").arg(p + 1),
                               SampleReport::name(12 * p + 1), SampleReport::note(12 * p + 1)});
      } else {
        EXPECT_EQ(r.text, size);
      }
    }
    // No fourth file: the numbering stops at the page count.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hoja_4.%1").arg(ext))));
  }
}

TEST(ReportExport, FailedExportSaysWhy) {
  // A two-row sample, enough to produce a document to export.
  SampleReport s(2);
  const ReportDocument d = s.report.run();
  QTemporaryDir dir;
  for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Jpeg}) {
    QString error;
    // The subfolders no/existe are not created inside the temporary folder, so each format must
    // fail to write its file and fill error.
    EXPECT_FALSE(exportReport(d, f, dir.filePath("no/existe/lista.out"), &error));
    EXPECT_FALSE(error.isEmpty());
  }
  // An unknown extension gives an empty optional, not a fallback format.
  EXPECT_FALSE(exportFormatForPath("informe.wk1"));  // no spreadsheet formats of old
}

namespace {

// A list of fees over a dBase table, as the list printouts are built: a
// page header whose course line is set by the group header's handler, column
// titles, one group per course that starts a new page from its own handler,
// a detail row per pupil, a footer with the course's total and a summary
// with the total of all, whose box starts right of the fee column's.
struct FeeList {
  // The cursor is built before its table exists and opened only after createTable in the
  // constructor; the folder and database come first in declaration order, so they exist by then.
  testsupport::TempStartFolder dir;
  DbfDatabase db{dir.path()};
  DbfCursor table{db, "Cuotas"};
  // Made only after the rows are posted; declared before report, so it is destroyed after the
  // report that points to it.
  std::unique_ptr<DbfReportSource> rows;
  Report report;
  // Running sums: courseTotal is reset by the group header's handler and total by the report's
  // beforePrint, so each run starts from zero.
  double courseTotal = 0, total = 0;

  // Left edges and widths, relative to the band, of the fee boxes and of
  // the total of all.
  static constexpr double kFeeLeft = 170, kFeeWidth = 60, kTotalLeft = 180, kTotalWidth = 50;

  FeeList() {
    db.createTable("Cuotas", {charField("CURSO", 3), charField("NOMBRE", 20), numericField("CUOTA", 7, 2),
                              dateField("ALTA")},
                   {});
    table.open();
    const char* pupils[][4] = {{"1A", "Ana", "12.5", "20240916"},   {"1A", "Bea", "7", "20240917"},
                               {"1A", "Carlos", "1234.75", "20241001"}, {"2B", "Dora", "20", "20240916"},
                               {"2B", "Eva", "0.5", "20240918"}};
    for (auto& p : pupils) {
      table.append();
      table.setText("CURSO", p[0]);
      table.setText("NOMBRE", p[1]);
      table.setFloat("CUOTA", QString(p[2]).toDouble());
      table.setText("ALTA", p[3]);
      EXPECT_TRUE(table.post());
    }
    rows = std::make_unique<DbfReportSource>(table);
    report.title = "Cuotas";
    report.setDataSource(rows.get());
    report.setNow(QDateTime(QDate(2024, 9, 16), QTime(8, 5)));
    report.beforePrint = [this](bool&) { total = 0; };

    ReportBand* header = report.addBand(BandKind::PageHeader, "Cabecera");
    header->setHeight(40);
    // text() gives a box of fixed height 17 and returns the element, so a setter can be chained
    // after it.
    text(report.addLabel(header, "LabTitulo"), 10, 0, 200)->setCaption("Cuotas del curso");
    // The course label starts empty; the group header's handler sets it before its page's header
    // prints, which is what puts "Curso: 1A" on the first page.
    ReportLabel* course = report.addLabel(header, "LabCurso");
    text(course, 10, 20, 200);
    // The printing date comes from setNow, so it reads 16/09/2024 on every page.
    text(report.addSystemData(header, ReportSystemData::Data::Date), 400, 0, 100);

    ReportBand* titles = report.addBand(BandKind::ColumnHeader, "Columnas");
    titles->setHeight(20);
    text(report.addLabel(titles), 10, 0, 150)->setCaption("Nombre");
    ReportLabel* fee = report.addLabel(titles);
    text(fee, kFeeLeft, 0, kFeeWidth)->setCaption("Cuota");
    // The heading and the fee fields share the box 170..230 and all align right, which the text
    // and RTF checks expect to end at one edge.
    fee->setAlignment(ReportAlignment::Right);
    text(report.addLabel(titles), 240, 0, 80)->setCaption("Alta");

    ReportBand* group = report.addBand(BandKind::GroupHeader, "GrupoCurso");
    group->setHeight(24);
    // The group breaks whenever CURSO changes: 1A for the first three rows, 2B for the last two.
    group->groupExpression = [this] { return rows->text("CURSO"); };
    group->beforePrint = [this, course](bool&) {
      course->setCaption("Curso: " + rows->text("CURSO"));
      courseTotal = 0;
      // A detail number above 1 means rows have already printed, so 1A stays on the first page and
      // 2B asks for a new one; the label was set just before, so the new page's header shows 2B.
      if (report.detailNumber() > 1) report.newPage();  // one course per page
    };
    text(report.addExpressionText(group, [this] { return "Curso " + rows->text("CURSO"); }), 10, 4, 150);

    ReportBand* detail = report.addBand(BandKind::Detail, "Detalle");
    detail->setHeight(18);
    detail->beforePrint = [this](bool&) {
      // Both sums take the current row's fee before it prints: 12.5 + 7 + 1234.75 = 1254.25 for
      // 1A, 20 + 0.5 = 20.5 for 2B, 1274.75 in all.
      courseTotal += rows->number("CUOTA");
      total += rows->number("CUOTA");
    };
    text(report.addDataText(detail, "NOMBRE"), 10, 0, 150);
    text(report.addDataText(detail, "CUOTA"), kFeeLeft, 0, kFeeWidth)->setAlignment(ReportAlignment::Right);
    text(report.addDataText(detail, "ALTA"), 240, 0, 80);

    ReportBand* footer = report.addBand(BandKind::GroupFooter, "PieCurso");
    footer->setHeight(22);
    // Tied to the group, the footer prints each course's total after its last row and before the
    // next group's header.
    group->setFooterBand(footer);
    text(report.addLabel(footer), 10, 2, 150)->setCaption("Total curso");
    // The course total is formatted with two decimals, "20,50", while the data fields print as
    // stored, "20" and "0,5".
    text(report.addExpressionText(footer, [this] { return reportFormats().number(courseTotal, 2); }),
         kFeeLeft, 2, kFeeWidth)
        ->setAlignment(ReportAlignment::Right);

    ReportBand* summary = report.addBand(BandKind::Summary, "Resumen");
    summary->setHeight(22);
    text(report.addLabel(summary), 10, 2, 150)->setCaption("Total general");
    // The summary's box runs 180..230 instead of 170..230; the tabular tests check its total still
    // lands in the fee column.
    text(report.addExpressionText(summary, [this] { return reportFormats().number(total, 2); }),
         kTotalLeft, 2, kTotalWidth)
        ->setAlignment(ReportAlignment::Right);
  }

  template <class T>
  static T* text(T* element, double left, double top, double width) {
    // Every text box is 17 high, whatever the height of its band.
    element->setBounds(left, top, width, 17);
    return element;
  }
};

// Page one: page header, column titles, group header, three rows and the course footer; 16/09/2024
// appears twice, once as the printing date and once as Ana's date.
const QStringList kFirstPage = {"Cuotas del curso", "Curso: 1A", "16/09/2024", "Nombre", "Cuota",
                                "Alta", "Curso 1A", "Ana", "12,5", "16/09/2024", "Bea", "7",
                                "17/09/2024", "Carlos", "1234,75", "01/10/2024", "Total curso",
                                "1254,25"};
// Page two ends with the summary, which follows the last group's footer on the same page.
const QStringList kSecondPage = {"Cuotas del curso", "Curso: 2B", "16/09/2024", "Nombre", "Cuota",
                                 "Alta", "Curso 2B", "Dora", "20", "16/09/2024", "Eva", "0,5",
                                 "18/09/2024", "Total curso", "20,50", "Total general", "1274,75"};

// Exports to cuotas.<ext> in dir, recording a failure with the error text when the export fails,
// and returns the path either way.
QString exported(const ReportDocument& d, const QTemporaryDir& dir, const char* ext) {
  const QString path = dir.filePath(QStringLiteral("cuotas.%1").arg(ext));
  QString error;
  EXPECT_TRUE(exportReport(d, *exportFormatForPath(path), path, &error)) << error.toStdString();
  return path;
}

// The text of one PDF page; a failed or unfinished run gives whatever output was read, possibly
// nothing.
QString pdfPage(const QString& pdf, int page) {
  QProcess text;
  text.start("pdftotext", {"-raw", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
  text.waitForFinished(60000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

}  // namespace

// The page header shows the course of its page on the first page too; the
// course that asks for a new page takes its header with it; dates and
// numbers in the program's formats. In the recording and in the PDF.
TEST(ReportExport, ListWithGroupsHasTheSameHeaderOnEveryPageAndMovesItsGroups) {
  struct RestoreLocale {
    QLocale locale;
    ~RestoreLocale() { QLocale::setDefault(locale); }
  } restore{QLocale()};
  // A US English default locale, undone by restore, shows that the printed numbers and dates don't
  // follow the process locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  FeeList list;
  const ReportDocument d = list.report.run();
  // Two pages, because the 2B group forced a new one.
  ASSERT_EQ(d.pageCount(), 2);
  EXPECT_EQ(d.pages[0].texts(), kFirstPage);
  EXPECT_EQ(d.pages[1].texts(), kSecondPage);

  QTemporaryDir dir;
  const QString pdf = exported(d, dir, "pdf");
  const QString first = pdfPage(pdf, 1), second = pdfPage(pdf, 2);
  expectInOrder(first, {"Cuotas del curso", "Curso: 1A", "16/09/2024", "Curso 1A", "Carlos", "1234,75",
                        "01/10/2024", "1254,25"});
  // Nothing of 2B reaches page one, neither in the header's course line nor in a row.
  EXPECT_FALSE(first.contains("2B"));
  expectInOrder(second, {"Curso: 2B", "Curso 2B", "Dora", "20,50", "Total general", "1274,75"});
  // The text export carries the same pages.
  const QString txt = exported(d, dir, "txt");
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The pages are split at form feeds; two pieces means no form feed follows the last page.
  // Latin-1 keeps one character per byte.
  const QStringList pages = QString::fromLatin1(f.readAll()).split('\f');
  ASSERT_EQ(pages.size(), 2);
  expectInOrder(pages[0], {"Curso: 1A", "Curso 1A", "Ana", "12,5", "16/09/2024"});
  expectInOrder(pages[1], {"Curso: 2B", "Curso 2B", "Dora"});
}

// The totals under the fees stay in the fees' column in every tabular
// export, though the summary's box starts elsewhere; no column is added.
TEST(ReportExport, TextInsideAColumnJoinsItInTheTabularFormats) {
  FeeList list;
  const ReportDocument d = list.report.run();
  QTemporaryDir dir;

  // csvgrid gives each CSV row as its cells joined by "|", empty cells included.
  Reading csv = readBack(dir, "csvgrid", exported(d, dir, "csv"));
  ASSERT_TRUE(csv.ok);
  const QStringList lines = csv.text.split('\n');
  int fees = 0;
  for (const QString& line : lines) {
    const QStringList cells = line.split('|');
    // Exactly four cells per row, so the summary's box starting at 180 opened no extra column.
    EXPECT_EQ(cells.size(), 4) << line.toStdString();  // name, fee, date, printing date
    for (const char* figure : {"12,5", "1234,75", "1254,25", "20,50", "1274,75"})
      if (cells.contains(figure)) {
        // Each of the five figures stands in the second cell; the counter then proves all five
        // were found.
        EXPECT_EQ(cells.indexOf(figure), 1) << line.toStdString();
        ++fees;
      }
  }
  EXPECT_EQ(fees, 5);

  Reading xlsx = readBack(dir, "xlsxcells", exported(d, dir, "xlsx"));
  ASSERT_TRUE(xlsx.ok);
  // In the sheet these figures are numeric cells in column B, written with a dot as the decimal
  // point.
  for (const char* figure : {"12.5", "1234.75", "1274.75"})
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^B\\d+ n %1$").arg(QRegularExpression::escape(figure)),
                                   QRegularExpression::MultilineOption)
                    .match(xlsx.text)
                    .hasMatch())
        << figure;
  // No cell in column E: the content fits in columns A to D.
  EXPECT_FALSE(xlsx.text.contains(QRegularExpression("^E\\d+ ", QRegularExpression::MultilineOption)));

  const QString sylk = QString::fromLatin1(
      [&] { QFile f(exported(d, dir, "slk")); f.open(QIODevice::ReadOnly); return f.readAll(); }());
  // SYLK writes the grand total as a plain number in column 2.
  EXPECT_TRUE(sylk.contains(QRegularExpression("C;Y\\d+;X2;K1274.75\r\n")));
  // Nothing is placed in SYLK column 5.
  EXPECT_FALSE(sylk.contains(QRegularExpression("X5;")));
}

// Numbers go to the spreadsheet as numbers, with the decimals they were
// printed with, so that they can be summed; codes and dates stay texts.
// Column widths follow the boxes of the column's texts.
TEST(ReportExport, SpreadsheetGetsNumbersAndColumnWidthsFromItsTexts) {
  FeeList list;
  // CODIGO is a text field, N a number field.
  MemoryDataSource codes({{"CODIGO"}, {"N", ReportFieldKind::Number}});
  codes.addRow({"1", "1"});
  codes.addRow({"007", "2"});
  Report r;
  r.setDataSource(&codes);
  ReportBand* detail = r.addBand(BandKind::Detail);
  detail->setHeight(20);
  r.addDataText(detail, "CODIGO")->setBounds(0, 0, 40, 17);  // a text field: never a number
  r.addDataText(detail, "N")->setBounds(60, 0, 40, 17);
  ReportLabel* note = r.addLabel(detail);
  // A label that starts with a figure but carries a unit stays a string.
  note->setCaption("12,5 h");
  note->setBounds(120, 0, 60, 17);

  QTemporaryDir dir;
  Reading fees = readBack(dir, "xlsxcells", exported(list.report.run(), dir, "xlsx"));
  ASSERT_TRUE(fees.ok);
  // Each cell is its coordinate, kind and value; the title is in A1, the fee heading in B3, Ana's
  // fee in B5 and the grand total in B16, all fees as numbers with dot decimals.
  for (const char* cell : {"A1 s Cuotas del curso", "B3 s Cuota", "B5 n 12.5", "B6 n 7", "B7 n 1234.75",
                           "B8 n 1254.25", "C5 s 16/09/2024", "B15 n 20.5", "B16 n 1274.75"})
    EXPECT_TRUE(fees.text.split('\n').contains(cell)) << cell;
  // The fee column is as wide as its boxes (60 pixels, about nine
  // characters), not the 10 pixels to the total's left edge.
  const QRegularExpressionMatch width =
      QRegularExpression("^width 2 ([0-9.]+)$", QRegularExpression::MultilineOption).match(fees.text);
  ASSERT_TRUE(width.hasMatch()) << fees.text.toStdString();
  // 60 pixels over 7 gives about 8.6 characters; the width may run up to 3 more, about 11.6, but
  // no narrower.
  EXPECT_GE(width.captured(1).toDouble(), FeeList::kFeeWidth / 7);
  EXPECT_LE(width.captured(1).toDouble(), FeeList::kFeeWidth / 7 + 3);

  Reading mixed = readBack(dir, "xlsxcells", exported(r.run(), dir, "xlsx"));
  ASSERT_TRUE(mixed.ok);
  // The same "1" is a string under CODIGO and a number under N, and "007" keeps its zeros as a
  // string.
  for (const char* cell : {"A1 s 1", "B1 n 1", "A2 s 007", "B2 n 2", "C1 s 12,5 h"})
    EXPECT_TRUE(mixed.text.split('\n').contains(cell)) << cell;
}

// DIF and SYLK as the spreadsheet: numbers as numbers (SYLK shows them with
// the decimals they were printed with), codes and other texts as strings,
// each in the column of its heading.
TEST(ReportExport, DifAndSylkStoreNumbersAsNumbers) {
  MemoryDataSource codes({{"CODIGO"}, {"N", ReportFieldKind::Number}});
  codes.addRow({"1", "1"});
  // N's second value is "2.50", so both formats must keep both decimals.
  codes.addRow({"007", "2.50"});
  Report r;
  r.setDataSource(&codes);
  ReportBand* detail = r.addBand(BandKind::Detail);
  detail->setHeight(20);
  r.addDataText(detail, "CODIGO")->setBounds(0, 0, 40, 17);  // a text field: never a number
  r.addDataText(detail, "N")->setBounds(60, 0, 40, 17);
  ReportLabel* note = r.addLabel(detail);
  note->setCaption("12,5 h");
  note->setBounds(120, 0, 60, 17);
  const ReportDocument d = r.run();
  QTemporaryDir dir;
  // Each case is a format and the cells its reader must give, in order, as "row,column kind
  // value".
  struct Caso {
    const char* formato;
    QStringList celdas;
  } const casos[] = {
      {"dif", {"1,1 s 1", "1,2 n 1", "1,3 s 12,5 h", "2,1 s 007", "2,2 n 2.50", "2,3 s 12,5 h"}},
      {"slk", {"1,1 s 1", "1,2 n 1", "1,3 s 12,5 h", "2,1 s 007", "2,2 f F2G", "2,2 n 2.50", "2,3 s 12,5 h"}},
  };
  // For SYLK, a format record for cell 2,2 comes before its value; cell 1,2 gets none, and DIF has
  // no such records.
  for (const Caso& c : casos) {
    // The reader's branch is the format's name plus "cells".
    Reading leido = readBack(dir, QString::fromLatin1(c.formato) + "cells", exported(d, dir, c.formato));
    ASSERT_TRUE(leido.ok) << c.formato;
    EXPECT_EQ(leido.text.split('\n'), c.celdas) << c.formato;
  }
}

// Right-aligned texts keep their alignment: in the text export they end
// where their boxes end, in RTF they sit at right tabs on that edge.
TEST(ReportExport, RightAlignedTextsStayRightAligned) {
  FeeList list;
  const ReportDocument d = list.report.run();
  QTemporaryDir dir;
  QFile txt(exported(d, dir, "txt"));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  // The text export ends its lines with CRLF.
  const QStringList lines = QString::fromLatin1(txt.readAll()).split("\r\n");
  std::set<qsizetype> ends;
  for (const QString& line : lines)
    for (const char* figure : {"Cuota", "12,5", "7", "1234,75", "1254,25", "20", "20,50", "0,5", "1274,75"}) {
      // Each figure is matched whole, with a space before and a space or the line's end after, so
      // "7" is not found inside "1274,75" nor "20" inside "20,50".
      const QRegularExpression re(QStringLiteral("(?<= )%1(?= |$)").arg(QRegularExpression::escape(figure)));
      const QRegularExpressionMatch m = re.match(line);
      if (m.hasMatch()) ends.insert(m.capturedEnd());
    }
  // Every match across all lines, heading and figures, ends at one character position.
  EXPECT_EQ(ends.size(), 1u) << "the figures end in one character column";

  const QString rtfPath = exported(d, dir, "rtf");
  ASSERT_TRUE(readBack(dir, "rtf", rtfPath).ok);
  QFile rtf(rtfPath);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  const QString body = QString::fromLatin1(rtf.readAll());
  // The right tab's place in twips: 10 mm converted to pixels, plus the fee box's right edge at
  // 170 + 60, times 15.
  const int rightEdge = static_cast<int>(std::lround((mmToPixels(10) + FeeList::kFeeLeft + FeeList::kFeeWidth) * 15));
  const QString tab = QStringLiteral("\\tqr\\tx%1").arg(rightEdge);
  for (const char* figure : {"1234,75", "1274,75"}) {
    // The paragraph holding the figure, from \pard up to the end of its line; it must define a
    // right tab at that edge.
    const QRegularExpression paragraph(QStringLiteral("\\\\pard[^\\n]*%1[^\\n]*").arg(figure));
    const QString p = paragraph.match(body).captured(0);
    EXPECT_TRUE(p.contains(tab)) << p.toStdString();
  }
}

namespace {

// A grid as the list printouts make one: a title whose box runs the page's
// width, headings whose foot is level though one of them took a smaller
// font to fit its column (a page-header label across the band, as the
// timetables have), twelve one-letter columns 8 pixels apart headed by the
// hours 1 to 12 and holding "D" marks, a name, and a memo whose text ends in
// a line break.
struct FreeHours {
  // Four fields, only NUM a number; MARCAS holds twelve characters, a D for each hour marked.
  MemoryDataSource rows{{{"NUM", ReportFieldKind::Number}, {"NOMBRE"}, {"NOTA"}, {"MARCAS"}}};
  Report report;
  static constexpr double kMarks = 200, kStep = 8;

  FreeHours() {
    rows.addRow({"1", "Ana", "Guardia\r\n", "D.D..D.....D"});
    rows.addRow({"2", "Beatriz Núñez", "Tarde\r\n", ".DD....DDD.."});
    rows.addRow({"10", "Íñigo", "", "D..........D"});
    report.title = "Horas libres";
    report.setDataSource(&rows);
    ReportBand* header = report.addBand(BandKind::PageHeader, "Cabecera");
    header->setHeight(60);
    ReportLabel* title = report.addLabel(header, "Titulo");
    // The title's box is as wide as the band.
    title->setBounds(0, 0, header->width(), 17);
    title->setCaption("Disponibilidad");
    // Each heading gets the given font size and a box exactly as tall as its text, placed so its
    // foot is at 58; Nota uses 5 points and the hours 4.
    auto heading = [&](const QString& name, const QString& caption, double left, double width, double points) {
      ReportLabel* l = report.addLabel(header, name);
      QFont f("Arial");
      f.setPointSizeF(points);
      l->setFont(f);
      const double h = Report::textHeight(f);
      l->setBounds(left, 58 - h, width, h);  // every heading's foot at 58
      l->setCaption(caption);
      return l;
    };
    heading("TituloNUM", QString::fromUtf8("Nº"), 0, 30, 10)->setAlignment(ReportAlignment::Right);
    heading("TituloNOMBRE", "Nombre", 40, 100, 10);
    heading("TituloNOTA", "Nota", 150, 45, 5);
    // The hour headings start at 200, 208, … 288, each 10 wide, so neighbouring boxes overlap by
    // 2.
    for (int h = 0; h < 12; ++h) heading(QStringLiteral("Hora%1").arg(h + 1), QString::number(h + 1), kMarks + kStep * h, 10, 4);

    ReportBand* detail = report.addBand(BandKind::Detail, "Detalle");
    detail->setHeight(20);
    // Before each row the twelve marks are set from MARCAS: "D" under a D, empty otherwise;
    // "D.D..D.....D" marks hours 1, 3, 6 and 12.
    detail->beforePrint = [this](bool&) {
      const QString marks = rows.text("MARCAS");
      for (int h = 0; h < 12; ++h) marcas[h]->setCaption(marks[h] == 'D' ? QStringLiteral("D") : QString());
    };
    ReportDataText* num = report.addDataText(detail, "NUM");
    // NUM's box starts at 1 and is 32 wide, not the heading's 0 and 30, yet the two must share a
    // column.
    num->setBounds(1, 2, 32, 17);
    num->setAlignment(ReportAlignment::Right);
    report.addDataText(detail, "NOMBRE")->setBounds(40, 2, 100, 17);
    report.addDataText(detail, "NOTA")->setBounds(150, 2, 45, 17);
    for (int h = 0; h < 12; ++h) {
      marcas[h] = report.addLabel(detail, QStringLiteral("Marca%1").arg(h + 1));
      // Each mark's box is 8 wide, at the same left as its hour's heading.
      marcas[h]->setBounds(kMarks + kStep * h, 2, kStep, 17);
      marcas[h]->setFontSize(6);
    }
  }
  // Filled by the constructor, read by the detail band's handler at each row.
  ReportLabel* marcas[12] = {};
};

}  // namespace

// In every tabular format the headings make one row, though one took a
// smaller font, and every value stands in its heading's column; a title
// whose box runs the band's width takes no column away; the plain text
// starts each column's texts at one character, under the heading.
TEST(ReportExport, EveryValueStandsInItsHeadingsColumn) {
  FreeHours h;
  const ReportDocument d = h.report.run();
  QTemporaryDir dir;
  const QStringList headings = {"Nº", "Nombre", "Nota", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

  Reading csv = readBack(dir, "csvgrid", exported(d, dir, "csv"));
  ASSERT_TRUE(csv.ok);
  const QStringList lines = csv.text.split('\n');
  // at is the first CSV line holding the "Nº" heading; all the headings must be on it.
  int at = -1;
  for (int i = 0; i < lines.size() && at < 0; ++i)
    if (lines[i].split('|').contains(QString::fromUtf8("Nº"))) at = i;
  ASSERT_GE(at, 0) << csv.text.toStdString();
  const QStringList row = lines[at].split('|');
  for (const QString& heading : headings) EXPECT_TRUE(row.contains(heading)) << heading.toStdString() << " not in the heading row";
  // Per row: number, name, memo text without its closing CRLF, then the hours marked D.
  const QStringList expected[] = {{"1", "Ana", "Guardia", "1", "3", "6", "12"},
                                  {"2", "Beatriz Núñez", "Tarde", "2", "3", "8", "9", "10"},
                                  {"10", "Íñigo", "", "1", "12"}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    ASSERT_LT(at + 1 + r, lines.size());
    const QStringList cells = lines[at + 1 + r].split('|');
    // value() gives an empty string past the end, so a short row fails the comparison instead of
    // crashing.
    EXPECT_EQ(cells.value(row.indexOf(QString::fromUtf8("Nº"))), expected[r][0]);
    EXPECT_EQ(cells.value(row.indexOf("Nombre")), expected[r][1]);
    // A memo's text, without the line break its last line ends in.
    EXPECT_EQ(cells.value(row.indexOf("Nota")), expected[r][2]);
    QStringList marks;
    // Each D cell is named by the heading in the same position of the heading row.
    for (int c = 0; c < cells.size(); ++c)
      if (cells[c] == "D") marks << row.value(c);
    EXPECT_EQ(marks, expected[r].mid(3));
  }

  // The spreadsheet: no cell ends in a line break (the reader gives a cell
  // a line).
  Reading xlsx = readBack(dir, "xlsxcells", exported(d, dir, "xlsx"));
  ASSERT_TRUE(xlsx.ok);
  EXPECT_TRUE(xlsx.text.contains(QRegularExpression("^[A-Z]+\\d+ s Guardia$", QRegularExpression::MultilineOption)))
      << xlsx.text.toStdString();
  // No empty line in the reader's output, so no cell text ended in a line break.
  EXPECT_FALSE(xlsx.text.split('\n').contains(QString())) << xlsx.text.toStdString();

  // Plain text: each mark starts at the character of its hour's heading.
  QFile txt(exported(d, dir, "txt"));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  const QByteArray bytes = txt.readAll();
  // The bytes FA and F1 show the name was written in code page 1252, one byte per letter.
  EXPECT_TRUE(bytes.contains("Beatriz N\xFA\xF1" "ez")) << "code page 1252";
  // Latin-1 keeps one character per byte, so positions in the string are columns in the file.
  const QStringList text = QString::fromLatin1(bytes).split("\r\n");
  int cabecera = -1;
  for (int i = 0; i < text.size() && cabecera < 0; ++i)
    if (text[i].contains("Nombre")) cabecera = i;
  ASSERT_GE(cabecera, 0);
  std::map<QString, qsizetype> columna;
  const QRegularExpression word("\\S+");
  // Records where each word of the heading line starts; the headings are distinct, so none
  // overwrites another.
  for (auto m = word.globalMatch(text[cabecera]); m.hasNext();) {
    const QRegularExpressionMatch w = m.next();
    columna[w.captured()] = w.capturedStart();
  }
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    QStringList marks;
    // A D alone between spaces, or at the line's end, is a mark; its start must equal the start of
    // an hour's heading, or it gets an empty hour and the comparison fails.
    for (auto m = QRegularExpression("(?<=\\s)D(?=\\s|$)").globalMatch(text[cabecera + 1 + r]); m.hasNext();) {
      const qsizetype c = m.next().capturedStart();
      QString hour;
      for (const auto& [heading, start] : columna)
        if (start == c) hour = heading;
      marks << hour;
    }
    QStringList want = expected[r].mid(3);
    EXPECT_EQ(marks, want) << text[cabecera].toStdString() << "\n" << text[cabecera + 1 + r].toStdString();
  }
}

// A text cut at its box's edge shows only the characters that fit, and so
// does the PDF's text: nothing hidden runs on into the next column.
TEST(ReportExport, AClippedTextHoldsInThePdfOnlyWhatShows) {
  Report r;
  ReportBand* b = r.addBand(BandKind::PageHeader, "Cabecera");
  b->setHeight(40);
  ReportLabel* cut = r.addLabel(b, "Cortado");
  // The box fits "NALU" plus half a pixel, so the rest of "NALUMNOS" is cut off.
  cut->setBounds(10, 0, Report::textWidth(cut->font(), "NALU") + 0.5, 17);
  cut->setCaption("NALUMNOS");
  ReportLabel* next = r.addLabel(b, "Siguiente");
  // TIPO starts 3 pixels right of the cut box, where the hidden "MNOS" would run into it.
  next->setBounds(cut->left() + cut->width() + 3, 0, 60, 17);
  next->setCaption("TIPO");
  ReportLabel* right = r.addLabel(b, "Derecha");
  // Right aligned in a box that fits "4,25": the start of "1234,25" falls outside on the left.
  right->setBounds(200, 0, Report::textWidth(right->font(), "4,25") + 0.5, 17);
  right->setAlignment(ReportAlignment::Right);
  right->setCaption("1234,25");
  // The report has no data source; printIfEmpty still gives the page on which the header prints.
  r.printIfEmpty = true;
  const ReportDocument d = r.run();
  QTemporaryDir dir;
  const QString text = pdfPage(exported(d, dir, "pdf"), 1);
  EXPECT_TRUE(text.contains("NALU")) << text.toStdString();
  // The PDF's text stops where the box cuts: "NALU" shows, "NALUM" must not.
  EXPECT_FALSE(text.contains("NALUM")) << text.toStdString();
  EXPECT_TRUE(text.contains("TIPO")) << text.toStdString();
  // Right-aligned: its last characters show.
  EXPECT_TRUE(text.contains("4,25")) << text.toStdString();
  EXPECT_FALSE(text.contains("34,25")) << text.toStdString();
}
