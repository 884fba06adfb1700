#include "interchange/interchange_commands.h"

#include <cstring>
#include <exception>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "interchange/core/converter_systems.h"
#include "interchange/core/exchange_export.h"
#include "interchange/core/exchange_import.h"
#include "interchange/core/older_import.h"
#include "interchange/core/organiser_import.h"
#include "interchange/export_wizard.h"
#include "interchange/import_wizard.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "services/document_flags.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/core/app_state.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/main_window.h"

namespace interchange {

namespace {

// The general parameters dialog, again while it refuses the values.
void ParametrosGenerales(shell::TVentanaPrincipal& ventana) {
  if (!shell::Fabricas.ParametrosGenerales) return;
  while (shell::Fabricas.ParametrosGenerales(ventana) == 3) {
  }
}

// The end of every import: no status text, the default cursor.
void TerminarImportacion() {
  platform::ui().setStatusText(0, "");
  platform::ui().setBusyCursor(false);
}

// Runs the import of the chosen source. False after saying why it stopped.
bool Importar(shell::TVentanaPrincipal& ventana, FuenteImportacion fuente) {
  platform::DbfDatabase trabajo(platform::startFolder());
  platform::DbfDatabase vtemp(platform::vtempFolder());
  try {
    switch (fuente) {
      case FuenteImportacion::Intercambio:
        // TMainForm::ImportardatosGestion.
        ImportarTablasIntercambio(vtemp, trabajo);
        ventana.ActualizarTitulo();
        model::HaySolucion = 0;
        ParametrosGenerales(ventana);
        break;
      case FuenteImportacion::Antigua: {
        // TMainForm::ImportarDatosGestionAntiguo: the dialog comes first.
        ReiniciarModeloImportacion();
        ParametrosGenerales(ventana);
        ventana.ActualizarTitulo();
        platform::DbfDatabase import(platform::joinPath(platform::startFolder(), "Import"));
        ImportarTablasAntiguas(import, trabajo);
        break;
      }
      case FuenteImportacion::Organizador:
        // TMainForm::ImportarDatosGrupos: the days chosen decide the patterns.
        ReiniciarModeloImportacion();
        ParametrosGenerales(ventana);
        ventana.ActualizarTitulo();
        ImportarOrganizadorGrupos(vtemp, trabajo, model::NumDias);
        break;
      case FuenteImportacion::Ninguna:
        return false;
    }
  } catch (const TImportacionRechazada&) {
    // Refused while the tables were read and checked: the document stays
    // empty, and the user is told so.
    TerminarImportacion();
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()) + "\r\n" +
                           shell::TraducirTexto("SImportarNada", "No se ha importado nada."));
    return false;
  } catch (const std::exception& e) {
    TerminarImportacion();
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    return false;
  }
  model::HaySolucion = 0;
  TerminarImportacion();
  return true;
}

}  // namespace

void ImportarHorarios(shell::TVentanaPrincipal& ventana) {
  // A failed save ends the command as Cancel does: going on would lose the
  // changes the user asked to keep.
  if (shell::CambiosSinGuardar() && !ventana.PreguntarGuardar(true)) return;
  std::strncpy(shell::CabeceraActual, shell::MarcaFormato, shell::LongCabeceraActual - 1);
  shell::ValidacionActiva = 0;
  ventana.CerrarVentanas();
  shell::ValidacionActiva = 1;
  ventana.CrearTablasTrabajo();
  shell::UltimoDirectorio = shell::LeerCarpetaDatos();
  shell::FijarArchivoActual(platform::joinPath(shell::UltimoDirectorio, "anonimo.dat"));
  database::HayErrores = 0;
  model::VaciarDatos();

  int tag = -1;
  {
    TFormAsistenteImportarDatos asistente(&ventana);
    shell::TVentanaPrincipal::TraducirFormulario(&asistente);
    platform::execModal(asistente);
    tag = asistente.Tag;
  }
  if (tag < 0) {
    ventana.InstalarMenuDatos(false);
    return;
  }
  shell::NoNuevosNombres = 1;
  const FuenteImportacion fuente = FuenteDeEntrada(tag, LeerRespuestaTransformador(RutaIniTransformadores()));
  if (!Importar(ventana, fuente)) {
    ventana.InstalarMenuDatos(false);
    return;
  }

  // The views and period tables cover the imported hours, whatever the
  // general parameters dialog answered.
  shell::CubrirFormaDocumento();
  model::VaciarSolucion(1);
  shell::HorarioCargado = 1;
  model::HaySolucion = 1;
  model::SolucionModificada = 0;
  shell::SesionesActualizadas = 0;
  shell::ArchivoModificado = 0;
  model::PrepararDatosActivo = 1;
  ventana.AbrirMarcoDatos(1);
  // The imported document has never been saved.
  shell::DocumentoNuevoSinGuardar();
  ventana.ActualizarTitulo();
  // The window's own layout: the frame gets the width it asks for.
  shell::AnchoPanelInfo = 0;
  ventana.AplicarAnchoPanelInfo();
  shell::AltoPanelSol = shell::AltoPanelSolGuardado =
      static_cast<int>((ventana.height() - ventana.PanelSBAbrir->height()) * 0.5);
  ventana.FijarAltoPanelSol(shell::AltoPanelSol);
  if (shell::MarcoDatos) shell::MarcoDatos->setFocus();
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  if (model::OrganizarLineas() == 1 && model::CrearSesiones() == 1) {
    model::HacerComprobaciones = 1;
    ventana.AbrirMarcoSoluc();
  }
}

bool ExportarHorario(shell::TVentanaPrincipal& ventana) {
  try {
    ExportarCopias(platform::startFolder());
    if (!platform::folderExists(platform::vtempFolder()))
      throw ErrorExportacion(shell::FormatearTexto(shell::TraducirTexto("SExportarFalta", "No existe %s"),
                                                   "No existe %s", {platform::utf8ToCp1252(platform::vtempFolder())}));
    platform::DbfDatabase trabajo(platform::startFolder());
    platform::DbfDatabase vtemp(platform::vtempFolder());
    ExportarIntercambio(trabajo, vtemp);
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    return false;
  }
  TFormAsistenteExportar asistente(&ventana);
  shell::TVentanaPrincipal::TraducirFormulario(&asistente);
  platform::execModal(asistente);
  return true;
}

}  // namespace interchange
