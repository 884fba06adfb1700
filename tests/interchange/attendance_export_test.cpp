#include "interchange/core/attendance_export.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "interchange/attendance_form.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "platform/qt_ui_services.h"
#include "services/translation.h"
#include "servers_fixture.h"
#include "support/small_schools.h"

namespace {

using interchange::ResultadoAsistencia;
using interchange::TDatosAsistencia;

// A placed session of the tiny school; indices as the builders gave them.
model::TSesion& Session(int i, int celda, int longitud, int asig, int grupo, int prof, int aula) {
  // Overwrites slot i of the global session table and raises UltimaSesion so the slot is within
  // the range read. Linea 0 makes it a real session unless the caller sets SinValor.
  model::TSesion& s = model::Sesiones[i];
  s.Linea = 0;
  s.Celda = celda;
  s.Longitud = static_cast<uint8_t>(longitud);
  s.NombreAsig = asig;
  s.Grupo = grupo;
  s.Profesor = prof;
  s.Aula = aula;
  if (i > model::UltimaSesion) model::UltimaSesion = i;
  return s;
}

// The school of the exact-bytes test: MAT with an accented name, teachers
// PR1..PR3, groups 1A 1B, rooms A1 A2 LAB, and five session records.
TDatosAsistencia School() {
  testsupport::ResetModel();
  const int mat = testsupport::AddSubjectName("MAT", "Matem\xE1ticas");
  // The comma operator adds PR2 but keeps only PR3's index, so PR2 exists in the model without a
  // name in this function.
  const int pr1 = testsupport::AddTeacher("PR1"), pr3 = (testsupport::AddTeacher("PR2"), testsupport::AddTeacher("PR3"));
  const int g1a = testsupport::AddGroup("1A", "ESO", "1", "A"), g1b = testsupport::AddGroup("1B", "ESO", "1", "B");
  const int a1 = testsupport::AddRoom("A1");
  testsupport::AddRoom("A2");
  const int lab = testsupport::AddRoom("LAB");
  // Five days of six hours. These numbers reach every teacher's ndias and nhoras, and with 6 hours
  // a day the expected XML reads cells as half hours, 12 per day.
  model::NumDias = 5;
  model::NumHoras = 6;
  Session(0, 12, 2, mat, g1a, pr1, a1);  // day 2, first half hour, one hour
  // Cell 13 is one half hour into day 2, so the XML gives hora 1,5; a length of 1 half hour gives
  // dura 0,5. With no subject, idasig is empty. The reassigned teacher PR3 and the chosen room LAB
  // are exported instead of PR1 and the variable room.
  model::TSesion& reasignada = Session(1, 13, 1, model::SinValor, g1b, pr1, model::Variable);
  reasignada.ProfesorReasignado = pr3;
  reasignada.AulaElegida = lab;
  // None of sessions 2 to 4 appears in the expected XML: one is unplaced, one has no teacher
  // chosen, and one has Linea SinValor.
  Session(2, model::NoColocada, 2, mat, g1a, pr1, a1);                   // not placed
  Session(3, 20, 2, mat, g1a, model::Variable, a1);                      // no teacher chosen
  Session(4, 22, 2, mat, g1a, pr1, a1).Linea = model::SinValor;          // a connection's placeholder

  TDatosAsistencia d;
  // The names hold '&' and '<' so escaping shows in the XML. The row numbered 2, "*", is never
  // exported in either case below.
  d.Profesores = {{1, "PR1", "P\xE9rez & C\xED" "a", "Ciencias"},
                  {2, "*", "Indeterminado", ""},
                  {3, "PR2", "Ana <Luz>", ""},
                  {4, "PR3", "Luis", ""}};
  // Only PR1/1A/MAT and PR3/1B/XYZ become asigprof elements. The row with no group and the one
  // whose teacher has a trailing space give none. XYZ has no subject name in the model, so its own
  // abbreviation is its text.
  d.Asigs = {{"PR1", "1A", "MAT"}, {"PR1", "", "LEN"}, {"PR3", "1B", "XYZ"}, {"PR1 ", "1B", "MAT"}};
  d.Curso = "2016";
  d.SeparadorDecimal = ',';
  // With these marks the expected XML holds PR1 and PR3 but not PR2, the third row, whose mark
  // CambiarMarcaProfesor(3) changes.
  interchange::FijarMarcasProfesores(1, 4);
  interchange::CambiarMarcaProfesor(3);
  return d;
}

TEST(AttendanceExport, XmlBytes) {
  const TDatosAsistencia d = School();
  // Starts at -1 so the check sees that the count is written.
  int contados = -1;
  const std::string xml = interchange::XmlAsistencia(d, "80613", &contados);
  // These fields follow the name in every profe element; the key is the second argument.
  const std::string profe =
      "<clave>80613</clave><ndias>5</ndias><nhoras>6</nhoras><curso>2016</curso>";
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><qwexport>"
            "<profe><idprof>PR1</idprof><nombre>P\xE9rez &amp; C\xED" "a</nombre>" + profe +
                "<asigprof><idgrup>1A</idgrup><idasig>MAT</idasig><texto>Matem\xE1ticas</texto></asigprof>"
                "</profe>"
                "<profe><idprof>PR3</idprof><nombre>Luis</nombre>" + profe +
                "<asigprof><idgrup>1B</idgrup><idasig>XYZ</idasig><texto>XYZ</texto></asigprof>"
                "</profe>"
                "<sesion><idprof>PR1</idprof><idgrup>1A</idgrup><idasig>MAT</idasig><idaula>A1</idaula>"
                "<dia>2</dia><hora>1</hora><dura>1</dura></sesion>"
                "<sesion><idprof>PR3</idprof><idgrup>1B</idgrup><idasig></idasig><idaula>LAB</idaula>"
                "<dia>2</dia><hora>1,5</hora><dura>0,5</dura></sesion>"
                "</qwexport>");
  // Two teachers exported: PR1 and PR3.
  EXPECT_EQ(contados, 2);

  // No marks: no teacher, every placed session all the same; '<' escaped.
  TDatosAsistencia sinMarcas = d;
  sinMarcas.SeparadorDecimal = '.';
  // Marks set with 0 and the third row changed: only PR2 is exported (count 1), yet the sessions
  // are still written.
  interchange::FijarMarcasProfesores(0, 4);
  interchange::CambiarMarcaProfesor(3);
  const std::string otro = interchange::XmlAsistencia(sinMarcas, "K&1", &contados);
  EXPECT_EQ(contados, 1);
  // '&' and '<' are escaped but '>' is not.
  EXPECT_NE(otro.find("<nombre>Ana &lt;Luz></nombre><clave>K&amp;1</clave>"), std::string::npos);
  EXPECT_NE(otro.find("<hora>1.5</hora><dura>0.5</dura>"), std::string::npos);
  // PR1 still appears in sessions, so the search includes <nombre> to look only for a profe
  // element.
  EXPECT_EQ(otro.find("<idprof>PR1</idprof><nombre>"), std::string::npos);
}

TEST(AttendanceExport, ValuesOfTheRequests) {
  // Half hours become hours with the given separator: 2 gives "1", 3 gives "1,5", 1 gives "0.5".
  EXPECT_EQ(interchange::MediasHoras(2, ','), "1");
  EXPECT_EQ(interchange::MediasHoras(3, ','), "1,5");
  EXPECT_EQ(interchange::MediasHoras(1, '.'), "0.5");
  // Space, '&' and '=' are percent-encoded, so a centre name cannot add parameters to the request.
  EXPECT_EQ(interchange::RutaActivacion("IES 01&x=1"), "/vrdnet/qwactiv.php?idcentroxq=IES%2001%26x%3D1");
  EXPECT_EQ(interchange::RutaExportacion("ABC_12", "2016", false),
            "/vrdnet/qwexporta.php?idcentroqw=ABC_12&curso=2016&borrar=no");
  // Exactly four digits are accepted, and nothing else, so a course cannot carry extra parameters
  // either.
  for (const char* ok : {"2015", "0000"}) EXPECT_TRUE(interchange::CursoAsistenciaValido(ok)) << ok;
  for (const char* bad : {"", "201", "20161", "20a6", "2016&borrar=si", " 2016"})
    EXPECT_FALSE(interchange::CursoAsistenciaValido(bad)) << bad;
  // 32 characters pass and 33 fail. Empty strings, slashes, dots, spaces and markup are refused,
  // so the answer can name no other path.
  EXPECT_TRUE(interchange::IdServicioValido(std::string(32, 'a')));
  for (const std::string& bad : {std::string(), std::string(33, 'a'), std::string("../x"), std::string("a b"),
                                 std::string("<b>x</b>"), std::string("x.xml")})
    EXPECT_FALSE(interchange::IdServicioValido(bad)) << bad;
}

class AttendanceTest : public testsupport::ServersTest {
 protected:
  TDatosAsistencia datos;
  // BorrarAntiguo true yields borrar=si. The centre name holds a space and '&' to exercise the
  // encoding.
  void SetUp() override {
    ServersTest::SetUp();
    datos = School();
    datos.BorrarAntiguo = true;
    WriteCentre("IES 01&x");
  }
  // The connection settings are read again on each call, so tests that rewrite Conexiones.ini take
  // effect.
  ResultadoAsistencia Export() { return interchange::ExportacionAsistencia(datos, interchange::LeerAjustesConexion()); }
  std::vector<std::string> Uploaded() const {
    std::vector<std::string> names;
    // Lists what reached the FTP host's html folder.
    for (const auto& e : std::filesystem::directory_iterator(Remote("html"))) names.push_back(e.path().filename());
    return names;
  }
};

TEST_F(AttendanceTest, ExportRequestsUploadsAndSaysWhatTheServiceAnswered) {
  // The first answer is the identifier, trimmed of spaces and CRLF to ABC_12. The second is the
  // service's own text for the closing box.
  http->answer("  ABC_12\r\n");
  http->answer(" 7 profesores <b>hoy</b>\n");
  ASSERT_EQ(Export(), ResultadoAsistencia::Enviada) << Boxes();

  const auto requests = http->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/vrdnet/qwactiv.php?idcentroxq=IES%2001%26x");
  EXPECT_EQ(requests[1].target, "/vrdnet/qwexporta.php?idcentroqw=ABC_12&curso=2016&borrar=si");
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("content-length"), "0");
    EXPECT_EQ(r.header("user-agent"), "Agente");
    EXPECT_EQ(r.body, "");
  }
  // Both requests travel over the same connection.
  EXPECT_EQ(requests[1].connection, requests[0].connection);

  // The local file and the uploaded one both hold exactly the XML for the test key, named after
  // the identifier.
  const std::string xml = interchange::XmlAsistencia(datos, testsupport::ClaveProfesoresDePrueba);
  EXPECT_EQ(dir.read("fiexportABC_12.xml"), xml);
  EXPECT_EQ(Uploaded(), std::vector<std::string>{"fiexportABC_12.xml"});
  EXPECT_EQ(dir.read("ftp/html/fiexportABC_12.xml"), xml);

  ASSERT_EQ(ui->boxes.size(), 1u);
  // The box joins the count of sent teachers with the service's answer, whose leading space and
  // trailing newline are dropped.
  EXPECT_EQ(ui->boxes[0].text, "Se han enviado 2 profesores.\nSe han modificado 7 profesores <b>hoy</b>");
  EXPECT_EQ(ui->boxes[0].caption, "Informaci\xF3n");
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::Ok);
}

TEST_F(AttendanceTest, TheServiceAnswerIsShownAsPlainText) {
  http->answer("ABC_12");
  http->answer("<b>7</b> <a href='x'>y</a>");
  platform::QtUiServices qt;
  platform::installUi(&qt);
  // Starts as RichText so the check fails unless the box itself sets plain text.
  Qt::TextFormat formato = Qt::RichText;
  QString texto;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& box = dynamic_cast<QMessageBox&>(d);
      formato = box.textFormat();
      texto = box.text();
      return int(QMessageBox::Ok);
    });
    EXPECT_EQ(Export(), ResultadoAsistencia::Enviada);
  }
  // The recorder is put back after the driver's scope so later tests see it.
  platform::installUi(&ui.recorder);
  EXPECT_EQ(formato, Qt::PlainText);
  EXPECT_EQ(texto, QStringLiteral("Se han enviado 2 profesores.\nSe han modificado <b>7</b> <a href='x'>y</a>"));
}

TEST_F(AttendanceTest, AnAnswerThatIsNoPlainIdentifierStopsTheExport) {
  // Each answer is not a plain identifier. Only the activation request is made, nothing is
  // uploaded, and no file is written under a path built from it, such as x.xml from "../x" or
  // fiexport.xml from an empty answer.
  for (const char* answer : {"../x", "", "a b", "x/../../y", "<html>error</html>"}) {
    SCOPED_TRACE(answer);
    ui->boxes.clear();
    const size_t before = http->requests().size();
    http->answer(answer);
    EXPECT_EQ(Export(), ResultadoAsistencia::Fallida);
    EXPECT_EQ(http->requests().size(), before + 1);
    EXPECT_EQ(Boxes(), "El servidor ha dado una respuesta no v\xE1lida.\n");
    EXPECT_TRUE(Uploaded().empty());
    EXPECT_FALSE(platform::fileExists(dir.file("x.xml")));
    EXPECT_FALSE(platform::fileExists(dir.file("fiexport.xml")));
  }
}

TEST_F(AttendanceTest, CourseMustBeFourDigits) {
  // The course is checked before any request, so the server sees nothing.
  datos.Curso = "2016&borrar=si";
  EXPECT_EQ(Export(), ResultadoAsistencia::CursoNoValido);
  EXPECT_TRUE(http->requests().empty());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("cuatro cifras"), std::string::npos);
}

TEST_F(AttendanceTest, UnreachableHostsSaySo) {
  // The web host.
  WriteSettings(0, testsupport::ClosedPort());
  EXPECT_EQ(Export(), ResultadoAsistencia::Fallida);
  EXPECT_EQ(Boxes(), "No se puede conectar con el servidor\n");
  // The service's FTP host: nothing is announced to the service.
  ui->boxes.clear();
  // With only the FTP host closed the identifier is still fetched, but the count of one request
  // shows no notification followed.
  WriteSettings(testsupport::ClosedPort(), 0);
  http->answer("ABC_12");
  EXPECT_EQ(Export(), ResultadoAsistencia::Fallida);
  EXPECT_EQ(Boxes(), "No se puede conectar con el servidor\n");
  EXPECT_EQ(http->requests().size(), 1u);
}

// A refusal by either server is told in the program's words with the
// server's code, never in the server's own text; nothing further is sent.
TEST_F(AttendanceTest, RefusalsGiveTheServersCodeInTheProgramsWords) {
  const std::string ajustes = dir.read("Conexiones.ini");
  const std::string claveServicio = "ClaveFTP=secreto\r\nClaveProfesores";
  // The match takes in the following ClaveProfesores key, so the service's FTP entry is the one
  // chosen and not an earlier one.
  ASSERT_NE(ajustes.find(claveServicio), std::string::npos);
  struct Caso {
    const char* nombre;
    std::vector<std::pair<std::string, int>> respuestas;
    bool claveFtpMala;
    size_t peticiones;
    const char* mensaje;
  } const casos[] = {
      {"identifier refused", {{"Internal Server Error", 500}}, false, 1,
       "El servidor ha rechazado la operaci\xF3n (c\xF3" "digo del servidor: 500)"},
      {"identifier moved", {{"Moved", 301}}, false, 1,
       "El servidor ha rechazado la operaci\xF3n (c\xF3" "digo del servidor: 301)"},
      {"ftp login denied", {{"ABC_12", 200}}, true, 1,
       "El servidor ha rechazado la operaci\xF3n (c\xF3" "digo del servidor: 530)"},
      {"notification refused", {{"ABC_12", 200}, {"Service Unavailable", 503}}, false, 2,
       "El servidor ha rechazado la operaci\xF3n (c\xF3" "digo del servidor: 503)"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    std::string texto = ajustes;
    // 16 is the length of the FTP key entry, so only it is replaced and the teachers' key after it
    // stays.
    if (caso.claveFtpMala) texto.replace(texto.find(claveServicio), 16, "ClaveFTP=otra");
    dir.write("Conexiones.ini", texto);
    ui->boxes.clear();
    const size_t antes = http->requests().size();
    for (const auto& [cuerpo, estado] : caso.respuestas) http->answer(cuerpo, estado);
    EXPECT_EQ(Export(), ResultadoAsistencia::Fallida);
    // A refused identifier or FTP login stops after one request; a refused notification is the
    // second.
    EXPECT_EQ(http->requests().size(), antes + caso.peticiones);
    EXPECT_EQ(Boxes(), std::string(caso.mensaje) + "\n");
  }
}

// Teacher rows and subject lines in the working tables the form reads.
void FillWorkingTables() {
  // Writes three teacher rows and one subject line to prof.dbf and asig.dbf in the start folder,
  // where the form reads them; PR3 teaches MAT in 1A.
  platform::DbfDatabase base(platform::startFolder());
  platform::DbfCursor prof(base, "prof.dbf");
  prof.open();
  for (const char* abrev : {"PR1", "*", "PR3"}) {
    prof.append();
    prof.setText("ABREV", abrev);
    prof.setText("NOMBRE", std::string("Nombre ") + abrev);
    prof.setText("DEPART", "Ciencias");
    prof.post();
  }
  prof.close();
  platform::DbfCursor asig(base, "asig.dbf");
  asig.open();
  asig.append();
  asig.setText("ASIG", "MAT");
  asig.setText("GRUP", "1A");
  asig.setText("PROF", "PR3");
  asig.post();
  asig.close();
}

TEST_F(AttendanceTest, FormMarksTeachersAndExports) {
  FillWorkingTables();
  http->answer("ABC_12");
  http->answer("1");
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<interchange::TFormExportarZelmoControl&>(d);
    QAbstractItemModel* m = f.gridProfes->model();
    // Three teacher rows; column 0 holds the row's number and column 2 the abbreviation. Every row
    // starts checked.
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Departamento"));
    EXPECT_EQ(m->index(2, 0).data().toInt(), 3);
    EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral("PR3"));
    EXPECT_EQ(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    f.BDesmarcarTodos->click();
    EXPECT_EQ(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // After unchecking all, only the third row, PR3, is marked.
    f.TProfesCheckChange(2);
    EXPECT_EQ(m->index(2, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A course that is not four digits keeps the form open.
    f.EdCurso->setText(QStringLiteral("15"));
    // "15" is not four digits, so the form stays open and no request is sent.
    f.BExportar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(http->requests().empty());
    f.EdCurso->setText(QStringLiteral("2017"));
    f.CBBorrarAntiguo->setChecked(false);
    f.BExportar->click();
    EXPECT_FALSE(f.isVisible());
    return d.result();
  });
  // The menu handler shows the form modally, and the driver above performs the steps inside it.
  form->MExportaraZelmoControlClick();
  const auto requests = http->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/vrdnet/qwexporta.php?idcentroqw=ABC_12&curso=2017&borrar=no");
  const std::string xml = dir.read("ftp/html/fiexportABC_12.xml");
  // The teachers' key of the connection settings, in the file and in no box.
  EXPECT_NE(xml.find("<profe><idprof>PR3</idprof><nombre>Nombre PR3</nombre><clave>Q7&amp;x</clave>"),
            std::string::npos)
      << xml;
  // The teachers' key goes into the file but never into a message box.
  EXPECT_EQ(Boxes().find("Q7"), std::string::npos);
  EXPECT_NE(xml.find("<asigprof><idgrup>1A</idgrup><idasig>MAT</idasig>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<idprof>PR1</idprof><nombre>"), std::string::npos) << xml;
  ASSERT_FALSE(ui->boxes.empty());
  // One teacher was sent, and the service answered "1".
  EXPECT_EQ(ui->boxes.back().text, "Se han enviado 1 profesores.\nSe han modificado 1");
}

// The department column is titled with the print selection's "Departamento"
// button in the current language, without the colon of a label.
TEST_F(AttendanceTest, TheDepartmentColumnIsTitledWithoutAColon) {
  FillWorkingTables();
  struct Caso {
    const char* idioma;  // the language file's entry, none when null
    const char* titulo;
  } const casos[] = {{nullptr, "Departamento"}, {"Departamento:", "Departamento"}, {"Dpto. :", "Dpto."}};
  for (const Caso& c : casos) {
    if (c.idioma) {
      // A language file with only this entry is loaded for the case and closed afterwards, with
      // Castellano restored, so later cases and tests see the default.
      dir.write("Prueba.IDI", std::string("[SelecImprimir]\r\nBDepartamento=") + c.idioma + "\r\n");
      shell::FijarIdiomaActual("Prueba");
      shell::AbrirArchivoIdioma();
    }
    {
      // The form is scoped so it is destroyed before the language file is closed.
      interchange::TFormExportarZelmoControl f;
      EXPECT_EQ(f.gridProfes->model()->headerData(4, Qt::Horizontal).toString(), QString::fromUtf8(c.titulo))
          << (c.idioma ? c.idioma : "built-in");
    }
    if (c.idioma) {
      shell::CerrarArchivoIdioma();
      shell::FijarIdiomaActual("Castellano");
    }
  }
}

}  // namespace
