// libFuzzer target for the attendance service's answers: the input is the
// body of the service's reply, taken as the program takes it (the school's
// identifier, accepted only as a plain name, then the requests and the
// file name made with it) and shown as its last answer is.

#include <cstddef>
#include <cstdint>
#include <string>

#include "interchange/core/attendance_export.h"
#include "services/translation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string cuerpo(reinterpret_cast<const char*>(data), size);
  const std::string respuesta = interchange::RespuestaServidor(cuerpo);
  if (interchange::IdServicioValido(respuesta)) {
    (void)interchange::RutaExportacion(respuesta, "2025", true);
    (void)("fiexport" + respuesta + ".xml");
  }
  shell::MostrarInformacion("Se han modificado " + respuesta);
  return 0;
}
