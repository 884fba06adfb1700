#pragma once
// The side panels that the data-entry frame docks in the main window's
// information panel PanelInfo: the preferences editor (shell::FormPref), the
// subject colour panel (shell::FormColorNomAsg) and the connection layout
// panel (shell::FormDistriConex). At most one of them, or the session
// information panel of the solution views, shows at a time; the frame
// chooses by its tab.
//
// The panels themselves are built by the editors; they plug in here through
// one seam, CrearPanelLateral, and the frame talks to them through
// TPanelLateral. Until a kind is plugged in, a plain placeholder panel with
// the kind's name stands in for it.

#include <QWidget>
#include <functional>

namespace dataentry {

enum class TTipoPanel { Preferencias, ColorNomAsg, DistriConex };

// What the frame asks of a side panel. A panel widget that the factory
// makes implements it (a widget that does not is shown and hidden only).
class TPanelLateral {
 public:
  virtual ~TPanelLateral() = default;
  // Preferences editor: loads the context of the frame's current row or
  // cross-table cell and redraws its grids.
  virtual void CargarPreferencias() {}
  // Subject colour panel: paints its samples with a background colour, a
  // fill style number and a font colour (colours as Windows keeps them);
  // -1 leaves that part as it was.
  virtual void PintarMuestra(int colorFondo, int estiloFondo, int colorFuente) {
    (void)colorFondo, (void)estiloFondo, (void)colorFuente;
  }
  // Connection layout panel: shows connection n, its kind and its colours
  // (-1 as above), and lays it out.
  virtual void MostrarConexion(int n, bool flexible, int colorFondo, int estiloFondo, int colorFuente) {
    (void)n, (void)flexible, (void)colorFondo, (void)estiloFondo, (void)colorFuente;
  }
  // Connection layout panel: redraws its grid after the lines changed.
  virtual void RefrescarRejilla() {}
};

// The one seam: makes the panel of a kind, owned by owner (the main window
// or, without one, nothing). The frame keeps it in its shell global, docks
// it, translates it and frees it when the frame goes; a panel freed
// otherwise clears its global itself. Empty, or returning null for a kind:
// the placeholder.
extern std::function<QWidget*(TTipoPanel tipo, QWidget* owner)> CrearPanelLateral;

// The panel's interface; null for a widget that does not implement it.
inline TPanelLateral* InterfazPanel(QWidget* panel) { return dynamic_cast<TPanelLateral*>(panel); }

}  // namespace dataentry
