// libFuzzer target for the Sauce import conversion: the input is loaded as
// the administration system's XML file and, when it is a document, converted
// into exchange rows (the frame dialog answers with two fixed keys).

#include <cstddef>
#include <cstdint>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "converters/sauce/sauce_exportar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  converters::DocumentoXML documento;
  if (!documento.CargarTexto(std::string(reinterpret_cast<const char*>(data), size), nullptr)) return 0;
  try {
    converters::sauce::ConvertirSauce(documento, [] {
      return std::optional<converters::MarcosElegidos>({"JT        JM        ", 3});
    });
  } catch (const converters::ErrorConversion&) {
  }
  return 0;
}
