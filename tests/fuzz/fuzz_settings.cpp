// libFuzzer target for the settings-file reader: the input is applied as a
// program-wide settings file, then as a document's, and the settings are
// written back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  shell::TConfiguracionLeida leida;
  leida.existe = true;
  leida.bytes.assign(reinterpret_cast<const char*>(data), size);
  shell::FijarConfiguracionPorDefecto(true);
  shell::AplicarConfiguracion(leida, 1);
  shell::AplicarConfiguracion(leida, 2);
  const std::string imagen = shell::ImagenConfiguracion(1);
  if (imagen.size() != static_cast<size_t>(shell::TamConfiguracionGlobal)) __builtin_trap();
  return 0;
}
