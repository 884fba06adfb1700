#include "generation/generation_entry.h"

#include <QAction>
#include <QTimer>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "dataentry/data_frame.h"
#include "generation/change_viewer.h"
#include "generation/core/run_start.h"
#include "generation/generation_form.h"
#include "model/tables.h"
#include "platform/core/dbf_format.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "shell/core/translation.h"
#include "shell/main_form.h"
#include "views/view_services.h"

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
    shell::TMainForm::TraducirFormulario(&dialogo);
    if (shell::MainForm && shell::MainForm->AsistenteGenerarAbierto) dialogo.AplicarAsistente();
    VaciarIncidencias();
    platform::execModal(dialogo);
  }
  if (database::HayErrores == 0 && shell::MainForm) {
    bool abierta = false;
    for (int enUso : shell::MainForm->MarcosSolucEnUso) abierta = abierta || enUso;
    if (!abierta) shell::MainForm->AbrirMarcoSoluc();
  }
  if (HayIncidencias() && EnlacesGeneracion.MostrarIncidencias) EnlacesGeneracion.MostrarIncidencias();
}

void InstalarGeneracion() {
  InstalarVisorCambios();
  // The data-entry frame stores, validates and refills the data.
  EnlacesGeneracion.GuardarTablasEnMemoria = [] {
    if (dataentry::MarcoDatos) dataentry::MarcoDatos->GuardarTablasEnMemoria();
  };
  EnlacesGeneracion.ValidarDatos = [] { return dataentry::MarcoDatos ? dataentry::MarcoDatos->ValidarDatos() : 0; };
  EnlacesGeneracion.LlenarTablaAsig = [] {
    if (!dataentry::MarcoDatos) return;
    dataentry::MarcoDatos->LlenarTablaAsig();
    dataentry::MarcoDatos->ActivarPestana(dataentry::MarcoDatos->TabNomAsg);
  };
  EnlacesGeneracion.MostrarErrores = [] {
    dataentry::TMarcoDatos* marco = dataentry::MarcoDatos;
    if (!marco || !database::ModuloDatos) return;
    marco->FormResize();
    // The list shows the warnings' heading, where there is one.
    platform::DbfCursor& errores = database::ModuloDatos->TablaErrores;
    if (!errores.isOpen()) return;
    const std::string advertencias = shell::TraducirTexto("SADVERTENCIAS", "ADVERTENCIAS");
    for (uint32_t fila : errores.visibleRows())
      if (errores.gotoRow(fila) && errores.text("TEXTO") == advertencias) break;
    // That heading as near the top of the list as it goes, the warnings
    // under it in view (the list is a few rows high, and the error headings
    // above it come first).
    platform::DbGrid* lista = marco->gridErrores;
    if (!lista) return;
    // Once the list has taken its new height.
    QTimer::singleShot(0, lista, [lista] {
      platform::DbfItemModel* filas = lista->dataModel();
      const int fila = filas ? filas->currentRow() : -1;
      if (fila >= 0) lista->scrollTo(filas->index(fila, 0), QAbstractItemView::PositionAtTop);
    });
  };
  views::Servicios.LanzarGeneracion = [](const char* modo) { LanzarGeneracion(modo); };
  views::Servicios.AsistenteGenerar = [](QAction* emisor) {
    if (shell::MainForm) shell::MainForm->AbrirAsistenteGenerar(emisor ? emisor->objectName() : QString());
  };
}

}  // namespace generation
