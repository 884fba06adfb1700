#pragma once
// The data-entry frame over the features school in a temporary start
// folder: the data module, the working tables, recorded message boxes and
// helpers that drive the frame's grids and edits as a user does.

#include <gtest/gtest.h>

#include <QString>
#include <Qt>
#include <memory>
#include <string>
#include <vector>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "platform/core/ui_services.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace platform {
class DbGrid;
class DbEdit;
class DbNavigator;
}  // namespace platform

namespace testsupport {

class DataFrameTest : public ::testing::Test {
 protected:
  // Builds the features school (line kinds left blank, as a stored line
  // reads) and prepares the data; the working tables are re-created.
  void SetUp() override;
  void TearDown() override;

  // Creates and shows the frame (mode 0: from memory; 1: from the tables).
  // Not shown, no tab has had its Show handler yet.
  void Open(int modo = 0, bool mostrar = true);
  // Frees the frame without the closing commit, as the document commands do.
  void Close();
  dataentry::TMarcoDatos& F() { return *frame; }
  database::TDataMod& M() { return *data; }

  // A tab chosen as the user does (the tab left is committed).
  void Tab(QWidget* tab);
  // Types text into a cell of a grid: the row is the grid's model row.
  void TypeInto(platform::DbGrid* grid, int row, const char* field, const QString& text);
  // Replaces the text of a record edit and leaves it with Enter.
  void TypeInto(platform::DbEdit* edit, const QString& text);
  // Moves a navigator's table to the row whose ABREV is abrev, with its
  // buttons.
  void NavigateTo(platform::DbNavigator* nav, const std::string& abrev);
  // A click on a row of a grid (in its N column), with modifier keys.
  void Click(platform::DbGrid* grid, int row, Qt::KeyboardModifiers keys = {});
  // The texts of a column of the rows a grid shows.
  std::vector<std::string> Column(platform::DbGrid* grid, const char* field);
  // The model row of the grid whose field holds text, -1 when none.
  int RowOf(platform::DbGrid* grid, const char* field, const char* text);
  // The texts of the error list.
  std::vector<std::string> Errors();

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  FeaturesSchool school;
  std::unique_ptr<database::TDataMod> data;
  std::unique_ptr<dataentry::TMarcoDatos> frame;
};

}  // namespace testsupport
