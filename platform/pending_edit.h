#pragma once
// What the user is still typing, committed on demand: a save must hold the
// text of a grid cell whose editor is open, or of a field that has the
// focus, as leaving it would.

namespace platform {

// Commits the edit of the widget that has the focus, which keeps the focus:
// an open cell editor of an item view hands its data to the view's model
// and stays open; any other widget receives a focus-out (the moment fields
// write their text) and a focus-in again. Nothing without a focus widget.
void commitPendingEdit();

}  // namespace platform
