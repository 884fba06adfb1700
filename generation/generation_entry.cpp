/*
 * Wraps the generation dialog with the steps that come before and after it. Before it, the
 * optional links store, validate and list the in-memory data, and the run is prepared for the
 * chosen mode. The dialog is then shown modally, with the incidents table emptied first.
 * Afterwards a solution view is opened when none is open, and the incidents list is shown when the
 * run wrote rows. The two helpers treat a missing data module or a table error as "no incidents".
 */
#include "generation/generation_entry.h"

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "generation/core/run_start.h"
#include "generation/generation_form.h"
#include "model/tables.h"
#include "platform/core/dbf_format.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"

namespace generation {

TEnlacesGeneracion EnlacesGeneracion;

namespace {

void VaciarIncidencias() {
  if (!database::ModuloDatos) return;
  try {
    database::ModuloDatos->Database.emptyTable("inciden.dbf");
  } catch (const platform::DbfError&) {
    // Without the table the run records no incidents.
  }
}

bool HayIncidencias() {
  if (!database::ModuloDatos) return false;
  try {
    platform::DbfCursor t(database::ModuloDatos->Database, "inciden.dbf");
    t.setIndexName("NASIG");
    t.open();
    const bool hay = !t.isEmpty();
    t.close();
    return hay;
  } catch (const platform::DbfError&) {
    return false;
  }
}

}  // namespace

// The order matters: the data is stored before the line count is checked, and validation stops the
// run before PrepararEntrada and before the dialog is built.
void LanzarGeneracion(const std::string& modo) {
  // One run at a time: the dialog is modal.
  if (shell::FormGenerar) return;
  if (EnlacesGeneracion.GuardarTablasEnMemoria) EnlacesGeneracion.GuardarTablasEnMemoria();
  if (model::NumLineasAsig <= 0) {
    platform::ui().messageBox(shell::TextoDeMensaje("SNoHayAsig", "No hay asignaturas para colocar."),
                              shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
    return;
  }
  if (EnlacesGeneracion.ValidarDatos && EnlacesGeneracion.ValidarDatos() != 0) return;
  if (EnlacesGeneracion.LlenarTablaAsig) EnlacesGeneracion.LlenarTablaAsig();
  PrepararEntrada(modo);
  {
    TFormGenerar dialogo(shell::MainForm);
    shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
    if (shell::MainForm && shell::MainForm->AsistenteGenerarAbierto) dialogo.AplicarAsistente();
    VaciarIncidencias();
    platform::execModal(dialogo);
  }
  if (database::HayErrores == 0 && shell::MainForm) {
    bool abierta = false;
    // Any solution frame in use counts as open; only when none is open is a new one created.
    for (int enUso : shell::MainForm->MarcosSolucEnUso) abierta = abierta || enUso;
    if (!abierta) shell::MainForm->AbrirMarcoSoluc();
  }
  if (HayIncidencias() && EnlacesGeneracion.MostrarIncidencias) EnlacesGeneracion.MostrarIncidencias();
}

}  // namespace generation
