// libFuzzer target for the reader of legacy free-text files: the input is
// checked as the free-text file of the fixtures' solution (in the layout of
// the version its own token names, "G" when it names none); one that is
// accepted is committed with that solution, and the document written from
// the model must be accepted by the reader again.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "legacy_school.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool escuela = CargarEscuelaLegada();
  static const std::string solucion = FixtureLegada("sample_G_0_G.R01");
  (void)escuela;
  shell::TSolucionLeida sol;
  std::string motivo;
  if (shell::AnalizarSolucionAntigua(solucion, sol, motivo) != shell::TResultadoLectura::Correcto) std::abort();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char version = size > 8 ? static_cast<char>(std::toupper(data[8])) : 'G';
  if (shell::AnalizarTextosAntiguos(bytes, version, sol, motivo) != shell::TResultadoLectura::Correcto) return 0;
  if (shell::CargarSolucionAntigua(sol) != 1) return 0;
  ComprobarDocumentoEscrito();
  return 0;
}
