/*
 * Runs the import conversion: loads the XML document, builds the exchange tables from it under a
 * wait cursor, then writes them to the exchange folder. Each failure shows its message, if it has
 * one, and makes the run return false.
 */
#include "converters/common/exportacion.h"

#include "converters/common/conversion.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_format.h"
#include "services/failure_texts.h"

namespace converters {

std::string MensajeNoConvertido(const std::string& archivoXML, const std::string& motivo) {
  std::string texto = "El archivo " + platform::utf8ToCp1252(archivoXML) + " no se ha convertido: " + motivo;
  // Adds a final period only when the reason lacks one, so a reason "fila 3" reads "...: fila 3."
  // before the closing line.
  if (!texto.empty() && texto.back() != '.') texto += '.';
  return texto + "\r\nLas tablas de intercambio no se han modificado.";
}

bool EjecutarExportacion(const std::string& archivoXML, const std::string& carpetaTablas,
                         const Conversion& convertir) {
  DocumentoXML documento;
  std::string error;
  if (!documento.Cargar(archivoXML, &error)) {
    MostrarMensaje(MensajeNoConvertido(archivoXML, error));
    return false;
  }
  std::optional<interchange::TablasIntercambio> tablas;
  {
    CursorEspera reloj;
    try {
      tablas = convertir(documento);
    } catch (const ErrorConversion&) {
      // What the file holds that cannot be converted.
      error = MensajeNoConvertido(archivoXML, shell::MotivoExcepcion(std::current_exception()));
    } catch (const platform::DbfError&) {
      // A table error shows its own text, without the refused-file wording.
      error = shell::TextoExcepcion(std::current_exception());
    }
    // Dropping the tables on a failed write makes the run return false, with the write's reason
    // kept in error.
    if (tablas && !interchange::EscribirTablasIntercambio(*tablas, carpetaTablas, &error)) tablas.reset();
  }
  // A conversion that gives no tables and throws nothing shows no message but still returns false.
  if (!error.empty()) MostrarMensaje(error);
  return tablas.has_value();
}

}  // namespace converters
