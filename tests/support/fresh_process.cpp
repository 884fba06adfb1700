#include "support/fresh_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/tables.h"
#include "shell/core/document_file.h"

namespace testsupport {

::testing::AssertionResult CheckAFreshProcessPreparesItTheSame() {
  const std::string carpeta = ::testing::TempDir() + "tesaluma-fresh-XXXXXX";
  std::string ruta = carpeta;
  if (!mkdtemp(ruta.data())) return ::testing::AssertionFailure() << "no temporary folder";
  const std::string documento = ruta + "/FRESCO.DAT";
  // A copy of the document with its settings, as the autosave writes one:
  // it drops the work flags and recounts the free texts in use, as a save
  // does; the model is put back as it was.
  std::vector<uint8_t> estados;
  for (int s = 0; s <= model::UltimaSesion; ++s) estados.push_back(model::Sesiones[s].Estado);
  const int textos = model::NumTextosLibres;
  const int escrito = shell::GuardarCopia(documento);
  for (int s = 0; s <= model::UltimaSesion; ++s) model::Sesiones[s].Estado = estados[static_cast<size_t>(s)];
  model::NumTextosLibres = textos;
  if (escrito != 1) {
    std::filesystem::remove_all(ruta);
    return ::testing::AssertionFailure() << "the document was not written";
  }
  // The new process works in its own folder, its start folder too: what
  // other programs do meanwhile in the test's folder or the user's start
  // folder (their records of runs, their settings) is nothing to it.
  QProcess p;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("TESALUMA_INICIO", QString::fromStdString(ruta));
  p.setProcessEnvironment(entorno);
  p.setWorkingDirectory(QString::fromStdString(ruta));
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(FRESH_PREPARATION, QStringList{QString::fromStdString(documento)});
  const bool terminado = p.waitForFinished(120000);
  if (!terminado) {
    p.kill();
    p.waitForFinished();
  }
  const std::string salida = p.readAll().toStdString();
  std::filesystem::remove_all(ruta);
  if (!terminado) return ::testing::AssertionFailure() << "the new process did not end in 120 s:\n" << salida;
  if (p.exitStatus() != QProcess::NormalExit)
    return ::testing::AssertionFailure() << "the new process crashed:\n" << salida;
  if (p.exitCode() != 0) return ::testing::AssertionFailure() << "in a new process:\n" << salida;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
