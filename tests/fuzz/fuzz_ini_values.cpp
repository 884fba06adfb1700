// libFuzzer target for the values the program takes from ini files besides
// the language and the settings: the input is put in the start folder as
//  - Conexiones.ini, the servers and accounts of the cloud and of the
//    attendance service (hosts, ports, users, paths, the teachers' key);
//  - the converters' ini file, whose answer Transformado ends the wait for
//    a converter;
//  - Tesaluma.ini, whose section Formatos gives the reports' date and time
//    formats and decimal separator, then used on a date, a time and numbers.
// Each is read with every value checked, never outside the file's bytes.

#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_folder.h"
#include "interchange/core/connection_settings.h"
#include "interchange/core/converter_systems.h"
#include "platform/core/folders.h"
#include "platform/report_formats.h"
#include "shell/core/app_state.h"
#include "shell/print_formats.h"

namespace {

using fuzzsupport::Poner;

const std::string& Carpeta() {
  static const std::string c = [] {
    const std::string r = fuzzsupport::NuevaCarpeta("ini-values");
    platform::setStartFolder(r);
    return r;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Carpeta();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  Poner(interchange::RutaAjustesConexion(), bytes);
  (void)interchange::LeerAjustesConexion();

  Poner(interchange::RutaIniTransformadores(), bytes);
  (void)interchange::LeerRespuestaTransformador(interchange::RutaIniTransformadores());

  Poner(shell::RutaIniPrograma(), bytes);
  shell::AplicarFormatosImpresion();
  const platform::ReportFormats& formatos = platform::reportFormats();
  (void)formatos.dateTime(QDateTime(QDate(2025, 9, 15), QTime(8, 30, 5)));
  (void)formatos.number(-1234.5, 2);
  (void)formatos.numberText(QStringLiteral("-12.50"));
  (void)formatos.parseNumber(formatos.number(3.25, 2));
  platform::setReportFormats(platform::ReportFormats());
  return 0;
}
