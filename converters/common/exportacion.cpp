#include "converters/common/exportacion.h"

#include "converters/common/conversion.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_format.h"

namespace converters {

bool EjecutarExportacion(const std::string& archivoXML, const std::string& carpetaTablas,
                         const Conversion& convertir) {
  DocumentoXML documento;
  std::string error;
  if (!documento.Cargar(archivoXML, &error)) {
    MostrarMensaje(error);
    return false;
  }
  std::optional<interchange::TablasIntercambio> tablas;
  {
    CursorEspera reloj;
    try {
      tablas = convertir(documento);
    } catch (const ErrorConversion& e) {
      error = e.what();
    } catch (const platform::DbfError& e) {
      error = e.what();
    }
    if (tablas && !interchange::EscribirTablasIntercambio(*tablas, carpetaTablas, &error)) tablas.reset();
  }
  if (!error.empty()) MostrarMensaje(error);
  return tablas.has_value();
}

}  // namespace converters
