#pragma once
// The import conversion as both converters run it: load the XML file, build
// the exchange rows, then write the tables into the exchange folder. Nothing
// is written unless every step succeeded.
#include <functional>
#include <optional>
#include <string>

#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters {

using Conversion = std::function<std::optional<interchange::TablasIntercambio>(const DocumentoXML&)>;

// The message of a file the import conversion refuses: it names the file
// (UTF-8), gives the reason (code page 1252: what DocumentoXML::Cargar
// says, or the entry a conversion stopped at) and says that no table was
// touched. Code page 1252.
std::string MensajeNoConvertido(const std::string& archivoXML, const std::string& motivo);

// Returns true when the tables were written. Every stop (a file that is not a
// well-formed document, a conversion error, the frame dialog closed, a table
// that cannot be written) shows its message, if any, and returns false.
bool EjecutarExportacion(const std::string& archivoXML, const std::string& carpetaTablas,
                         const Conversion& convertir);

}  // namespace converters
