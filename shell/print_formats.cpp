#include "shell/print_formats.h"

#include "platform/core/ini_file.h"
#include "platform/qt_text.h"
#include "platform/report_formats.h"
#include "shell/core/app_state.h"

namespace shell {

void AplicarFormatosImpresion() {
  const platform::IniFile ini(RutaIniPrograma());
  platform::ReportFormats formatos;
  auto leer = [&](const char* clave, const QString& porDefecto) {
    return platform::fromCp1252(ini.readString("Formatos", clave, platform::toCp1252(porDefecto)));
  };
  formatos.dateFormat = leer("FormatoFecha", formatos.dateFormat);
  formatos.timeFormat = leer("FormatoHora", formatos.timeFormat);
  const QString separador = leer("SeparadorDecimal", QString(formatos.decimalSeparator)).trimmed();
  // One character; anything else keeps the default (the report layer also
  // refuses digits and signs).
  if (separador.size() == 1) formatos.decimalSeparator = separador[0];
  platform::setReportFormats(formatos);
}

}  // namespace shell
