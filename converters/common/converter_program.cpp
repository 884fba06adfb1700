#include "converters/common/converter_program.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <cstdio>
#include <memory>

#include "converters/common/conversion.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "platform/guarded_application.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "platform/qt_translation.h"
#include "platform/qt_ui_services.h"
#include "services/failure_texts.h"

namespace converters {

namespace {

// Answers for an unattended run: the file dialogs take the paths of the
// answer file in order (an empty line cancels one), every message box is
// answered as its silent default and its text goes to standard error so the
// caller can see what the converter said. The converter's own dialogs (the
// frame choice, the teacher check) are closed as the close box would.
class RespuestasGuionadas : public platform::RecordingUi {
 public:
  platform::Answer messageBox(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                              platform::Buttons buttons) override {
    std::fprintf(stderr, "%s\n", platform::cp1252ToUtf8(text).c_str());
    return platform::RecordingUi::messageBox(text, caption, icon, buttons);
  }
};

// The answer file named by TESALUMA_RESPUESTAS, or nothing when the variable
// is unset or empty. A file that cannot be read leaves no answers, so the
// first file dialog is cancelled.
std::unique_ptr<RespuestasGuionadas> LeerRespuestas() {
  const QString nombre = qEnvironmentVariable("TESALUMA_RESPUESTAS");
  if (nombre.isEmpty()) return nullptr;
  auto respuestas = std::make_unique<RespuestasGuionadas>();
  QFile archivo(nombre);
  if (archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
    while (!archivo.atEnd()) {
      QString linea = QString::fromUtf8(archivo.readLine());
      if (linea.endsWith(QLatin1Char('\n'))) linea.chop(1);
      if (linea.isEmpty())
        respuestas->files.emplace_back(std::nullopt);
      else
        respuestas->files.emplace_back(linea.toStdString());
    }
  }
  return respuestas;
}

}  // namespace

int EjecutarConvertidor(int argc, char* argv[], VarianteConvertidor variante) {
  // An exception a command lets out ends that command, said in a box, and
  // not the converter.
  platform::GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(variante.titulo));
  // The converters speak Spanish, and so do Qt's own buttons in them.
  platform::installQtTranslation("es");
  platform::WriteFailure error;
  const std::string shipped = (QCoreApplication::applicationDirPath() + "/data").toStdString();
  const std::string carpeta = platform::resolveStartFolder();
  if (!platform::prepareStartFolder(carpeta, shipped, &error)) {
    platform::showStartupError(QString::fromStdString(variante.titulo),
                               platform::fromCp1252(shell::TextoCarpetaInicio(carpeta, error)));
    return 1;
  }
  platform::setExceptionReport([](std::exception_ptr e) { MostrarMensaje(shell::TextoExcepcion(e)); });
  // The converter's help pages, as the main program keeps its own.
  platform::refreshShippedFiles(platform::startFolder(), shipped, {variante.ayuda, "ayuda"});
  InstalarAyuda(variante.ayuda);
  platform::QtUiServices servicios;
  const std::unique_ptr<RespuestasGuionadas> respuestas = LeerRespuestas();
  if (respuestas) {
    platform::installUi(respuestas.get());
    platform::setModalDriver([](QDialog& dialogo) {
      std::fprintf(stderr, "%s\n", dialogo.windowTitle().toUtf8().constData());
      dialogo.reject();
      return dialogo.result();
    });
  } else {
    platform::installUi(&servicios);
  }
  QStringList argumentos = QCoreApplication::arguments();
  if (!argumentos.isEmpty()) argumentos.removeFirst();
  int codigo = 0;
  {
    TMForm ventana(std::move(variante), argumentos);
    ventana.Desatendido = respuestas != nullptr;
    servicios.setParentWidget(&ventana);
    ventana.show();
    codigo = app.exec();
  }
  platform::setModalDriver({});
  platform::installUi(nullptr);
  platform::setExceptionReport({});
  return codigo;
}

}  // namespace converters
