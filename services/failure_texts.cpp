#include "services/failure_texts.h"

#include <new>

#include "platform/core/codepage.h"
#include "services/translation.h"

namespace shell {

std::string TextoExcepcion(std::exception_ptr error) {
  std::string motivo;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return TraducirTexto("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  } catch (const std::exception& e) {
    motivo = e.what();
  } catch (...) {
  }
  const char* defecto = "La operación no se ha completado: %s";
  return FormatearTexto(TraducirTexto("SOperacionNoCompletada", defecto), defecto,
                        {platform::utf8ToCp1252(motivo)});
}

std::string TextoCarpetaInicio(const std::string& carpeta, const std::string& motivo) {
  const char* defecto =
      "No se puede trabajar en la carpeta de inicio del programa, %s (%s).\n"
      "El programa guarda allí sus tablas de trabajo y su configuración. Compruebe que esa carpeta existe, "
      "que tiene espacio libre y que puede escribir en ella, o indique otra en la variable de entorno "
      "TESALUMA_INICIO, y vuelva a abrir el programa.";
  return FormatearTexto(TraducirTexto("SCarpetaInicio", defecto), defecto,
                        {platform::utf8ToCp1252(carpeta), platform::utf8ToCp1252(motivo)});
}

}  // namespace shell
