// Every change a user makes through the program's forms is noticed and
// kept, whether or not its command raises a modified flag: a saved document
// opened in the real program (the data-entry frame, the solution views,
// printing and generation plugged in as the program does), one change made
// as the user makes it (support/user_changes.h), then the autosave writes
// its copy within its interval, leaving asks to save, "Sí" writes the
// change into the document and the document read back holds it.
//
// The walk after a crash: the same change and the autosave, then "No" when
// leaving: the document's two files are what its last save wrote, byte for
// byte, and read back give that save; the crash copy read back gives the
// change with the settings it was made with.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <optional>
#include <string>

#include "app/main_form.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/autosave.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "support/user_changes.h"

namespace {

class UnflaggedChangeTest : public ::testing::TestWithParam<testsupport::UserChange> {
 protected:
  void SetUp() override {
    programa.PlugIn(true);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::AutosaveOnTestClock(*ventana, &now);
  }
  void TearDown() override { programa.Stop(); }

  // The school of the changes saved as colegio.DAT and opened in the
  // program, the autosave's clock started, and in the autosave's place the
  // copy an earlier session left (one that ended normally), which only a
  // change may replace; no flag raised before the change.
  void AbrirGuardado() {
    testsupport::UserChangesSchool();
    ruta = dir.file("colegio.DAT");
    ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpen(*ventana, ui, ruta));
    ventana->RelojRespaldo->Iniciar();
    copia = shell::RutaRespaldo();
    ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(copia, "trabajo anterior", true));
    shell::ArchivoModificado = 0;
    model::SolucionModificada = 0;
  }

  // The change made, then the autosave within its interval.
  void CambiarYEsperarLaCopia(const testsupport::UserChange& c) {
    ASSERT_NO_FATAL_FAILURE(c.make(*ventana));
    QApplication::processEvents();
    now += 61;
    ventana->AplicacionInactiva();
    EXPECT_NE("trabajo anterior", platform::readWholeFile(copia)) << "the autosave kept nothing of the change";
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  int64_t now = 1'000'000;
  std::string ruta, copia;
};

TEST_P(UnflaggedChangeTest, IsAskedAboutAtTheExitKeptByTheAutosaveAndSaved) {
  const testsupport::UserChange& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  ASSERT_NO_FATAL_FAILURE(CambiarYEsperarLaCopia(c));

  // Leaving asks; "Sí" saves and the window closes.
  ui->boxes.clear();
  ui->answers = {platform::Answer::Yes};
  EXPECT_TRUE(ventana->close());
  ASSERT_FALSE(ui->boxes.empty()) << "leaving asked nothing";
  EXPECT_NE(std::string::npos, ui->boxes.front().text.find("ha sido modificado")) << ui->boxes.front().text;

  // The document read back holds the change.
  std::string motivo;
  ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
  c.check();
}

TEST_P(UnflaggedChangeTest, NoWhenLeavingKeepsTheLastSaveAndTheCrashCopyHoldsTheChangeWithItsSettings) {
  const testsupport::UserChange& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(AbrirGuardado());
  const std::string ajustes = shell::RutaConfiguracionDocumento(ruta);
  const std::optional<std::string> dat = platform::readWholeFile(ruta), cfg = platform::readWholeFile(ajustes);
  const std::string guardado = shell::ImagenModelo(), guardadoAjustes = shell::ImagenConfiguracionComparacion();
  ASSERT_NO_FATAL_FAILURE(CambiarYEsperarLaCopia(c));
  const std::string cambiado = shell::ImagenModelo(), cambiadoAjustes = shell::ImagenConfiguracionComparacion();
  ASSERT_TRUE(cambiado != guardado || cambiadoAjustes != guardadoAjustes);

  // Leaving asks; "No" closes the window and writes nothing of the document.
  ui->boxes.clear();
  ui->answers = {platform::Answer::No};
  EXPECT_TRUE(ventana->close());
  ASSERT_FALSE(ui->boxes.empty()) << "leaving asked nothing";
  EXPECT_TRUE(platform::readWholeFile(ruta) == dat) << "the document is not what its last save wrote";
  EXPECT_TRUE(platform::readWholeFile(ajustes) == cfg) << "its settings file is not what its last save wrote";

  // Opened again: the last save, with nothing to save.
  std::string motivo;
  ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
  EXPECT_TRUE(shell::ImagenModelo() == guardado) << "the document read back is not the last save";
  EXPECT_TRUE(shell::ImagenConfiguracionComparacion() == guardadoAjustes)
      << "the document came back with other settings than the last save's";
  EXPECT_FALSE(shell::CambiosSinGuardar());

  // The crash copy opened: the change, with its settings.
  ASSERT_EQ(1, shell::LeerHorario(copia.c_str(), &motivo)) << motivo;
  c.check();
  EXPECT_TRUE(shell::ImagenModelo() == cambiado) << "the crash copy read back is not the document it copied";
  EXPECT_TRUE(shell::ImagenConfiguracionComparacion() == cambiadoAjustes)
      << "the crash copy came back with other settings";
}

INSTANTIATE_TEST_SUITE_P(Commands, UnflaggedChangeTest, ::testing::ValuesIn(testsupport::UserChanges()),
                         [](const ::testing::TestParamInfo<testsupport::UserChange>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
