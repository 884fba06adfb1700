// The structure reports: a page per teacher, group or room with the subject
// lines that name it, and the connections with their lines by NCON or, for
// a flexible connection, by NCONFLEX.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "model/tables.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "platform/qt_text.h"
#include "platform/report_export.h"
#include "printing/page_setup_form.h"
#include "printing/print_fixture.h"
#include "printing/structure_report.h"
#include "support/entity_tables.h"
#include "support/screen_captures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/qt_text.h"
#include "platform/report_export.h"

namespace {

using testsupport::TextsOf;

struct Linea {
  const char *asig, *grup, *prof, *aula0, *aula1, *ncon, *nconflex;
};

class StructureReportTest : public testsupport::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    TinySchool();
    testsupport::FillEntityTables();
    Escribir("asig.DBF", {{"MAT", "1A", "PR1", "A1", "A2", "001", ""},
                          {"LEN", "1B", "PR1", "A2", "", "", "002"},
                          {"ING", "1A", "PR2", "A1", "", "001", ""},
                          {"EF", "1B", "", "A1", "", "", ""}});
    platform::DbfCursor n(modulo->Database, "NomAsg.DBF");
    n.open();
    n.append();
    n.setText("ABREV", "MAT");
    n.setText("NOMBRE", "Matem\xE1ticas");
    n.post();
    n.close();
    platform::DbfCursor c(modulo->Database, "conex.DBF");
    c.open();
    for (const char* a : {"001", "002"}) {
      c.append();
      c.setText("ABREV", a);
      c.post();
    }
    c.close();
  }
  void Escribir(const char* tabla, std::initializer_list<Linea> lineas) {
    platform::DbfCursor t(modulo->Database, tabla);
    t.open();
    int k = 0;
    for (const Linea& l : lineas) {
      t.append();
      t.setInt("N", ++k);
      t.setText("ASIG", l.asig);
      t.setText("GRUP", l.grup);
      t.setText("PROF", l.prof);
      t.setText("AULA0", l.aula0);
      t.setText("AULA1", l.aula1);
      t.setText("NCON", l.ncon);
      t.setText("NCONFLEX", l.nconflex);
      t.post();
    }
    t.close();
  }
  // Per page: the heading's abbreviation, then the subjects of its lines.
  static QStringList Paginas(const platform::ReportDocument& doc, const QString& cabecera, const QString& valor) {
    QStringList r;
    for (const platform::RecordedPage& p : doc.pages) {
      QStringList t = TextsOf(p, cabecera);
      for (const auto& i : p.items)
        if (i.kind == platform::RecordedItem::Kind::Text && i.element == valor) t << i.text;
      r << t.join(QLatin1Char(' '));
    }
    return r;
  }
  platform::ScopedModalDriver driver{[](QDialog& d) {
    if (auto* c = qobject_cast<printing::TFormConfImp*>(&d)) {
      c->BOK->click();
      return c->result();
    }
    return static_cast<int>(QDialog::Accepted);
  }};
};

TEST_F(StructureReportTest, EachRecordOnAPageOfItsOwnWithTheLinesThatNameIt) {
  struct Caso {
    int clase;
    QStringList paginas;  // heading, then the group (teachers) or teacher (others) of each line
    const char* valor;
  } const casos[] = {
      {1, {"PR1 1A 1B", "PR2 1A", "PR3", "PR4"}, "GRUP"},
      // Only the first room names a room's lines; the line without a teacher prints no teacher.
      {3, {"A1 PR1 PR2", "A2 PR1", "LAB"}, "PROF"},
  };
  for (const Caso& c : casos) {
    printing::TFormEstructPr informe(c.clase);
    ASSERT_EQ(informe.Tag, 1);
    const platform::ReportDocument doc = informe.QR.run();
    if (c.clase == 1) testsupport::GuardarInforme(doc, "estructura_profes");
    EXPECT_EQ(Paginas(doc, QStringLiteral("QRExprAbrev"), QString::fromLatin1(c.valor)), c.paginas) << c.clase;
  }
  printing::TFormEstructPr profes(1);
  const platform::ReportDocument doc = profes.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("NombreAsig")).value(0), QStringLiteral("Matemáticas"));
  // The rooms of a line, with no blanks after the last one.
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("Aulas")), (QStringList{"A1 A2", "A2"}));
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("LabelTitulo")), QStringList{"Lista de profesores"});
}

TEST_F(StructureReportTest, TheGroupHeadingJoinsTurnLevelCourseAndGroupWithTwoBlanks) {
  platform::DbfCursor g(modulo->Database, "grup.DBF");
  g.open();
  g.first();
  g.edit();
  g.setText("TURNO", "M");
  g.setText("NIVEL", "ESO");
  g.setText("CURSO", "1");
  g.setText("GRUPO", "A");
  g.post();
  g.close();
  printing::TFormEstructPr informe(2);
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  EXPECT_EQ(TextsOf(doc.pages[0], QStringLiteral("QRExprNombre")), QStringList{"M  ESO  1  A"});
}

TEST_F(StructureReportTest, AFlexibleConnectionListsItsLinesByTheFlexibleNumber) {
  ASSERT_TRUE(model::Conexiones);
  model::Conexiones[1].Tipo = 0;
  model::Conexiones[2].Tipo = 1;
  printing::TFormConexPrint informe;
  ASSERT_TRUE(informe.AbrirTablas());
  const platform::ReportDocument doc = informe.QR.run();
  informe.CerrarTablas();
  testsupport::GuardarInforme(doc, "conexiones");
  ASSERT_EQ(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  EXPECT_EQ(TextsOf(p, QStringLiteral("QRLabel2")), (QStringList{"Conexión nº:", "Conexión flexible nº:"}));
  EXPECT_EQ(TextsOf(p, QStringLiteral("ASIG")), (QStringList{"MAT", "ING", "LEN"}));
  model::Conexiones[2].Tipo = 0;
}

// Each line's number stands under "Nº" and its subject's name under
// "Asig.", the next title's column left free.
TEST_F(StructureReportTest, EachLinesNumberAndSubjectStandUnderTheirTitles) {
  printing::TFormEstructPr informe(1);
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  auto item = [&p](const char* nombre) -> const platform::RecordedItem* {
    for (const platform::RecordedItem& i : p.items)
      if (i.element == QLatin1String(nombre)) return &i;
    return nullptr;
  };
  const platform::RecordedItem *num = item("Titulo0"), *asig = item("Titulo1"), *grupo = item("Titulo2");
  const platform::RecordedItem *n = item("N"), *nombre = item("NombreAsig");
  ASSERT_TRUE(num && asig && grupo && n && nombre);
  EXPECT_EQ(num->text, QStringLiteral("Nº"));
  EXPECT_EQ(n->text, QStringLiteral("1"));
  EXPECT_EQ(nombre->text, QStringLiteral("Matemáticas"));
  // The number ends where the title "Nº" ends, before "Asig." begins.
  EXPECT_TRUE(n->alignment & Qt::AlignRight);
  EXPECT_LT(n->rect.right(), asig->rect.left());
  EXPECT_GE(n->rect.right(), num->rect.right());
  // The name from "Asig." up to "Grupo", a few points after the number.
  EXPECT_GE(nombre->rect.left(), asig->rect.left() - 0.5);
  EXPECT_LE(nombre->rect.right(), grupo->rect.left());
  EXPECT_GE(nombre->rect.left() - n->rect.right(), 3);
  // The first line stands clear of the rule under the titles.
  double regla = -1;
  for (const platform::RecordedItem& i : p.items)
    if (i.kind == platform::RecordedItem::Kind::Line && i.rect.top() > num->rect.top() && i.rect.top() <= n->rect.top())
      regla = std::max(regla, i.rect.top());
  ASSERT_GE(regla, 0);
  EXPECT_GE(n->rect.top() - regla, 2);
  EXPECT_GE(nombre->rect.top() - regla, 2);
}

// A subject's name longer than its column goes on over more lines, whole,
// in the printout and in its PDF and text exports (they cut it where the
// column ended, while the spreadsheets kept it).
TEST_F(StructureReportTest, ALongSubjectNameIsPrintedWhole) {
  const QString largo = QString::fromUtf8("Comunicación Audiovisual y Producción Multimedia Avanzada");
  platform::DbfCursor n(modulo->Database, "NomAsg.DBF");
  n.open();
  n.append();
  n.setText("ABREV", "LEN");
  n.setText("NOMBRE", platform::toCp1252(largo));
  n.post();
  n.close();
  printing::TFormEstructPr informe(1);
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  const platform::RecordedItem* nombre = nullptr;
  double siguiente = 1e9;  // the top of the next line's number
  for (const platform::RecordedItem& i : p.items)
    if (i.element == QLatin1String("NombreAsig") && i.text.startsWith(QLatin1String("Comunic"))) nombre = &i;
  ASSERT_TRUE(nombre);
  for (const platform::RecordedItem& i : p.items)
    if (i.element == QLatin1String("N") && i.rect.top() > nombre->rect.top()) siguiente = std::min(siguiente, i.rect.top());
  EXPECT_EQ(QString(nombre->text).replace(QLatin1Char('\n'), QLatin1Char(' ')), largo);
  const QStringList lineas = nombre->text.split(QLatin1Char('\n'));
  EXPECT_GT(lineas.size(), 1);
  for (const QString& l : lineas)
    EXPECT_LE(platform::Report::textWidth(nombre->font, l), nombre->rect.width() + 0.5) << l.toStdString();
  EXPECT_GE(nombre->rect.height() + 0.5, lineas.size() * platform::Report::textHeight(nombre->font));
  EXPECT_LE(nombre->rect.bottom(), siguiente + 0.5) << "the next line stands below the name";
  QTemporaryDir dir;
  for (const char* ext : {"pdf", "txt"}) {
    const QString ruta = dir.filePath(QStringLiteral("estructura.%1").arg(QLatin1String(ext)));
    QString error;
    ASSERT_TRUE(platform::exportReport(doc, *platform::exportFormatForPath(ruta), ruta, &error)) << error.toStdString();
    QString texto;
    if (QLatin1String(ext) == QLatin1String("pdf")) {
      QProcess pdf;
      pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), ruta, QStringLiteral("-")});
      pdf.waitForFinished(60000);
      texto = QString::fromUtf8(pdf.readAllStandardOutput());
    } else {
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      texto = QString::fromLocal8Bit(f.readAll());
    }
    texto = texto.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Comunic")) && texto.contains(QStringLiteral("Multimedia Avanzada")))
        << ext << ": " << texto.toStdString();
  }
  // A spreadsheet cell holds the name as it is, on one line: the breaks
  // that fit it to its column on the page are no part of it. Read back by
  // the export reader beside these tests.
  QStringList argumentos;
  for (const char* ext : {"csv", "xlsx"}) {
    const QString ruta = dir.filePath(QStringLiteral("estructura.%1").arg(QLatin1String(ext)));
    QString error;
    ASSERT_TRUE(platform::exportReport(doc, *platform::exportFormatForPath(ruta), ruta, &error)) << error.toStdString();
    argumentos << QLatin1String(ext) + QLatin1Char(':') + ruta;
  }
  QProcess lector;
  lector.start(QStringLiteral(TESALUMA_PYTHON),
               QStringList{QStringLiteral(TESALUMA_SOURCE_DIR "/tests/printing/export_columns.py")} + argumentos);
  ASSERT_TRUE(lector.waitForFinished(60000));
  ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
  const QJsonObject archivos = QJsonDocument::fromJson(lector.readAllStandardOutput()).object();
  ASSERT_EQ(archivos.size(), 2);
  for (auto archivo = archivos.begin(); archivo != archivos.end(); ++archivo) {
    QStringList celdas;
    for (const QJsonValue& fila : archivo.value().toObject().value(QStringLiteral("rows")).toArray())
      for (const QJsonValue& celda : fila.toArray())
        if (celda.toArray()[0].toString().contains(QStringLiteral("Comunic"))) celdas << celda.toArray()[0].toString();
    EXPECT_EQ(celdas, QStringList{largo}) << archivo.key().toStdString();
  }
}

// The columns the landscape page adds are titled as the screen's line grids
// title them, each title whole at the report's size.
TEST_F(StructureReportTest, TheAddedColumnsCarryTheScreensTitlesWhole) {
  printing::TFormEstructPr informe(1);
  const platform::ReportDocument doc = informe.QR.run();
  ASSERT_GE(doc.pageCount(), 1);
  const platform::RecordedPage& p = doc.pages[0];
  const QStringList esperados = {QString::fromUtf8("Nº Alum"), "Tipo",        "Conex",
                                 "Conex Flex",                 "Nivel CFlex", QString::fromUtf8("Sesiones Conexión")};
  QStringList vistos;
  for (int n = 7; n <= 12; ++n)
    for (const platform::RecordedItem& i : p.items)
      if (i.element == QStringLiteral("Titulo%1").arg(n)) {
        vistos << i.text;
        EXPECT_GE(i.font.pointSizeF(), 7) << i.text.toStdString();
        EXPECT_LE(platform::Report::textWidth(i.font, i.text), i.rect.width() + 0.5) << i.text.toStdString();
      }
  EXPECT_EQ(vistos, esperados);
  // Each value starts under its title, before the next title.
  auto izquierda = [&p](const QString& e) {
    for (const platform::RecordedItem& i : p.items)
      if (i.element == e) return i.rect.left();
    return -1.0;
  };
  const char* campos[] = {"NALUM", "TIPO", "NCON", "NCONFLEX", "NIVELCON", "SESICON"};
  for (int n = 0; n < 6; ++n) {
    const double valor = izquierda(QString::fromLatin1(campos[n]));
    if (valor < 0) continue;  // an empty field draws nothing
    EXPECT_NEAR(valor, izquierda(QStringLiteral("Titulo%1").arg(n + 7)), 1.5) << campos[n];
  }
}

// The connections are titled as they always were ("NALUM", "TIPO", "Con",
// ...); each title prints whole at the report's size, on A4 and A3 in
// either orientation, and each value stands under its own title.
TEST_F(StructureReportTest, TheConnectionsTitlesPrintWholeOnEverySheet) {
  ASSERT_TRUE(model::Conexiones);
  model::Conexiones[1].Tipo = 0;
  platform::DbfCursor t(modulo->Database, "asig.DBF");
  t.open();
  t.first();
  t.edit();
  t.setInt("NALUM", 9999);
  t.setText("NHORAS", "999");
  t.setText("SESI", "2 2 2 2 2 2");
  t.setText("TIPO", "G");
  t.setText("NCONFLEX", "999");
  t.setInt("NIVELCON", 99);
  t.setText("SESICON", "2 2 2 2 2 2");
  t.post();
  t.close();
  const QStringList esperados = {QString::fromUtf8("Nº"), "Asig", "Grup", "Prof", "Aula", "NALUM",
                                 QString::fromUtf8("NºH"), "Sesiones", "TIPO", "Con", "ConFlex", "NivCon",
                                 "Sesiones"};
  const char* campos[] = {"N", "ASIG", "GRUP", "PROF", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON",
                          "NCONFLEX", "NIVELCON", "SESICON"};
  for (int papel = 0; papel < 2; ++papel)
    for (int orientacion = 0; orientacion < 2; ++orientacion) {
      SCOPED_TRACE(QStringLiteral("paper %1, orientation %2").arg(papel).arg(orientacion).toStdString());
      platform::ScopedModalDriver hoja([&](QDialog& d) {
        auto* c = qobject_cast<printing::TFormConfImp*>(&d);
        if (!c) return static_cast<int>(QDialog::Accepted);
        c->RGPapel->item(papel)->click();
        c->RGOrienta->item(orientacion)->click();
        c->BOK->click();
        return c->result();
      });
      printing::TFormConexPrint informe;
      ASSERT_TRUE(informe.AbrirTablas());
      const platform::ReportDocument doc = informe.QR.run();
      informe.CerrarTablas();
      if (papel == 0 && orientacion == 0) testsupport::GuardarInforme(doc, "conexiones_columnas");
      ASSERT_GE(doc.pageCount(), 1);
      const platform::RecordedPage& p = doc.pages[0];
      auto item = [&p](const QString& e) -> const platform::RecordedItem* {
        for (const platform::RecordedItem& i : p.items)
          if (i.element == e) return &i;
        return nullptr;
      };
      QStringList vistos;
      for (int n = 0; n < 13; ++n) {
        const platform::RecordedItem* titulo = item(QStringLiteral("Titulo%1").arg(n));
        ASSERT_TRUE(titulo) << n;
        vistos << titulo->text;
        EXPECT_GE(titulo->font.pointSizeF(), 7) << titulo->text.toStdString();
        EXPECT_LE(platform::Report::textWidth(titulo->font, titulo->text), titulo->rect.width() + 0.5)
            << titulo->text.toStdString() << " is cut";
        EXPECT_LE(p.scale * titulo->rect.right(), doc.pageSize.width() + 0.5) << titulo->text.toStdString();
        // The value prints whole, from under its title to before the next one.
        const platform::RecordedItem* valor = item(QString::fromLatin1(campos[n]));
        ASSERT_TRUE(valor) << campos[n];
        const double ancho = platform::Report::textWidth(valor->font, valor->text);
        EXPECT_LE(ancho, valor->rect.width() + 0.5) << campos[n];
        if (n > 0) {
          EXPECT_NEAR(valor->rect.left(), titulo->rect.left(), 3.5) << campos[n];
        }
        if (const platform::RecordedItem* siguiente = item(QStringLiteral("Titulo%1").arg(n + 1))) {
          EXPECT_LT(valor->rect.left() + ancho, siguiente->rect.left()) << campos[n];
        }
      }
      EXPECT_EQ(vistos, esperados);
    }
}

}  // namespace
