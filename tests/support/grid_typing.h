#pragma once
// Typing into the data-aware controls as a user does: a click on a grid
// cell, F2, the text, Enter; a record edit's text replaced and left with
// Enter. The widgets must be shown.

#include <QString>
#include <string>
#include <vector>

namespace platform {
class DbGrid;
class DbEdit;
}  // namespace platform

namespace testsupport {

// Types text into a cell of a grid (the row is the grid's model row). A
// failure to reach the cell or open its editor is a test failure.
void TypeIntoCell(platform::DbGrid* grid, int row, const char* field, const QString& text);
// Replaces the text of a record edit and leaves it with Enter.
void TypeIntoEdit(platform::DbEdit* edit, const QString& text);
// The texts of a column of the rows a grid shows (code page 1252).
std::vector<std::string> GridColumn(platform::DbGrid* grid, const char* field);

}  // namespace testsupport
