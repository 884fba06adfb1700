// libFuzzer target for the Yedra import conversion: the input is loaded as
// the administration system's XML file and, when it is a document, converted
// into exchange rows (the frame dialog answers with two fixed keys), and
// those rows, with a session per activity line, written back into it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_importar.h"
#include "soluc_de_lineas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  converters::DocumentoXML documento;
  if (!documento.CargarTexto(std::string(reinterpret_cast<const char*>(data), size), nullptr)) return 0;
  static const std::vector<converters::yedra::NivelCan> niveles = {{1, "ESO", "Secundaria"}, {2, "", "B"}};
  try {
    auto tablas = converters::yedra::ConvertirYedra(documento, niveles, [] {
      return std::optional<converters::MarcosElegidos>({"J1        J2        ", 3});
    });
    if (tablas) {
      AnadirSolucDeLineas(*tablas);
      converters::yedra::ConvertirAYedra(*tablas, documento, "01/01/2025 0:00:00");
      (void)documento.Serializar();
    }
  } catch (const converters::ErrorConversion&) {
  }
  return 0;
}
