#pragma once
// The entry of every generation run. A caller names a run mode:
//
//   "PonerTodas"        discard the solution and place every session
//   "PonerNoColocadas"  place the unplaced sessions, keeping the placed ones
//   "PonerEditada"      place model::SesionEditada (or another unplaced
//                       session of its line)
//   "PonerDesplazadas"  place again the rings the last manual move took out
//                       (generation::SesionesDesplazadas)
//   "MoverNoCondic"     move the placed sessions that break the conditions
//   "MoverMarcadas"     move the marked sessions
//   "MoverEditada"      move model::SesionEditada to another slot
//
// and LanzarGeneracion stores the data-entry frame's tables into memory,
// validates them, opens the generation dialog (generation_form.h) modally
// and, when the user has closed it, opens a solution view when none is open
// and the incidents list when the run wrote incidents. The run itself starts
// when the user presses Generar in the dialog. The solution views start
// "PonerEditada" and "MoverEditada" on their current session after making it
// model::SesionEditada, and "PonerDesplazadas" after a manual move.

#include <functional>
#include <string>

namespace generation {

void LanzarGeneracion(const std::string& modo);


// What the generation entry needs of windows that other parts of the program
// build. Each may stay empty; the entry then does without it as said.
struct TEnlacesGeneracion {
  // Data-entry frame: copies every working table into memory
  // (TMarcoDatos::GuardarTablasEnMemoria). Empty: the model is used as it is.
  std::function<void()> GuardarTablasEnMemoria;
  // Data-entry frame: validates the data and lists the errors
  // (TMarcoDatos::ValidarDatos); returns HayErrores. Empty: no errors.
  std::function<int()> ValidarDatos;
  // Data-entry frame: rebuilds the subject-lines table from memory and shows
  // its tab TabNomAsg (TMarcoDatos::LlenarTablaAsig). Empty: nothing.
  std::function<void()> LlenarTablaAsig;
  // Incidents list (TFormIncidencias over inciden.dbf), shown modally; called
  // only when the run wrote incidents. Empty: nothing is shown.
  std::function<void()> MostrarIncidencias;
  // Current solution view: refreshes its summary when the generation dialog
  // closes (TMarcoSoluc::ActualizarResumen). Empty: nothing.
  std::function<void()> ActualizarResumen;
  // Change viewer over the combinations advanced generation found (modo 2
  // during a run): 2 none applied, 3 stop, otherwise minus the index of the
  // combination to apply. Empty: the best combination is applied.
  std::function<int(int modo)> MostrarCambios;
  // The main window's "Sesión actual" entries, which act on the current
  // solution view's current session (TMarcoSoluc::MPonerGenerarClick,
  // TMarcoSoluc::MMoverGenerarClick). Empty: the session shown in the
  // session information panel (model::SesionActual), when there is one,
  // becomes the edited session and the mode starts on it.
  std::function<void()> PonerGenerarActual;
  std::function<void()> MoverGenerarActual;
};
extern TEnlacesGeneracion EnlacesGeneracion;

}  // namespace generation
