// Vantel: the timetable program.
#include <QApplication>
#include <QMessageBox>

#include "dataentry/data_frame.h"
#include "platform/core/folders.h"
#include "shell/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tesaluma. Generador de horarios "));

  std::string error;
  const std::string shipped = (QCoreApplication::applicationDirPath() + "/data").toStdString();
  if (!platform::prepareStartFolder(platform::resolveStartFolder(), shipped, &error)) {
    QMessageBox::critical(nullptr, QStringLiteral("Tesaluma"), QString::fromStdString(error));
    return 1;
  }

  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  // The data module, then the main window; without the model tables there
  // is nothing to work on: the start-up has said so, and the program ends.
  shell::TMainForm* ventana = shell::IniciarAplicacion();
  if (!ventana) return 1;
  ventana->showMaximized();
  const int resultado = app.exec();
  shell::TerminarAplicacion(ventana);
  return resultado;
}
