// The import and export commands of the real main window with the real
// data-entry frame: an administration system's file converted by the real
// converters into the exchange tables, imported into a new document,
// generated and exported back; and the ways the commands stop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/generation_services.h"
#include "app/main_form.h"
#include "converters/sauce/sauce_program.h"
#include "converters/yedra/yedra_program.h"
#include "database/core/error_table.h"
#include "generation/generation_entry.h"
#include "generation/generation_form.h"
#include "import_fixture.h"
#include "interchange/core/converter_systems.h"
#include "interchange/core/exchange_export.h"
#include "interchange/export_wizard.h"
#include "interchange/import_wizard.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/guarded_application.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "services/document_flags.h"
#include "services/translation.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "support/main_window_fixture.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/table_bytes.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;

namespace {

// The environment of a converter process started by the test or by the
// wizard: the start folder, the answer file and the offscreen platform; the
// earlier values come back afterwards.
class ConverterProcessEnvironment {
 public:
  ConverterProcessEnvironment(const std::string& inicio, const std::string& respuestas) {
    Set("TESALUMA_INICIO", inicio);
    Set("TESALUMA_RESPUESTAS", respuestas);
    Set("QT_QPA_PLATFORM", "offscreen");
  }
  ~ConverterProcessEnvironment() {
    for (auto it = previos_.rbegin(); it != previos_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  ConverterProcessEnvironment(const ConverterProcessEnvironment&) = delete;
  ConverterProcessEnvironment& operator=(const ConverterProcessEnvironment&) = delete;

 private:
  void Set(const char* nombre, const std::string& valor) {
    const char* antes = getenv(nombre);
    previos_.emplace_back(nombre, antes ? std::optional<std::string>(antes) : std::nullopt);
    setenv(nombre, valor.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> previos_;
};

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/NIVELCAN.DBF", dir.file("NIVELCAN.DBF"));
    programa.PlugIn(false);
    shell::Fabricas.ParametrosGenerales = [this](shell::TVentanaPrincipal&) {
      ++parametros;
      model::NumDias = 5;
      return 1;
    };
    generation::InstalarGeneracion();
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    driver = std::make_unique<platform::ScopedModalDriver>([this](QDialog& d) { return Dialogo(d); });
  }
  void TearDown() override {
    driver.reset();
    programa.Stop();
    unsetenv("FAKE_CONVERTER_VALUE");
  }

  int Dialogo(QDialog& d) {
    if (auto* w = qobject_cast<TFormAsistenteImportarDatos*>(&d)) {
      ++asistentes;
      if (entrada < 0) {
        w->BCerrar->click();
      } else {
        w->RadioGroup1->setItemIndex(entrada);
        w->BSiguiente->click();
        // A real converter started as a process takes a few seconds under
        // the sanitizers.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 60000));
        respuestaAlCerrar = LeerRespuestaTransformador(RutaIniTransformadores());
      }
    } else if (auto* w = qobject_cast<TFormAsistenteExportar*>(&d)) {
      ++asistentesExportar;
      w->BCerrar->click();
    } else if (qobject_cast<generation::TFormGenerar*>(&d)) {
      d.findChild<QPushButton*>(QStringLiteral("BGenerar"))->click();
      if (auto* salir = d.findChild<QPushButton*>(QStringLiteral("BSalir")); salir && d.isVisible()) salir->click();
    } else if (auto* marcos = d.findChild<QListWidget*>(QStringLiteral("ListBox2"))) {
      // The converter's frame choice: the first frame.
      marcos->item(0)->setSelected(true);
      d.findChild<QPushButton*>(QStringLiteral("BitBtnContinuar"))->click();
    }
    return d.result();
  }
  std::string Boxes() const {
    std::string todas;
    for (const auto& b : ui.recorder.boxes) todas += b.text + "\n";
    return todas;
  }
  void Menu(const char* nombre) { ventana->findChild<QAction*>(QString::fromLatin1(nombre))->trigger(); }
  static int Placed() {
    int n = 0;
    for (int s = 0; s <= model::UltimaSesion; ++s)
      if (model::Sesiones[s].Linea < model::MaxLineasAsig && model::Sesiones[s].Celda >= 0) ++n;
    return n;
  }
  static std::vector<std::vector<std::string>> Soluc() {
    platform::DbfDatabase vtemp(platform::vtempFolder());
    return testsupport::ImportTest::Read(vtemp, "SOLUC.DBF", {"ASIG", "CODGRUPO", "DIA", "HORA", "SESIONES"});
  }

  // Import, generation and export of what a converter left in VTEMP;
  // through the import list's entry (0: the exchange tables as they are).
  void ImportGenerateExport(int entradaLista = 0) {
    entrada = entradaLista;
    Menu("MImportarDatos0");
    EXPECT_EQ(asistentes, 1);
    EXPECT_EQ(parametros, 1);
    EXPECT_GT(model::NumLineasAsig, 0);
    EXPECT_GT(model::NumProfesores, 0);
    EXPECT_EQ(shell::NombreActual, "anonimo");
    EXPECT_EQ(shell::ArchivoModificado, 1);
    EXPECT_EQ(shell::NoNuevosNombres, 1);
    ASSERT_NE(shell::MarcoDatos, nullptr);
    ASSERT_EQ(ventana->MarcosSolucEnUso[0], 1) << Boxes();
    EXPECT_GE(model::UltimaSesion, 0);
    Menu("MPonerTodas");
    EXPECT_GT(Placed(), 0);
    Menu("MExportar");
    EXPECT_EQ(asistentesExportar, 1);
    const auto filas = Soluc();
    ASSERT_FALSE(filas.empty());
    int colocadas = 0;
    for (const auto& f : filas) colocadas += f[2] != "0";
    EXPECT_EQ(colocadas, Placed());
  }

  // The import wizard starts the real converter of sistema as a process
  // (found in the build folder); it runs unattended under the offscreen
  // platform, its file dialog answered with fixture by the answer file,
  // and answers through Tesaluma.ini. Its tables are then imported,
  // generated and exported.
  void ThroughTheConverterProcess(const char* sistema, const char* fixture) {
    int indice = -1;
    for (size_t i = 0; i < ListaSistemasImportar().size(); ++i)
      if (std::string(ListaSistemasImportar()[i].nombre) == sistema) indice = static_cast<int>(i);
    ASSERT_GE(indice, 0);
    dir.write("respuestas.txt", std::string(fixture) + "\n");
    const ConverterProcessEnvironment entorno(dir.path(), dir.file("respuestas.txt"));
    CarpetaTransformadores = CONVERTERS_DIR;
    ImportGenerateExport(indice);
    CarpetaTransformadores.clear();
    EXPECT_EQ(respuestaAlCerrar, 1);
    platform::DbfDatabase vtemp(platform::vtempFolder());
    EXPECT_FALSE(testsupport::ImportTest::Read(vtemp, "PROFT.DBF", {"ABREV"}).empty());
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  std::unique_ptr<platform::ScopedModalDriver> driver;
  int entrada = 0, asistentes = 0, asistentesExportar = 0, parametros = 0;
  int respuestaAlCerrar = 0;  // the hand-shake value when the import wizard closed
};

TEST_F(ImportCommandTest, YedraFileThroughTheExchangeTablesAndBack) {
  ASSERT_TRUE(converters::yedra::ExportarYedra(TESALUMA_FIXTURES "/yedra/escuela.xml", nullptr));
  ImportGenerateExport();
}

TEST_F(ImportCommandTest, SauceFileThroughTheExchangeTablesAndBack) {
  ASSERT_TRUE(converters::sauce::ExportarSauce(TESALUMA_FIXTURES "/sauce/escuela.xml", nullptr));
  ImportGenerateExport();
}

// An imported document opens in the window's own layout, as a new one
// does: at 1600 x 1000 the data-entry frame gets the width it asks for and
// the side panel what is left. The frame was given 500 pixels and the side
// panel the other 1,100, the teachers' form scrolled sideways.
TEST_F(ImportCommandTest, TheImportedDocumentsFrameGetsTheWidthItAsksFor) {
  ASSERT_TRUE(converters::yedra::ExportarYedra(TESALUMA_FIXTURES "/yedra/escuela.xml", nullptr));
  ventana->resize(1600, 1000);
  ventana->show();
  QApplication::processEvents();
  Menu("MImportarDatos0");
  ASSERT_NE(shell::MarcoDatos, nullptr) << Boxes();
  QApplication::processEvents();
  EXPECT_GE(ventana->PanelDat->width(), shell::MarcoDatos->sizeHint().width());
  EXPECT_LT(ventana->PanelInfo->width(), ventana->PanelDat->width());
}

TEST_F(ImportCommandTest, WizardRunsTheRealYedraConverterAsAProcess) {
  ThroughTheConverterProcess("Yedra", TESALUMA_FIXTURES "/yedra/escuela.xml");
}

TEST_F(ImportCommandTest, WizardRunsTheRealSauceConverterAsAProcess) {
  ThroughTheConverterProcess("Sauce", TESALUMA_FIXTURES "/sauce/escuela.xml");
}

TEST_F(ImportCommandTest, CerrarLeavesAnEmptyUnnamedDocument) {
  shell::HorarioCargado = 1;
  testsupport::ChangeData();
  shell::FijarArchivoActual(dir.file("viejo.dat"));
  ui.recorder.answers.push_back(platform::Answer::No);
  entrada = -1;
  Menu("MImportarDatos0");
  EXPECT_EQ(ui.recorder.boxes.size(), 1u);  // the save question
  EXPECT_EQ(asistentes, 1);
  EXPECT_EQ(shell::MarcoDatos, nullptr);
  EXPECT_FALSE(ventana->MenuDatosInstalado());
  EXPECT_EQ(shell::NombreActual, "anonimo");
  EXPECT_EQ(parametros, 0);
}

TEST_F(ImportCommandTest, ConverterAnswerBelowOneImportsNothing) {
  platform::IniFile(RutaIniTransformadores()).writeString("Transformadores", "TransVantelDelphos.exe", FAKE_CONVERTER);
  setenv("FAKE_CONVERTER_VALUE", "-1", 1);
  shell::NoNuevosNombres = 0;
  entrada = 4;  // Delphos
  Menu("MImportarDatos0");
  EXPECT_EQ(shell::NoNuevosNombres, 1);
  EXPECT_EQ(shell::MarcoDatos, nullptr);
  EXPECT_FALSE(ventana->MenuDatosInstalado());
  EXPECT_EQ(parametros, 0);
}

TEST_F(ImportCommandTest, RefusedSourceSaysWhyAndOpensNothing) {
  platform::DbfDatabase vtemp(platform::vtempFolder());
  testsupport::ImportTest::Table(vtemp, "ASIGT.DBF",
                                 {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), C("HORAS", 6),
                                  C("SESIONES", 20)},
                                 {{"MAT", "", "1A", "", "dos", "11"}});
  entrada = 0;
  Menu("MImportarDatos0");
  ASSERT_EQ(ui.recorder.boxes.size(), 1u);
  EXPECT_NE(ui.recorder.boxes[0].text.find("HORAS"), std::string::npos);
  EXPECT_EQ(shell::MarcoDatos, nullptr);
  EXPECT_FALSE(ventana->MenuDatosInstalado());
  EXPECT_EQ(parametros, 0);
}

// A table of the exchange tables a converter left, damaged as a copy may
// be: cut short in its last row, its header's length made past the end of
// the file, a field the import reads renamed away. The import refuses it
// naming the table's file, saying why in Spanish and that nothing was
// imported; it used to name the table alone, in the table layer's English
// ("the header announces 108 records but the file is too short for them"),
// and say nothing of the import. So is a table that gives one thing twice
// or names what the others lack, which it used to take without a word: a
// copy of a slot placed first in DIASHORAST (day 1 had seven hours, its
// second at the copy's time and its seventh at none), a teacher's
// abbreviation given to a second row of PROFT (two teachers of one name),
// a line of ASIGT of a group GRUPOST lacks or of a teacher PROFT lacks.
TEST_F(ImportCommandTest, ADamagedExchangeTableIsRefusedNamingItsFileInSpanish) {
  using testsupport::TablaEnBytes;
  struct Caso {
    const char* tabla;
    // Gives the refusal's first line.
    std::function<std::string(TablaEnBytes&)> danar;
  };
  auto noLeida = [](const std::string& motivo) {
    return [motivo](TablaEnBytes& t) {
      return "No se puede leer la tabla " + t.Ruta() + ": " + motivo;
    };
  };
  const Caso casos[] = {
      {"ASIGT",
       [](TablaEnBytes& t) {
         const int filas = t.Filas();
         t.Cortar();
         return "No se puede leer la tabla " + t.Ruta() + ": su cabecera anuncia " + std::to_string(filas) +
                " registros, pero el archivo está cortado y solo tiene " + std::to_string(filas - 1) + ".";
       }},
      {"DIASHORAST",
       [](TablaEnBytes& t) {
         t.RomperCabecera();
         return "No se puede leer la tabla " + t.Ruta() +
                ": no es una tabla dBase que se pueda leer: su cabecera está dañada o el archivo es de otro tipo.";
       }},
      {"PROFT",
       [noLeida](TablaEnBytes& t) {
         t.Renombrar("ABREV", "OTROS");
         return noLeida("no tiene el campo ABREV.")(t);
       }},
      {"DIASHORAST",
       [](TablaEnBytes& t) {
         const int f = testsupport::CopiarTramoDelante(t);
         return "Tabla " + t.Ruta() + ", filas 1 y " + std::to_string(f + 1) +
                ": las dos dan la hora 2 del día 1 en el marco 0.";
       }},
      {"PROFT",
       [](TablaEnBytes& t) {
         const std::string abreviatura = t.Valor(0, "ABREV");
         t.Poner(1, "ABREV", abreviatura);
         return "Tabla " + t.Ruta() + ", filas 1 y 2: el campo ABREV vale " + abreviatura + " en las dos.";
       }},
      {"ASIGT",
       [](TablaEnBytes& t) {
         t.Poner(1, "CGRUP", "ZZ");
         return "Tabla " + t.Ruta() + ", fila 2: el campo CGRUP vale ZZ, que no está en la tabla GRUPOST.";
       }},
      {"ASIGT",
       [](TablaEnBytes& t) {
         t.Poner(0, "CPROF", "NADIE");
         return "Tabla " + t.Ruta() + ", fila 1: el campo CPROF vale NADIE, que no está en la tabla PROFT.";
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla);
    ASSERT_TRUE(converters::sauce::ExportarSauce(TESALUMA_FIXTURES "/sauce/escuela.xml", nullptr));
    TablaEnBytes tabla(c.tabla);
    const std::string mensaje = c.danar(tabla);
    tabla.Guardar();
    ui.recorder.boxes.clear();
    asistentes = parametros = 0;
    entrada = 0;
    Menu("MImportarDatos0");
    EXPECT_EQ(ui.recorder.boxes.size(), 1u) << Boxes();
    if (ui.recorder.boxes.empty()) continue;
    EXPECT_EQ(platform::cp1252ToUtf8(ui.recorder.boxes[0].text), mensaje + "\r\nNo se ha importado nada.");
    EXPECT_EQ(shell::MarcoDatos, nullptr);
    EXPECT_EQ(parametros, 0);
  }
}

TEST_F(ImportCommandTest, FailedExportStepSaysSoAndOpensNoWizard) {
  ASSERT_TRUE(converters::yedra::ExportarYedra(TESALUMA_FIXTURES "/yedra/escuela.xml", nullptr));
  entrada = 0;
  Menu("MImportarDatos0");
  ASSERT_EQ(ventana->MarcosSolucEnUso[0], 1);
  ui.recorder.boxes.clear();
  std::filesystem::remove_all(platform::vtempFolder());
  Menu("MExportar");
  EXPECT_EQ(asistentesExportar, 0);
  ASSERT_EQ(ui.recorder.boxes.size(), 1u);
  EXPECT_NE(ui.recorder.boxes[0].text.find("VTEMP"), std::string::npos) << ui.recorder.boxes[0].text;
}

// Every message that names a file or shows an exception's text names the
// file as it is spelled: in a start folder named "añá-ñ" the texts the
// boxes record read back with its ñ and á, never their UTF-8 bytes read as
// code page 1252 ("aÃ±"), nor a program's message in code page 1252 turned
// into '?' by a second conversion.
class MessagesNameFilesTest : public ImportCommandTest {
 protected:
  void SetUp() override {
    inicio = dir.file("a\xC3\xB1\xC3\xA1-\xC3\xB1");  // añá-ñ
    std::filesystem::create_directories(inicio);
    platform::setStartFolder(inicio);
    platform::setCurrentFolder(inicio);
    std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/NIVELCAN.DBF", inicio + "/NIVELCAN.DBF");
    ImportCommandTest::SetUp();
    ASSERT_TRUE(converters::yedra::ExportarYedra(TESALUMA_FIXTURES "/yedra/escuela.xml", nullptr));
    entrada = 0;
    Menu("MImportarDatos0");
    ASSERT_EQ(ventana->MarcosSolucEnUso[0], 1) << Boxes();
  }
  std::string inicio;
};

TEST_F(MessagesNameFilesTest, InAFolderWithAccentsEveryRoadNamesItAsSpelled) {
  const struct {
    const char* camino;
    std::function<void()> hacer;
  } caminos[] = {
      {"the export, a table copied into Export",
       [this] {
         testsupport::ScopedWriteFault fallo(EACCES, 1, "Export/prof.dbf");
         Menu("MExportar");
       }},
      {"the export, an exchange table written",
       [this] {
         testsupport::ScopedWriteFault fallo(EACCES, 1, "VTEMP/Soluc.dbf", -1);
         Menu("MExportar");
       }},
      {"the departments' export, a table written",
       [this] {
         testsupport::ScopedWriteFault fallo(EACCES, 1, "Departamentos/depart.dbf", -1);
         ASSERT_NE(shell::MarcoDatos, nullptr);
         shell::MarcoDatos->findChild<QPushButton*>(QStringLiteral("BExportarDepart"))->click();
       }},
      {"the import, a working table written",
       [this] {
         testsupport::ScopedWriteFault fallo(EACCES, 1, "Prof.dbf", -1);
         ui.recorder.answers = {platform::Answer::No};  // the imported document is not saved
         Menu("MImportarDatos0");
       }},
      {"a command that an export's refusal ended",
       [] {
         platform::reportException(std::make_exception_ptr(interchange::ErrorExportacion(shell::FormatearTexto(
             "No existe %s", "No existe %s", {platform::utf8ToCp1252(platform::vtempFolder())}))));
       }},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.camino);
    ui.recorder.boxes.clear();
    c.hacer();
    ASSERT_FALSE(ui.recorder.boxes.empty());
    const std::string texto = platform::cp1252ToUtf8(ui.recorder.boxes.back().text);
    EXPECT_NE(texto.find(inicio), std::string::npos) << texto;
    EXPECT_EQ(texto.find("\xC3\x83"), std::string::npos) << texto;  // Ã
  }
}

// A document opened fresh and exported at once: the files written into the
// folder Export hold every row of the document, though the data-entry
// frame's tables have not been written to disk since it filled them.
TEST_F(ImportCommandTest, ExportOfAFreshlyOpenedDocumentHoldsItsRows) {
  const std::string documento = dir.file("escuela.dat");
  testsupport::BuildTinySchool();
  ASSERT_EQ(testsupport::BuildSessionsFromLines(), 1);
  ASSERT_GT(testsupport::PlaceRingsWhereTheyFit(), 0);
  model::HaySolucion = 1;
  shell::FijarArchivoActual(documento);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  testsupport::ResetDocumentState();
  ui.recorder.files.push_back(documento);
  Menu("MAbrirDatos0");
  ASSERT_EQ(ventana->MarcosSolucEnUso[0], 1) << Boxes();
  Menu("MExportar");
  ASSERT_EQ(asistentesExportar, 1) << Boxes();
  // Rows as stored on disk, read from the bytes of each file.
  const auto filas = [&](const char* tabla) -> uint32_t {
    const auto ruta = platform::findExistingNoCase(dir.file("Export"), tabla);
    if (!ruta) return 0;
    const auto bytes = platform::readWholeFile(*ruta);
    return bytes ? platform::parseDbfHeader(*bytes, true).recordCount : 0;
  };
  const struct {
    const char* tabla;
    uint32_t filas;
  } casos[] = {{"NomAsg.dbf", 5}, {"prof.dbf", 4}, {"grup.dbf", 2}, {"aula.dbf", 3}, {"asig.dbf", 10}};
  for (const auto& caso : casos) EXPECT_EQ(filas(caso.tabla), caso.filas) << caso.tabla;
  uint32_t sesiones = 0;  // one row per session of a line
  for (int s = 0; s <= model::UltimaSesion; ++s) sesiones += model::Sesiones[s].Linea < model::MaxLineasAsig;
  EXPECT_EQ(filas("Soluc.dbf"), sesiones);
}

// A converter started by hand-shake as its own process: a finished
// conversion says "Proceso finalizado" and answers 1; a file that does not
// exist, the file dialog cancelled, or a file refused (damaged, not in its
// encoding, with a document type) says so, answers -1, writes no table and
// the program ends.
TEST(ConverterProcess, AnswersThroughTheIniFile) {
  struct Caso {
    const char* programa;
    std::string respuesta;  // the answer file's line
    int valor;
    const char* mensaje;
  };
  const std::string yedra = TESALUMA_FIXTURES "/yedra/escuela.xml";
  const std::string sauce = TESALUMA_FIXTURES "/sauce/escuela.xml";
  for (const Caso& caso : {Caso{"TransVantelYedra", yedra, 1, "Proceso finalizado"},
                           Caso{"TransVantelSauce", sauce, 1, "Proceso finalizado"},
                           Caso{"TransVantelYedra", "no-existe.xml", -1, "No existe archivo"},
                           Caso{"TransVantelSauce", "no-existe.xml", -1, "No existe archivo"},
                           Caso{"TransVantelYedra", "", -1, "No existe archivo"},
                           Caso{"TransVantelYedra", "roto.xml", -1, "no es un documento XML v\xC3\xA1lido"},
                           Caso{"TransVantelSauce", "roto.xml", -1, "no es un documento XML v\xC3\xA1lido"},
                           Caso{"TransVantelYedra", "latin1.xml", -1, "no est\xC3\xA1 en UTF-8"},
                           Caso{"TransVantelSauce", "dtd.xml", -1, "<!DOCTYPE>"}}) {
    SCOPED_TRACE(std::string(caso.programa) + " " + caso.respuesta);
    testsupport::TempStartFolder dir;
    std::filesystem::create_directories(platform::vtempFolder());
    std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/NIVELCAN.DBF", dir.file("NIVELCAN.DBF"));
    dir.write("roto.xml", "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">");
    dir.write("latin1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO>Matem\xE1ticas</SERVICIO>");
    dir.write("dtd.xml", "<!DOCTYPE SERVICIO [<!ENTITY e \"x\">]><SERVICIO>&e;</SERVICIO>");
    dir.write("respuestas.txt", caso.respuesta + "\n");
    EscribirRespuestaTransformador(RutaIniTransformadores(), 0);
    const ConverterProcessEnvironment entorno(dir.path(), dir.file("respuestas.txt"));
    QProcess proceso;
    proceso.setWorkingDirectory(QString::fromStdString(dir.path()));
    proceso.start(QStringLiteral(CONVERTERS_DIR "/") + QLatin1String(caso.programa),
                  {QStringLiteral("exportar"), QStringLiteral("1f")});
    ASSERT_TRUE(proceso.waitForFinished(60000)) << proceso.errorString().toStdString();
    EXPECT_EQ(proceso.exitCode(), 0);
    const QByteArray salida = proceso.readAllStandardError();
    EXPECT_TRUE(salida.contains(caso.mensaje)) << salida.toStdString();
    EXPECT_EQ(LeerRespuestaTransformador(RutaIniTransformadores()), caso.valor);
    EXPECT_EQ(platform::findExistingNoCase(platform::vtempFolder(), "PROFT.DBF").has_value(), caso.valor == 1);
  }
}

}  // namespace
