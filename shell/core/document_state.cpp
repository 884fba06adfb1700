#include "shell/core/document_state.h"

#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "services/translation.h"
#include "shell/core/autosave_runs.h"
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

std::string PreguntaArchivoModificado() {
  // The name is UTF-8, as the file system spells it; a message is code
  // page 1252.
  const std::vector<ArgumentoTexto> nombre = {platform::utf8ToCp1252(NombreActual)};
  // An autosave copy opened has changes to save until it is saved under a
  // name of the user's, changed or not: the question says so, and what No
  // does to the copy.
  if (EsCopiaDelPrograma(ArchivoActual)) {
    const char* defecto =
        "Archivo actual (%s) es una copia de seguridad que aún no se ha guardado con un nombre suyo. "
        "¿Salvarlo con un nombre suyo?\nSi contesta No, la copia se queda como estaba al abrirla, sin los "
        "cambios que haya hecho desde entonces.";
    return FormatearTexto(TraducirTexto("SCopiaSinGuardar", defecto), defecto, nombre);
  }
  const char* defecto = "Archivo actual (%s) ha sido modificado. ¿Salvar?";
  return FormatearTexto(TraducirTexto("SArchivActModif", defecto), defecto, nombre);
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
