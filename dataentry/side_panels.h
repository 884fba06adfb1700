#pragma once
// The side panels of the editors (preferences, subject colours, connection
// layout) in the main window's information panel. Each panel is created on
// first use by its own entry point (PanelPreferencias, PanelColorAsig,
// PanelDistriConex), kept in its shell global and docked in the
// information panel (shell/panel_docking.h). At most one side panel shows
// at a time; the data-entry frame chooses here by its tab.

namespace dataentry {
class TMarcoDatos;
}

namespace editors {

// The frame's choice of side panel for its current tab:
// the preferences editor on the teachers, groups, rooms, lines and cross
// table tabs (loaded with the current row, except on the lines tab);
void MostrarPanelPref(dataentry::TMarcoDatos& marco);
// the subject colour panel on the subject names, painted from their row;
void MostrarPanelColor(dataentry::TMarcoDatos& marco);
// the connection layout panel on the connections, showing the connection
// of the current row.
void MostrarPanelConex(dataentry::TMarcoDatos& marco);

}  // namespace editors
