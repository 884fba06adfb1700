#pragma once
// A real main window in a temporary start folder, with recorded message
// boxes and a clock the test moves by hand; the program as its main puts
// it together; a school in memory shown in it as the open document.

#include <gtest/gtest.h>

#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "generation/generation_entry.h"
#include "platform/core/ui_services.h"
#include "support/temp_folder.h"

namespace testsupport {

// The texts of the boxes recorded so far, one after the other.
std::string BoxTexts(const platform::ScopedRecordingUi& ui);

// Clears the shell's document globals and the recent files, as at start;
// the model as it stands counts as the document last read (nothing to save).
void ResetDocumentState();

// Writes the tiny school as a document at path; the document globals and
// the recent files are cleared afterwards.
void WriteTinyDocument(const std::string& path);

// A change of what the open document stores, with the flag that says so,
// as an edit makes it: of its data (its data's comment) or of its solution
// (its solution's comment). Each call stores something new. A flag set
// alone says only that something may have changed: the save questions and
// the autosave find nothing to save.
void ChangeData();
void ChangeSolution();

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window (SetUp does it once; tests may close and reopen).
  void Open();
  void Close();

  // The texts of the boxes shown so far.
  std::string Boxes() const;

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  int64_t now = 1'000'000;
  std::unique_ptr<shell::TMainForm> form;
};

// The program as its main starts it, over a cleared document state and an
// empty model: the main window made by the start-up with the data-entry
// frame plugged in, and with `all` the solution views, printing and the
// generation entry as well. What is plugged in between PlugIn and Start
// stays; Stop (or the end of the object) ends the program and unplugs.
class RealProgram {
 public:
  RealProgram() = default;
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;
  ~RealProgram() { Stop(); }

  void PlugIn(bool all);
  // The main window, or null when the start-up ended the program.
  shell::TMainForm* Start();
  void Stop();

  shell::TMainForm* window = nullptr;

 private:
  bool started_ = false;
  generation::TEnlacesGeneracion links_;
};

// The model saved as the document at path, then opened in the window as
// the user opens it ("Abrir horario", the file dialog answered with path),
// the window shown and active: nothing to save.
void SaveAndOpen(shell::TMainForm& window, platform::ScopedRecordingUi& ui, const std::string& path);

// The window's autosave on a clock the test moves (*ahora, in seconds),
// every minute, into RESPALDO.DAT.
void AutosaveOnTestClock(shell::TMainForm& window, const int64_t* ahora);

// An autosave copy holding bytes at path, left by an earlier run of the
// program: the run under way ends first, as a new start of the program
// would find it; the earlier run ended normally (any later run may write
// over its copy) or as a crash ends it (its copy is kept until opened).
// The next copy is a new run's.
void LeaveCopyOfAnEarlierRun(const std::string& path, const std::string& bytes, bool endedNormally);

// The window's own objects of that name (entries, tool buttons, controls),
// not those of the data-entry frame or a solution view in it, which have
// popup items of the same names.
QList<QObject*> OwnObjects(const shell::TMainForm& window, const char* name);

// Closes the window's document windows without validating them and makes
// the working tables again from the model, as opening a document does.
void RemakeWorkingTables(shell::TMainForm& window);

// The model, with its working tables made, shown as the open document at
// path with a solution and no errors: the data-entry frame in front on its
// subject lines; with `view`, a solution view opened over it on its
// teachers' timetables.
void ShowAsDocument(shell::TMainForm& window, const std::string& path, bool view);

// The window's "MPonerTodas" entry, its generation dialog answered as a
// user does: "Generar", then "Salir". How many generation dialogs opened.
int GenerateAllFromTheMenu(shell::TMainForm& window);

}  // namespace testsupport
