#include "converters/common/jornadas.h"

#include <algorithm>

#include "converters/common/comprobacion_entradas.h"
#include "platform/core/codepage.h"

namespace converters {

std::optional<std::vector<std::string>> ElegirJornadas(const std::vector<EntradaXML>& jornadas, const char* lista,
                                                       std::string_view que, const ElegirMarcos& elegir,
                                                       size_t maximo, const std::string& sinJornadas) {
  if (jornadas.empty()) throw ErrorConversion(sinJornadas);
  // A shape's key marks its periods (MARCOXML of DIASHORAST, the same in
  // both variants) and is what the user chooses by.
  const interchange::DefinicionTabla& tramos =
      *interchange::DefinicionIntercambio(interchange::Variante::Yedra, interchange::kDIASHORAST);
  ClavesUnicas claves{std::string(que)};
  for (size_t i = 0; i < jornadas.size(); ++i) {
    const LugarEntrada lugar{lista, i + 1, jornadas[i].valor(1)};
    claves.Anadir(lugar, ClaveQueCabe(lugar, que, jornadas[i].valor(0), tramos, "MARCOXML", true));
  }
  std::string marcos;
  if (jornadas.size() < 2) {
    marcos = jornadas[0].valor(0);
  } else {
    const auto elegidos = elegir ? elegir() : std::nullopt;
    if (!elegidos) return std::nullopt;
    marcos = elegidos->claves;
  }
  std::vector<std::string> elegidas;
  for (size_t i = 0; i < maximo && i * 10 < marcos.size(); ++i) {
    const std::string clave = RecortarTexto(Trozo(marcos, i * 10, 10));
    if (!clave.empty() && std::find(elegidas.begin(), elegidas.end(), clave) == elegidas.end())
      elegidas.push_back(clave);
  }
  if (elegidas.empty()) throw ErrorConversion(platform::utf8ToCp1252("No se ha elegido ninguna jornada."));
  return elegidas;
}

void ExigirPeriodos(const std::vector<EntradaXML>& jornadas, const char* lista,
                    const std::vector<std::string>& elegidas, const std::vector<size_t>& periodos,
                    const std::string& motivo) {
  for (size_t k = 0; k < elegidas.size(); ++k) {
    if (periodos[k] > 0) continue;
    for (size_t i = 0; i < jornadas.size(); ++i)
      if (jornadas[i].valor(0) == elegidas[k]) RechazarEntrada({lista, i + 1, elegidas[k]}, motivo);
    // A key the dialog did not list.
    throw ErrorConversion(std::string(lista) + platform::utf8ToCp1252(": no tiene la jornada elegida ") +
                          elegidas[k] + ".");
  }
}

std::vector<std::string> MarcosPorInicio(const std::vector<long long>& primerosInicios) {
  std::vector<std::string> marcos(primerosInicios.size(), "0");
  if (primerosInicios.size() == 2) marcos[primerosInicios[1] < primerosInicios[0] ? 0 : 1] = "1";
  return marcos;
}

}  // namespace converters
