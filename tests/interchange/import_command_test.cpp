// The import and export commands of the real main window with the real
// data-entry frame: an administration system's file converted by the real
// converters into the exchange tables, imported into a new document,
// generated and exported back; and the ways the commands stop.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "converters/sauce/sauce_program.h"
#include "converters/yedra/yedra_program.h"
#include "database/core/error_table.h"
#include "dataentry/data_frame.h"
#include "generation/generation_entry.h"
#include "generation/generation_form.h"
#include "import_fixture.h"
#include "interchange/core/converter_systems.h"
#include "interchange/export_wizard.h"
#include "interchange/import_wizard.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "services/document_flags.h"
#include "shell/core/document_state.h"
#include "shell/main_form.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

using namespace interchange;
using testsupport::C;
using testsupport::F;

namespace {

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(platform::vtempFolder());
    std::filesystem::copy_file(TESALUMA_SOURCE_DIR "/data/NIVELCAN.DBF", dir.file("NIVELCAN.DBF"));
    testsupport::ResetDocumentState();
    model::LiberarTablas();
    shell::Fabricas = {};
    shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
    shell::Fabricas.ParametrosGenerales = [this](shell::TMainForm&) {
      ++parametros;
      model::NumDias = 5;
      return 1;
    };
    enlaces = generation::EnlacesGeneracion;
    generation::InstalarGeneracion();
    ventana = shell::IniciarAplicacion(false);
    ASSERT_NE(ventana, nullptr);
    driver = std::make_unique<platform::ScopedModalDriver>([this](QDialog& d) { return Dialogo(d); });
  }
  void TearDown() override {
    driver.reset();
    if (ventana) shell::TerminarAplicacion(ventana);
    shell::Fabricas = {};
    generation::EnlacesGeneracion = enlaces;
    testsupport::ResetDocumentState();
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
        QTest::qWaitFor([&] { return !w->isVisible(); }, 15000);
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

  // Import, generation and export of what a converter left in VTEMP.
  void ImportGenerateExport() {
    entrada = 0;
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

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  shell::TMainForm* ventana = nullptr;
  std::unique_ptr<platform::ScopedModalDriver> driver;
  generation::TEnlacesGeneracion enlaces;
  int entrada = 0, asistentes = 0, asistentesExportar = 0, parametros = 0;
};

TEST_F(ImportCommandTest, YedraFileThroughTheExchangeTablesAndBack) {
  ASSERT_TRUE(converters::yedra::ExportarYedra(TESALUMA_FIXTURES "/yedra/escuela.xml", nullptr));
  ImportGenerateExport();
}

TEST_F(ImportCommandTest, SauceFileThroughTheExchangeTablesAndBack) {
  ASSERT_TRUE(converters::sauce::ExportarSauce(TESALUMA_FIXTURES "/sauce/escuela.xml", nullptr));
  ImportGenerateExport();
}

TEST_F(ImportCommandTest, CerrarLeavesAnEmptyUnnamedDocument) {
  shell::ArchivoModificado = 1;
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

}  // namespace
