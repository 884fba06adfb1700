// Every change a user makes through the program's forms is noticed and
// kept, whether or not its command raises a modified flag: a saved document
// opened in the real program (the data-entry frame, the solution views,
// printing and generation plugged in as the program does), one change made
// as the user makes it (support/user_changes.h), then the autosave writes
// its copy within its interval, leaving asks to save, "Sí" writes the
// change into the document and the document read back holds it.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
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

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  int64_t now = 1'000'000;
};

TEST_P(UnflaggedChangeTest, IsAskedAboutAtTheExitKeptByTheAutosaveAndSaved) {
  const testsupport::UserChange& c = GetParam();
  testsupport::UserChangesSchool();
  const std::string ruta = dir.file("colegio.DAT");
  ASSERT_NO_FATAL_FAILURE(testsupport::SaveAndOpenThroughTheWindow(*ventana, ui, ruta));
  ventana->RelojRespaldo->Iniciar();
  ASSERT_FALSE(shell::CambiosSinGuardar());
  // The copy an earlier session left, which only a change may replace; no
  // flag raised before the change.
  const std::string copia = shell::RutaRespaldo();
  ASSERT_TRUE(platform::writeFileAtomically(copia, "trabajo anterior"));
  shell::ArchivoModificado = 0;
  model::SolucionModificada = 0;

  ASSERT_NO_FATAL_FAILURE(c.make(*ventana));
  QApplication::processEvents();

  // The autosave writes its copy within its interval.
  now += 61;
  ventana->AplicacionInactiva();
  EXPECT_NE("trabajo anterior", platform::readWholeFile(copia)) << "the autosave kept nothing of the change";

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

INSTANTIATE_TEST_SUITE_P(Commands, UnflaggedChangeTest, ::testing::ValuesIn(testsupport::UserChanges()),
                         [](const ::testing::TestParamInfo<testsupport::UserChange>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
