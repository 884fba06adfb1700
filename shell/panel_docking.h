#pragma once
// The docking of the side panels (the editors' preferences, subject colours
// and connection layout, the solution views' session panel) in the main
// window's information panel.

class QWidget;

namespace shell {

// Docks a side panel in the main window's information panel, filling it,
// when there is a main window and the panel is not docked there yet.
void AcoplarPanel(QWidget* panel);

// Shows a docked side panel. An information panel narrower than the side
// panel needs to show itself whole (the settings' default width is a
// sliver) widens to that, as far as leaves half of their division to the
// frame beside it.
void MostrarPanelAcoplado(QWidget* panel);

// The same for the side panel shown, after the information panel was given
// another width (the one a document's settings keep, which may be the
// default sliver): it is never left narrower than the panel it shows.
void AjustarPanelAcopladoVisible();

// Hides every side panel (FormPref, FormColorNomAsg, FormDistriConex,
// FormInfoSesion): a window that shows none of them, or whose frame is
// hidden, as with no document open.
void OcultarPanelesLaterales();

}  // namespace shell
