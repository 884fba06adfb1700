// The main window's commands that open the document's settings dialogs of
// the shell: the general parameters, after which the windows are rebuilt
// for the new grid, and the printed-timetable texts.
#include "app/main_form.h"
#include "editors/core/data_validation.h"
#include "platform/modal.h"
#include "shell/general_parameters_form.h"
#include "shell/print_texts_form.h"

namespace shell {

void TMainForm::MParametrosGeneralesClick() {
  if (MostrarParametrosGenerales(*this) != ResultadoOK) return;
  const bool conDatos = MarcoDatos != nullptr;
  editors::ValidacionActiva = 0;
  CerrarVentanas();
  editors::ValidacionActiva = 1;
  CrearTablasTrabajo();
  // The data-entry frame the user worked in comes back with the new grid.
  if (conDatos) AbrirMarcoDatos(0);
  AbrirMarcoSoluc();
}

void TMainForm::MCambioTextosImpHorariosClick() {
  {
    TFormCambioIdioma dialogo(this);
    TraducirFormulario(&dialogo);
    platform::execModal(dialogo);
  }
  AplicarFuente();
}

}  // namespace shell
