// libFuzzer target for the language-file lookups: the input is the current
// language file in a start folder of its own; the standard words and the
// timetable titles are loaded, messages and form captions are looked up, and
// messages with placeholders are filled from the file's translation (and
// from the input itself taken as one translation) with FormatearTexto.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "platform/core/folders.h"
#include "services/translation.h"

namespace {

const std::string& carpeta() {
  static const std::string path = [] {
    const std::string p = fuzzsupport::NuevaCarpeta("language");
    platform::setStartFolder(p);
    shell::FijarIdiomaActual("Castellano");
    return p;
  }();
  return path;
}

struct Mensaje {
  const char* clave;
  const char* defecto;
  std::vector<shell::ArgumentoTexto> args;
};

// Messages of the program with each kind of placeholder.
const std::vector<Mensaje>& mensajes() {
  static const std::vector<Mensaje> m = {
      {"SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?", {std::string("plan.DAT")}},
      {"SErr1Marco", "Superposición de hora %d con hora %d en marco %d", {1LL, 2LL, 0LL}},
      {"SErrIgualNivCon", "Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d",
       {3LL, 4LL, 5LL}},
      {"SPorcentaje", "%5.1f%% de %s colocadas", {99.5, std::string("sesiones")}},
      {"SDosTextos", "%-10s|%10s|%c", {std::string("a"), std::string("b"), 65LL}},
  };
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (std::FILE* f = std::fopen((carpeta() + "/Castellano.IDI").c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  shell::AbrirArchivoIdioma();
  shell::CargarPalabrasEstandar();
  shell::CargarTitulosHorario();
  char corto[8];
  (void)shell::TraducirTexto("SMemoriaInsuf", "MEMORIA INSUFICIENTE ", corto);
  (void)shell::TextoDeMensaje("STrabajando", " - Trabajando . . .");
  std::string seccion;
  if (shell::SeccionFormulario("FormGenerar", seccion))
    (void)shell::TraducirTextoSeccion(seccion.c_str(), "BGenerar", "&Generar", shell::TextoMensaje);
  for (const Mensaje& m : mensajes()) {
    (void)shell::FormatearTexto(shell::TraducirTexto(m.clave, m.defecto), m.defecto, m.args);
    (void)shell::FormatearTexto(bytes, m.defecto, m.args);
  }
  shell::CerrarArchivoIdioma();
  return 0;
}
