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

namespace {
std::string rutaSellada;
std::optional<platform::FileStamp> selloDocumento;
}  // namespace

void SellarDocumento(const std::string& ruta, const std::optional<platform::FileStamp>& sello) {
  rutaSellada = ruta;
  selloDocumento = sello;
}

bool DocumentoCambiadoEnDisco(const std::string& ruta) {
  if (ruta.empty() || ruta != rutaSellada) return false;
  const std::optional<platform::FileStamp> ahora = platform::fileStamp(ruta);
  return ahora && ahora != selloDocumento;
}

void ActualizarHistoria() {
  UltimoArchivoAnotado = ArchivoActual;
  AnotarEnHistoria(ArchivoActual);
}

}  // namespace shell
