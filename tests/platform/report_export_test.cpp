// Every export format of a report, read back by an independent reader: a
// small Python script using only the standard library, and poppler's tools
// for PDF. The texts must come back in the report's order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report_export.h"
#include "report_sample_test.h"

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
elif fmt == 'slk':
    lines = open(path, encoding='cp1252', newline='').read().split('\r\n')
    if not lines[0].startswith('ID;') or 'E' not in lines: sys.exit('not sylk')
    for l in lines:
        if l.startswith('C;'):
            k = l.index(';K"')
            out.append(l[k + 3:-1].replace(';;', ';'))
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

struct Reading {
  bool ok = false;
  QString text;
};

Reading readBack(const QTemporaryDir& dir, const QString& format, const QString& path) {
  const QString script = dir.filePath("reader.py");
  if (!QFile::exists(script)) {
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(kReader);
  }
  QProcess p;
  p.start("/usr/bin/python3", {script, format, path});
  if (!p.waitForFinished(60000)) return {};
  const QString err = QString::fromUtf8(p.readAllStandardError());
  if (p.exitCode() != 0) ADD_FAILURE() << format.toStdString() << ": " << err.toStdString();
  return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
          QString::fromUtf8(p.readAllStandardOutput())};
}

// Each expected text occurs after the previous one.
void expectInOrder(const QString& haystack, const QStringList& expected) {
  qsizetype at = 0;
  for (const QString& t : expected) {
    const qsizetype found = haystack.indexOf(t, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << t.toStdString();
    at = found + t.size();
  }
}

const QString kTitle = QString::fromUtf8("Año & <niños>, y; z");

// The texts of the sample in report order, with the page headers.
QStringList sampleTexts() {
  QStringList out;
  for (int row = 1; row <= 30; ++row) {
    if (row % 12 == 1) out << kTitle << QStringLiteral("P.: %1").arg(row / 12 + 1);
    out << SampleReport::name(row) << SampleReport::note(row);
  }
  return out;
}

}  // namespace

TEST(ReportExport, EveryFormatIsReadBackWithTheTextsInOrder) {
  SampleReport s;
  static_cast<ReportLabel*>(s.report.findElement("LabTitulo"))->setCaption(kTitle);
  const ReportDocument d = s.report.run();
  ASSERT_EQ(d.pageCount(), 3);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  for (const char* ext : {"pdf", "rtf", "html", "xhtml", "xlsx", "txt", "dif", "slk", "csv"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("informe.%1").arg(ext));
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
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("informe.pdf-page-%1.png").arg(p))));
    QProcess text;
    text.start("pdftotext", {"-raw", "-f", QString::number(p), "-l", QString::number(p),
                             dir.filePath("informe.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    QStringList rows;
    for (const QString& l : lines)
      if (l.contains("Fila ")) rows << l.mid(l.indexOf("Fila "));
    QStringList expected;
    for (int row = 12 * (p - 1) + 1; row <= std::min(30, 12 * p); ++row) expected << SampleReport::name(row);
    EXPECT_EQ(rows, expected) << "page " << p;
  }
}

TEST(ReportExport, PictureFormatsWriteOnePicturePerPage) {
  SampleReport s;
  const ReportDocument d = s.report.run();
  QTemporaryDir dir;
  const QString size = QStringLiteral("size %1x%2")
                           .arg(qRound(d.pageSize.width()))
                           .arg(qRound(d.pageSize.height()));
  for (const char* ext : {"jpg", "bmp", "svg"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("hoja.%1").arg(ext));
    ASSERT_TRUE(exportReport(d, *exportFormatForPath(path), path));
    const QStringList files = {path, dir.filePath(QStringLiteral("hoja_2.%1").arg(ext)),
                               dir.filePath(QStringLiteral("hoja_3.%1").arg(ext))};
    for (int p = 0; p < 3; ++p) {
      Reading r = readBack(dir, ext, files[p]);
      ASSERT_TRUE(r.ok);
      if (QString(ext) == "svg") {
        expectInOrder(r.text, {"Listado de prueba", QStringLiteral("P.: %1").arg(p + 1),
                               SampleReport::name(12 * p + 1), SampleReport::note(12 * p + 1)});
      } else {
        EXPECT_EQ(r.text, size);
      }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hoja_4.%1").arg(ext))));
  }
}

TEST(ReportExport, FailedExportSaysWhy) {
  SampleReport s(2);
  const ReportDocument d = s.report.run();
  QTemporaryDir dir;
  for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Jpeg}) {
    QString error;
    EXPECT_FALSE(exportReport(d, f, dir.filePath("no/existe/lista.out"), &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_FALSE(exportFormatForPath("informe.wk1"));  // no spreadsheet formats of old
}
