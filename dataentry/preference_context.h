#pragma once
// Loading the preferences editor with the context of the data-entry frame's
// current row: the session line of the lines grid or of a detail grid, and
// the teacher, group and room it names, or the teacher, group or room of
// the current master row.

#include <functional>

namespace dataentry {
class TMarcoDatos;
}

namespace editors {

// The session line under the active cell of the cross table (-1 none); the
// cross table sets it. Without it the cross table loads no context.
extern std::function<int()> LineaEnCeldaPGA;

// Loads the editor (when it exists) with the context of the frame's current
// tab and row; nothing on the departments tab.
void CargarPrefActual(dataentry::TMarcoDatos& marco);
// Loads the session line of the frame's current line row, with its group,
// teacher and room.
void CargarPrefLinea(dataentry::TMarcoDatos& marco);
// A row change of the teachers', groups' or rooms' master table: the editor
// (when it exists) hides on the row of the indeterminate teacher or room
// ("*") and shows on any other, with the row's record editors disabled or
// enabled alike; then it follows the row (RefrescarPreferencias).
void SeguirFilaEntidad(dataentry::TMarcoDatos& marco);
// The frame's refresh of the editor: while no fill or validation runs and
// the editor is shown, loads the context and rebuilds the panels.
void RefrescarPreferencias(dataentry::TMarcoDatos& marco);

}  // namespace editors
