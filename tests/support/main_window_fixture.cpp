/*
 * Puts the main window, or the whole program, into known states for tests and drives them as a
 * user would. ResetDocumentState is the shared ground: SetUp, TearDown, WriteTinyDocument,
 * SaveAndOpen and RealProgram::Stop all call it, so each step starts with no current file,
 * validation on and the recent files zeroed. MainWindowTest builds its own window, whose clock
 * reads the fixture's now. RealProgram goes through the program's own start-up instead, and keeps
 * the generation links taken in PlugIn so that Stop can put them back. The other helpers act on a
 * given window: they save and reopen it, show the model as a document, and trigger menu entries
 * with their dialogs answered.
 */
#include "support/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/generation_services.h"
#include "dataentry/data_frame.h"
#include "generation/generation_form.h"
#include "model/error_list.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "printing/timetable_print.h"
#include "shell/core/app_state.h"
#include "shell/core/autosave.h"
#include "shell/core/autosave_runs.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/small_schools.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace testsupport {

void ResetDocumentState() {
  shell::ArchivoActual.clear();
  shell::NombreActual.clear();
  // Nothing to save, as at start: the model as it stands is the document
  // last read.
  shell::DocumentoSinCambios();
  shell::HorarioCargado = 0;
  shell::ValidacionActiva = 1;
  // Zeroes every byte of the recent-files table, so none of its entries names a file.
  std::memset(shell::HistoriaArchivos, 0, sizeof shell::HistoriaArchivos);
}

void WriteTinyDocument(const std::string& path) {
  BuildTinySchool();
  shell::FijarArchivoActual(path);
  // A result other than 1 fails the test but lets it go on; the path goes into the failure
  // message.
  EXPECT_EQ(shell::GuardarHorario(nullptr), 1) << path;
  // Reset after the save, so the document just written does not stay the window's current one.
  ResetDocumentState();
}

namespace {
// Shared by ChangeData and ChangeSolution, so each call stores a text no earlier call stored:
// "cambio 1", then "cambio 2", and so on.
int cambios = 0;
}  // namespace

void AutosaveOnTestClock(shell::TMainForm& window, const int64_t* ahora) {
  // The clock reads through the pointer, so the test moves time by writing *ahora; the pointed
  // value must outlive the window's clock.
  window.RelojRespaldo = std::make_unique<shell::TRelojRespaldo>([ahora] { return *ahora; });
  // Generation counts as open while FormGenerar is set.
  window.RelojRespaldo->GeneracionAbierta = [] { return shell::FormGenerar != nullptr; };
  shell::IntervaloRespaldo = 1;
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
}

void LeaveCopyOfAnEarlierRun(const std::string& path, const std::string& bytes, bool endedNormally) {
  // The run under way ends normally first, so the copy written next is counted as an earlier
  // run's.
  shell::TerminarEjecucion(true);
  ASSERT_TRUE(platform::writeFileAtomically(path, bytes));
  // The copy is noted with the stamps of the file and of its settings file.
  shell::AnotarCopiaEscrita(path, platform::fileStamp(path),
                            platform::fileStamp(shell::RutaConfiguracionDocumento(path)));
  shell::TerminarEjecucion(endedNormally);
}

void SaveAndOpen(shell::TMainForm& window, platform::ScopedRecordingUi& ui, const std::string& path) {
  shell::FijarArchivoActual(path);
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  ResetDocumentState();
  ui->files.push_back(path);
  window.FileOpen();
  // ASSERT_* here returns from this helper only; the calling test goes on unless it checks for
  // fatal failures.
  ASSERT_EQ(shell::ArchivoActual, path);
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  ASSERT_FALSE(shell::CambiosSinGuardar());
}

void ChangeData() {
  // The counter goes up before formatting, so the first call stores "cambio 1"; the text is cut to
  // LongComentarioGeneral.
  std::snprintf(model::ComentarioDatos, model::LongComentarioGeneral, "cambio %d", ++cambios);
  shell::ArchivoModificado = 1;
}

void ChangeSolution() {
  std::snprintf(model::ComentarioSolucion, model::LongComentarioGeneral, "cambio %d", ++cambios);
  model::SolucionModificada = 1;
}

void MainWindowTest::SetUp() {
  ResetDocumentState();
  // No factories are plugged in, so the window opens without the real frames.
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
  // The clock captures this, so a test moves the window's time by changing now.
  form = std::make_unique<shell::TMainForm>(nullptr, false, [this] { return now; });
  form->FormActivate();
}

void MainWindowTest::Close() { form.reset(); }

std::string MainWindowTest::Boxes() const { return BoxTexts(ui); }

std::string BoxTexts(const platform::ScopedRecordingUi& ui) {
  std::string all;
  // Each box text is followed by a newline; with no boxes the result is empty.
  for (const auto& b : ui.recorder.boxes) all += b.text + "\n";
  return all;
}

void RealProgram::PlugIn(bool all) {
  std::filesystem::create_directories(platform::vtempFolder());
  ResetDocumentState();
  model::LiberarTablas();
  shell::Fabricas = {};
  shell::FormGenerar = nullptr;
  // The data-entry frame is plugged in whether or not all is set.
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  // Kept here so that Stop can restore the generation links that the installs below replace.
  links_ = generation::EnlacesGeneracion;
  if (!all) return;
  views::Servicios = {};
  views::InstalarVistas();
  printing::InstalarImpresion();
  generation::InstalarGeneracion();
}

shell::TMainForm* RealProgram::Start() {
  started_ = true;
  window = shell::IniciarAplicacion(false);
  return window;
}

void RealProgram::Stop() {
  // Stop does nothing unless Start ran, so the destructor can call it after an explicit Stop.
  if (!started_) return;
  started_ = false;
  shell::TerminarAplicacion(window);
  window = nullptr;
  shell::Fabricas = {};
  shell::FormGenerar = nullptr;
  views::Servicios = {};
  generation::EnlacesGeneracion = links_;
  ResetDocumentState();
}

QList<QObject*> OwnObjects(const shell::TMainForm& window, const char* name) {
  QList<QObject*> own;
  for (QObject* o : window.findChildren<QObject*>(QString::fromLatin1(name))) {
    bool foreign = false;
    // Walks from the object itself up through every ancestor; it counts as foreign if any of them
    // is the data frame or the solution frame.
    for (QObject* p = o; p; p = p->parent()) foreign = foreign || p == shell::MarcoDatos || p == shell::MarcoSoluc;
    if (!foreign) own.append(o);
  }
  return own;
}

void RemakeWorkingTables(shell::TMainForm& window) {
  // Validation is off only while the windows close, so closing them does not validate their
  // contents; it is on again before the tables are made.
  shell::ValidacionActiva = 0;
  window.CerrarVentanas();
  shell::ValidacionActiva = 1;
  window.CrearTablasTrabajo();
}

void ShowAsDocument(shell::TMainForm& window, const std::string& path, bool view) {
  // These flags make the window treat the model as a loaded document with a solution and no
  // errors.
  model::HaySolucion = 1;
  database::HayErrores = 0;
  shell::HorarioCargado = 1;
  shell::FijarArchivoActual(path);
  window.AbrirMarcoDatos(0);
  dataentry::TMarcoDatos& marco = *dataentry::MarcoDatos;
  marco.PageControl->setCurrentWidget(marco.TabAsig);
  // The frame's enter handler is called directly once the subject tab is current.
  marco.PageControlEnter();
  if (!view) return;
  window.AbrirMarcoSoluc();
  views::TMarcoSoluc* vista = views::VistaActual();
  ASSERT_NE(vista, nullptr);
  vista->PageControl->setCurrentWidget(vista->TabProfe);
  vista->FormActivate();
}

int GenerateAllFromTheMenu(shell::TMainForm& window) {
  int shown = 0;
  // Every modal dialog passes through here; only generation dialogs are counted and pressed, and
  // each dialog closes with its own result.
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (qobject_cast<generation::TFormGenerar*>(&d)) {
      ++shown;
      d.findChild<QPushButton*>(QStringLiteral("BGenerar"))->click();
      d.findChild<QPushButton*>(QStringLiteral("BSalir"))->click();
    }
    return d.result();
  });
  // Triggering the entry opens the dialog synchronously, so shown is final by the time it is
  // returned.
  window.findChild<QAction*>(QStringLiteral("MPonerTodas"))->trigger();
  return shown;
}

}  // namespace testsupport
