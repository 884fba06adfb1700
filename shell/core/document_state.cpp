#include "shell/core/document_state.h"

#include "platform/core/files.h"
#include "shell/core/recent_files.h"

namespace shell {

std::string ArchivoActual;
std::string NombreActual;
int ArchivoModificado = 0;
int HorarioCargado = 0;
char CabeceraActual[LongCabeceraActual] = {};
std::string UltimoArchivoAnotado;

void FijarArchivoActual(const std::string& ruta) {
  ArchivoActual = ruta;
  // The base name without its extension ("x" for ".../x.DAT").
  NombreActual = platform::fileNameOf(ruta);
  const auto punto = NombreActual.rfind('.');
  if (punto != std::string::npos && punto > 0) NombreActual.erase(punto);
}

void ActualizarHistoria() {
  UltimoArchivoAnotado = ArchivoActual;
  AnotarEnHistoria(ArchivoActual);
}

}  // namespace shell
