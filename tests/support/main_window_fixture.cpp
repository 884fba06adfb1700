#include "support/main_window_fixture.h"

#include <cstring>
#include <filesystem>

#include "model/tables.h"
#include "platform/core/folders.h"
#include "shell/core/app_state.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/small_schools.h"

namespace testsupport {

void ResetDocumentState() {
  shell::ArchivoActual.clear();
  shell::NombreActual.clear();
  shell::ArchivoModificado = 0;
  shell::HorarioCargado = 0;
  shell::ValidacionActiva = 1;
  std::memset(shell::HistoriaArchivos, 0, sizeof shell::HistoriaArchivos);
}

void WriteTinyDocument(const std::string& path) {
  BuildTinySchool();
  shell::FijarArchivoActual(path);
  EXPECT_EQ(shell::GuardarHorario(nullptr), 1) << path;
  ResetDocumentState();
}

void MainWindowTest::SetUp() {
  ResetDocumentState();
  shell::Fabricas = {};
  shell::FormGenerar = nullptr;
  // The window allocates the model itself.
  model::LiberarTablas();
  std::filesystem::create_directories(platform::vtempFolder());
  Open();
}

void MainWindowTest::TearDown() {
  Close();
  shell::Fabricas = {};
  shell::FormGenerar = nullptr;
  ResetDocumentState();
}

void MainWindowTest::Open() {
  form = std::make_unique<shell::TMainForm>(nullptr, false, [this] { return now; });
  form->FormActivate();
}

void MainWindowTest::Close() { form.reset(); }

std::string MainWindowTest::Boxes() const {
  std::string all;
  for (const auto& b : ui.recorder.boxes) all += b.text + "\n";
  return all;
}

}  // namespace testsupport
