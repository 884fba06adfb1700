#pragma once
// The docking of the editors' side panels (preferences, subject colours,
// connection layout) in the main window's information panel.

class QWidget;

namespace editors {

// Docks a side panel in the main window's information panel, filling it,
// when there is a main window and the panel is not docked there yet.
void AcoplarPanel(QWidget* panel);

// Shows a docked side panel. An information panel narrower than the side
// panel needs to show itself whole (the settings' default width is a
// sliver) widens to that, as far as leaves half of their division to the
// frame beside it.
void MostrarPanelAcoplado(QWidget* panel);

}  // namespace editors
