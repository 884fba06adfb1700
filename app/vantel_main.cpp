// Vantel: the timetable program.
#include <QApplication>
#include <QMessageBox>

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

  shell::TMainForm mainForm;
  mainForm.show();
  return app.exec();
}
