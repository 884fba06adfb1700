// The import and export wizards driven through their buttons: entries the
// program handles itself, a stand-in converter started as a process and
// waited for, Anterior and Cerrar during the wait, and converters that are
// missing or cannot be started.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "interchange/core/converter_systems.h"
#include "interchange/export_wizard.h"
#include "interchange/import_wizard.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/radio_group.h"
#include "support/screen_captures.h"
#include "support/temp_folder.h"

using namespace interchange;

namespace {

// Indices into the import wizard's list; the export list orders its entries otherwise, with
// Delphos at 3 there.
constexpr int Delphos = 4, Saga = 7, Dorgest = 3;

class SystemWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first test writes MATIB.DBF here, so the folder must exist.
    std::filesystem::create_directories(platform::vtempFolder());
    platform::IniFile ini(RutaIniTransformadores());
    // Only the Delphos and Seneca keys are written; any other converter is looked up under its
    // default name, as Saga is below.
    ini.writeString("Transformadores", "TransVantelDelphos.exe", FAKE_CONVERTER);
    ini.writeString("Transformadores", "TransVantelSeneca.exe", inicio.file("no_such_program"));
    unsetenv("FAKE_CONVERTER_VALUE");
    setenv("FAKE_CONVERTER_DELAY_MS", "300", 1);
  }
  void TearDown() override {
    unsetenv("FAKE_CONVERTER_VALUE");
    unsetenv("FAKE_CONVERTER_DELAY_MS");
  }
  // Chooses entry i and presses Siguiente.
  static void Choose(TAsistenteSistemas& w, int i) {
    w.RadioGroup1->setItemIndex(i);
    w.BSiguiente->click();
  }
  // Returns false if the window is still visible after 15 s; the callers ASSERT on it.
  static bool WaitClosed(QDialog& w) { return QTest::qWaitFor([&] { return !w.isVisible(); }, 15000); }
  std::string Args() const { return inicio.read("fake_converter.txt"); }

  testsupport::TempStartFolder inicio;
  // Message boxes are recorded instead of shown, so tests can count and read them.
  platform::ScopedRecordingUi ui;
};

TEST_F(SystemWizardTest, EntriesHandledInsideCloseAtOnce) {
  struct Caso {
    int entrada;
    bool matibQueda;
  } const casos[] = {{0, true}, {Dorgest, false}, {1, false}, {20, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.entrada);
    const std::string matib = platform::joinPath(platform::vtempFolder(), "MATIB.DBF");
    const std::string mdx = platform::joinPath(platform::vtempFolder(), "matib.mdx");
    // Recreated each pass, because a case that deletes them would leave none for the next.
    std::ofstream(matib) << "x";
    std::ofstream(mdx) << "x";
    TFormAsistenteImportarDatos w;
    w.show();
    Choose(w, caso.entrada);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Tag, caso.entrada);
    EXPECT_EQ(platform::fileExists(matib), caso.matibQueda);
    EXPECT_EQ(platform::fileExists(mdx), caso.matibQueda);
    EXPECT_EQ(w.ProcesoTransformador, nullptr);
  }
}

TEST_F(SystemWizardTest, CerrarOnTheFirstPageCancels) {
  TFormAsistenteImportarDatos w;
  w.show();
  EXPECT_EQ(w.RadioGroup1->itemIndex(), 0);
  EXPECT_FALSE(w.BAnterior->isVisible());
  EXPECT_FALSE(w.RadioButton1->isEnabled());
  w.BCerrar->click();
  EXPECT_FALSE(w.isVisible());
  // A Tag of -1 marks a cancelled wizard.
  EXPECT_EQ(w.Tag, -1);
}

TEST_F(SystemWizardTest, WaitsForTheConverterAndEndsOnItsAnswer) {
  for (const char* respuesta : {"1", "-1"}) {
    SCOPED_TRACE(respuesta);
    setenv("FAKE_CONVERTER_VALUE", respuesta, 1);
    TFormAsistenteImportarDatos w;
    w.show();
    // Before the converter runs, the answer in the converters' settings reads 0.
    EXPECT_EQ(LeerRespuestaTransformador(RutaIniTransformadores()), 0);
    Choose(w, Delphos);
    // Page 2 waits while the converter works.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Esperando());
    EXPECT_TRUE(w.BAnterior->isVisible());
    EXPECT_FALSE(w.BSiguiente->isVisible());
    ASSERT_NE(w.ProcesoTransformador, nullptr);
    ASSERT_TRUE(WaitClosed(w));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Tag, Delphos);
    EXPECT_EQ(w.ProcesoTransformador, nullptr);
    EXPECT_EQ(LeerRespuestaTransformador(RutaIniTransformadores()), std::atoi(respuesta));
    // Started by its path with the direction word and the window token, in
    // the start folder.
    const std::string args = Args();
    EXPECT_EQ(args.rfind(std::filesystem::canonical(inicio.path()).string() + "\nexportar\n", 0), 0u) << args;
    EXPECT_TRUE(ui.recorder.boxes.empty());
  }
}

TEST_F(SystemWizardTest, AnteriorAndCerrarStopTheConverter) {
  TFormAsistenteImportarDatos w;
  w.show();
  Choose(w, Delphos);
  ASSERT_NE(w.ProcesoTransformador, nullptr);
  // The answer is reset so the check below shows that the stopped converter wrote nothing.
  EscribirRespuestaTransformador(RutaIniTransformadores(), 0);
  w.BAnterior->click();
  EXPECT_EQ(w.ProcesoTransformador, nullptr);
  EXPECT_EQ(w.PasoAsistente, 1);
  EXPECT_TRUE(w.RadioGroup1->isVisible());
  EXPECT_EQ(LeerRespuestaTransformador(RutaIniTransformadores()), 0);
  EXPECT_TRUE(w.isVisible());

  Choose(w, Delphos);
  ASSERT_NE(w.ProcesoTransformador, nullptr);
  // The pid is read now because Cerrar sets the pointer to null.
  const qint64 pid = w.ProcesoTransformador->processId();
  w.BCerrar->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Tag, -1);
  EXPECT_EQ(w.ProcesoTransformador, nullptr);
  EXPECT_FALSE(w.Esperando());
  // A missing or empty /proc cmdline means the process has ended or is a zombie.
  EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid) + "/cmdline") &&
               !std::filesystem::is_empty("/proc/" + std::to_string(pid) + "/cmdline"));
}

TEST_F(SystemWizardTest, MissingConvertersAreNamedAndNothingWaits) {
  struct Caso {
    int entrada;
    const char* nombre;
  } const casos[] = {{Saga, "TransVantelSaga.exe"}, {9, "no_such_program"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // One recorder serves every case, so it is emptied before each.
    ui.recorder.boxes.clear();
    TFormAsistenteImportarDatos w;
    w.show();
    Choose(w, caso.entrada);
    ASSERT_EQ(ui.recorder.boxes.size(), 1u);
    EXPECT_NE(ui.recorder.boxes[0].text.find(caso.nombre), std::string::npos) << ui.recorder.boxes[0].text;
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Esperando());
    EXPECT_EQ(w.PasoAsistente, 1);
    EXPECT_EQ(w.ProcesoTransformador, nullptr);
  }
}

TEST_F(SystemWizardTest, ExportWizardEndsInsideOrWaitsWithNothingChosen) {
  {
    TFormAsistenteExportar w;
    w.show();
    // The export wizard opens with nothing chosen.
    EXPECT_EQ(w.RadioGroup1->itemIndex(), -1);
    // Entry 15 is handled inside and ends with a single "Proceso terminado" box.
    Choose(w, 15);  // SGD
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(ui.recorder.boxes.size(), 1u);
    EXPECT_EQ(ui.recorder.boxes[0].text, "Proceso terminado");
  }
  {
    TFormAsistenteExportar w;
    w.show();
    // Siguiente with nothing chosen waits without starting a process, stays open, and closes on
    // Cerrar.
    w.BSiguiente->click();
    EXPECT_TRUE(w.Esperando());
    EXPECT_EQ(w.ProcesoTransformador, nullptr);
    QTest::qWait(250);
    EXPECT_TRUE(w.isVisible());
    w.BCerrar->click();
    EXPECT_FALSE(w.isVisible());
  }
}

TEST_F(SystemWizardTest, ExportWizardStartsTheConverterToImport) {
  setenv("FAKE_CONVERTER_VALUE", "1", 1);
  TFormAsistenteExportar w;
  w.show();
  Choose(w, 3);  // Delphos in the export list
  ASSERT_TRUE(WaitClosed(w));
  // The export wizard starts the converter with "importar".
  EXPECT_NE(Args().find("\nimportar\n"), std::string::npos);
}

}  // namespace

// Pictures of both wizards' first page, made on request (disabled by
// default): run under Xvfb with TESALUMA_CAPTURA naming the picture, e.g.
//   TESALUMA_CAPTURA=/tmp/asistente.png xvfb-run -a -s '-screen 0 1400x900x24' \
//     build/tests/test_interchange --gtest_also_run_disabled_tests --gtest_filter='*WizardPictures*'
// The pictures get the suffixes _importar and _exportar.
TEST_F(SystemWizardTest, DISABLED_WizardPictures) {
  TFormAsistenteImportarDatos importar;
  importar.show();
  // The short wait lets the window paint before it is captured.
  QTest::qWait(50);
  testsupport::GuardarCaptura(&importar, "_importar");
  TFormAsistenteExportar exportar;
  exportar.show();
  QTest::qWait(50);
  testsupport::GuardarCaptura(&exportar, "_exportar");
}
