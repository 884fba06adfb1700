#pragma once
// What the solution views call in parts of the program built around them.
// Each member may stay empty; the views then do what is said beside it.

#include <QString>
#include <functional>

#include "model/records.h"

class QAction;
class QWidget;

namespace views {

class TMarcoSoluc;

// The session information panel as the views see it: the panel docked in
// the main window's PanelInfo, kept in shell::FormInfoSesion. The panel's
// widget implements this too.
class TPanelInfoSesion {
 public:
  virtual ~TPanelInfoSesion() = default;
  // The cell a view handed over: entity table, entity, day and half hour.
  model::TRecurso* TablaEntidad = nullptr;
  int EntidadActual = 0;
  int DiaActual = 0;
  int FranjaActual = 0;
  virtual void AsignarTitulos() = 0;
  // Shows SesionActual or TextoActual.
  virtual void Actualizar() = 0;
  // The summary of the view's entity (its hours label).
  virtual void FijarResumen(const QString& texto) = 0;
};

struct TServiciosVistas {
  // Manual placement of the copied session or free text with its ring's
  // anchor at (dia, franja), showing the change viewer when rings must make
  // room (see drag_moves.h for the results). Empty: the placement without a
  // viewer, which refuses any move that needs room (PegarSesionSinVisor).
  std::function<int(int dia, int franja)> PegarSesion;
  // Starts a generation run of a mode ("PonerDesplazadas"). Empty: nothing.
  std::function<void(const char* modo)> LanzarGeneracion;
  // Creates the session information panel (owner the main window); its
  // widget must also be a TPanelInfoSesion. Empty: no panel is shown.
  std::function<QWidget*()> CrearInfoSesion;
  // The cell-layout designer, modal, editing the view's ConfigActual;
  // true when it closed with OK. Empty: the command is disabled.
  std::function<bool(TMarcoSoluc&)> ConfigurarCelda;
  // The main window's generation wizard, opened for placing or moving by
  // the item that asks. Empty: the items are disabled.
  std::function<void(QAction* emisor)> AsistenteGenerar;
};
extern TServiciosVistas Servicios;

// The panel in shell::FormInfoSesion, when there is one.
TPanelInfoSesion* PanelInfoSesion();

// Plugs the solution views into the main window (shell::Fabricas), and the
// manual placement with its change viewer and room choice into the views.
void InstalarVistas();
// The manual placement part of InstalarVistas: Servicios.PegarSesion, the
// room-choice dialog, the entity a pasted free text takes, and the main
// window's "Sesión actual" entries.
void InstalarEdicionManual();

// The current view (shell::MarcoSoluc) as a solution view; null when none.
TMarcoSoluc* VistaActual();

}  // namespace views
