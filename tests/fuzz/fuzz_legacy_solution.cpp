// libFuzzer target for the reader of legacy solution files: the input is
// checked as the solution file of the fixtures' small school; one that is
// accepted is committed (names resolved, occupancy rebuilt), and the
// document written from the model must be accepted by the reader again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "legacy_school.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool escuela = CargarEscuelaLegada();
  (void)escuela;
  shell::TSolucionLeida sol;
  std::string motivo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (shell::AnalizarSolucionAntigua(bytes, sol, motivo) != shell::TResultadoLectura::Correcto) return 0;
  if (shell::CargarSolucionAntigua(sol) != 1) return 0;
  ComprobarDocumentoEscrito();
  return 0;
}
