#include "converters/common/converter_program.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include "platform/core/folders.h"

namespace converters {

int EjecutarConvertidor(int argc, char* argv[], const char* title) {
  QApplication app(argc, argv);
  std::string error;
  const std::string shipped = (QCoreApplication::applicationDirPath() + "/data").toStdString();
  if (!platform::prepareStartFolder(platform::resolveStartFolder(), shipped, &error)) {
    QMessageBox::critical(nullptr, QString::fromUtf8(title), QString::fromStdString(error));
    return 1;
  }
  QMainWindow window;
  window.setObjectName(QStringLiteral("FormPrincipal"));
  window.setWindowTitle(QString::fromUtf8(title));
  window.resize(640, 420);
  window.show();
  return app.exec();
}

}  // namespace converters
