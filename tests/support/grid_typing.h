#pragma once
// Typing into the data-aware controls as a user does: a click on a grid
// cell, F2, the text, Enter; a record edit's text replaced and left with
// Enter. The widgets must be shown.

#include <QString>
#include <Qt>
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
// Types keys as a user does: each goes to the widget that has the focus
// when it is typed (the first key into a grid opens the cell's editor, the
// next ones go to that editor). Keys without text are given by their code.
void TypeKeys(const QString& text);
void PressKey(Qt::Key key);
// The texts of a column of the rows a grid shows (code page 1252).
std::vector<std::string> GridColumn(platform::DbGrid* grid, const char* field);

}  // namespace testsupport
