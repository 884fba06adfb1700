// libFuzzer target for the Sauce import conversion: the input is loaded as
// the administration system's XML file and, when it is a document, converted
// into exchange rows (the frame dialog answers with two fixed keys), and
// those rows, with a session per activity line, written back into it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "converters/sauce/sauce_exportar.h"
#include "converters/sauce/sauce_importar.h"
#include "soluc_de_lineas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  converters::DocumentoXML documento;
  if (!documento.CargarTexto(std::string(reinterpret_cast<const char*>(data), size), nullptr)) return 0;
  try {
    auto tablas = converters::sauce::ConvertirSauce(documento, [] {
      return std::optional<converters::MarcosElegidos>({"JT        JM        ", 3});
    });
    if (tablas) {
      AnadirSolucDeLineas(*tablas);
      converters::sauce::ConvertirASauce(*tablas, documento);
      (void)documento.Serializar();
    }
  } catch (const converters::ErrorConversion&) {
  }
  return 0;
}
