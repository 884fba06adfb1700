#include "converters/common/converter_program.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/core/folders.h"
#include "platform/qt_translation.h"
#include "platform/qt_ui_services.h"

namespace converters {

int EjecutarConvertidor(int argc, char* argv[], VarianteConvertidor variante) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(variante.titulo));
  // The converters speak Spanish, and so do Qt's own buttons in them.
  platform::installQtTranslation("es");
  std::string error;
  const std::string shipped = (QCoreApplication::applicationDirPath() + "/data").toStdString();
  if (!platform::prepareStartFolder(platform::resolveStartFolder(), shipped, &error)) {
    platform::showStartupError(QString::fromStdString(variante.titulo), QString::fromStdString(error));
    return 1;
  }
  platform::QtUiServices servicios;
  platform::installUi(&servicios);
  QStringList argumentos = QCoreApplication::arguments();
  if (!argumentos.isEmpty()) argumentos.removeFirst();
  int codigo = 0;
  {
    TMForm ventana(std::move(variante), argumentos);
    servicios.setParentWidget(&ventana);
    ventana.show();
    codigo = app.exec();
  }
  platform::installUi(nullptr);
  return codigo;
}

}  // namespace converters
