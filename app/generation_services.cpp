// The generation entry wired to the windows above it: the data-entry frame
// stores, validates and refills the data before a run, and the solution
// views start their runs and the generation wizard through it.
#include "app/generation_services.h"

#include <QAction>
#include <QTimer>

#include "database/core/data_module_core.h"
#include "database/core/error_table.h"
#include "dataentry/data_frame.h"
#include "generation/change_viewer.h"
#include "generation/generation_entry.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"
#include "views/view_services.h"

namespace generation {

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
  shell::Fabricas.MostrarErrores = [] {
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
