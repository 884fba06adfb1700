#pragma once
// A real main window in a temporary start folder, with recorded message
// boxes and a clock the test moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "platform/core/ui_services.h"
#include "support/temp_folder.h"

namespace testsupport {

// Clears the shell's document globals and the recent files, as at start.
void ResetDocumentState();

// Writes the tiny school as a document at path; the document globals and
// the recent files are cleared afterwards.
void WriteTinyDocument(const std::string& path);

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

}  // namespace testsupport
