// Vantel: the timetable program.
#include "app/generation_services.h"
#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "editors/bulk_addition_form.h"
#include "generation/generation_entry.h"
#include "platform/core/folders.h"
#include "platform/guarded_application.h"
#include "platform/qt_text.h"
#include "platform/qt_translation.h"
#include "platform/qt_ui_services.h"
#include "printing/timetable_print.h"
#include "services/failure_texts.h"
#include "shell/general_parameters_form.h"
#include "views/view_services.h"

int main(int argc, char* argv[]) {
  // An exception a command lets out is reported by the main window and
  // ends that command, not the program.
  platform::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tesaluma. Generador de horarios "));

  // Qt's own buttons in Spanish until the main window knows the language.
  platform::installQtTranslation("es");
  platform::WriteFailure error;
  const std::string shipped = (QCoreApplication::applicationDirPath() + "/data").toStdString();
  const std::string carpeta = platform::resolveStartFolder();
  if (!platform::prepareStartFolder(carpeta, shipped, &error)) {
    platform::showStartupError(QStringLiteral("Tesaluma"),
                               platform::fromCp1252(shell::TextoCarpetaInicio(carpeta, error)));
    return 1;
  }
  // The help pages are the program's own: a newer program brings its newer
  // pages into a start folder made before. Old pages still serve when they
  // cannot be replaced.
  platform::refreshShippedFiles(platform::startFolder(), shipped, {"Vantel.html", "ComoUsarAyuda.html", "ayuda"});

  // The data-entry frame and the solution views plug into the main window,
  // the generation entry into them.
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  shell::Fabricas.SincronizarVista = dataentry::SincronizarVista;
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = editors::AnadirDesdeMarco;
  views::InstalarVistas();
  printing::InstalarImpresion();
  generation::InstalarGeneracion();
  shell::InstalarLectorSolucionAntigua();
  shell::InstalarParametrosGenerales();
  // The data module, then the main window; without the model tables there
  // is nothing to work on: the start-up has said so, and the program ends.
  shell::TMainForm* ventana = shell::IniciarAplicacion();
  if (!ventana) return 1;
  ventana->showMaximized();
  const int resultado = app.exec();
  shell::TerminarAplicacion(ventana);
  return resultado;
}
