/*
 * Settles the day shapes of the administration system's file for the import conversions.
 * ElegirJornadas turns the user's answer into trimmed keys and checks only the shapes those keys
 * take. ExigirPeriodos then refuses a chosen shape with no period or too many,
 * ComprobarPeriodosSeguidos checks a shape's periods in hour order, and MarcosPorInicio gives each
 * chosen shape its frame. A failed check stops the conversion through RechazarEntrada or
 * ErrorConversion.
 */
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
  // The key of each shape as the dialog answers it.
  auto comoSeElige = [](const EntradaXML& j) { return RecortarTexto(ClaveDiez(j.crudo(0))); };
  std::vector<std::string> elegidas;
  std::vector<size_t> tomadas;  // the shapes taken, in the order of their keys
  if (jornadas.size() < 2) {
    tomadas.push_back(0);
  } else {
    // A missing chooser counts as a closed dialog: the caller gets nothing and no shape is
    // checked.
    const auto elegidos = elegir ? elegir() : std::nullopt;
    if (!elegidos) return std::nullopt;
    const std::string& marcos = elegidos->claves;
    // The answer is a run of 10-character keys. With maximo 2, "MANANA    TARDE     " gives
    // "MANANA" at offset 0 and "TARDE" at offset 10, and a third key past maximo is never read.
    for (size_t k = 0; k < maximo && k * 10 < marcos.size(); ++k) {
      const std::string clave = RecortarTexto(Trozo(marcos, k * 10, 10));
      // Blank slots and repeated keys are skipped, so each key is in elegidas once and its shapes
      // are taken once.
      if (clave.empty() || std::find(elegidas.begin(), elegidas.end(), clave) != elegidas.end()) continue;
      elegidas.push_back(clave);
      // Every shape whose cut and trimmed key equals the answer is taken, so two keys alike in
      // their first 10 characters are both checked. A key that matches no shape stays in elegidas
      // with no shape taken.
      for (size_t i = 0; i < jornadas.size(); ++i)
        if (comoSeElige(jornadas[i]) == clave) tomadas.push_back(i);
    }
  }
  for (const size_t i : tomadas) {
    const LugarEntrada lugar{lista, i + 1, jornadas[i].escrito(1)};
    const std::string clave = ClaveQueCabe(lugar, que, jornadas[i], 0, tramos, "MARCOXML", true);
    for (size_t j = 0; j < jornadas.size(); ++j)
      if (j != i && jornadas[j].escrito(0) == jornadas[i].escrito(0)) {
        // The entry rejected is the later of the two, and the message points back to the earlier;
        // entries count from 1.
        const size_t primera = std::min(i, j), segunda = std::max(i, j);
        RechazarEntrada({lista, segunda + 1, jornadas[segunda].escrito(1)},
                        platform::utf8ToCp1252(std::string(que)) + " \"" + jornadas[segunda].escrito(0) +
                            platform::utf8ToCp1252("\" es también la de la entrada " + std::to_string(primera + 1) +
                                                   "."));
      }
    // With one shape listed, its key is the one taken.
    if (jornadas.size() < 2) elegidas.push_back(clave);
  }
  // Reached only with more than one shape, when no slot of the answer held a key. A single shape
  // always adds its own key.
  if (elegidas.empty()) throw ErrorConversion(platform::utf8ToCp1252("No se ha elegido ninguna jornada."));
  return elegidas;
}

void ExigirPeriodos(const std::vector<EntradaXML>& jornadas, const char* lista,
                    const std::vector<std::string>& elegidas, const std::vector<size_t>& periodos,
                    const std::string& motivo, std::string_view nombrePeriodos) {
  for (size_t k = 0; k < elegidas.size(); ++k) {
    // A count from 1 to kMaxHorasDia passes. A count of 0 gets the caller's motivo, and a larger
    // count gets a message naming it. periodos needs an entry for each chosen key.
    if (periodos[k] > 0 && periodos[k] <= static_cast<size_t>(interchange::kMaxHorasDia)) continue;
    const std::string porque =
        periodos[k] > 0 ? platform::utf8ToCp1252("la jornada elegida tiene " + std::to_string(periodos[k]) + " " +
                                                 std::string(nombrePeriodos) + ", y Tesaluma admite " +
                                                 std::to_string(interchange::kMaxHorasDia) +
                                                 " horas al día como máximo.")
                        : motivo;
    for (size_t i = 0; i < jornadas.size(); ++i)
      if (jornadas[i].valor(0) == elegidas[k]) RechazarEntrada({lista, i + 1, elegidas[k]}, porque);
    // A key the dialog did not list.
    throw ErrorConversion(std::string(lista) + platform::utf8ToCp1252(": no tiene la jornada elegida ") +
                          elegidas[k] + ".");
  }
}

void ComprobarPeriodosSeguidos(const std::vector<const PeriodoJornada*>& enOrden) {
  for (size_t k = 1; k < enOrden.size(); ++k) {
    const PeriodoJornada& antes = *enOrden[k - 1];
    const PeriodoJornada& este = *enOrden[k];
    // Periods that touch pass: one ending at 10:00 may be followed by one starting at 10:00. One
    // starting at 9:55 after a 9:00–10:00 period is rejected.
    if (este.desde >= antes.hasta) continue;
    const std::string otro = "la entrada " + std::to_string(antes.lugar.entrada) +
                             (antes.lugar.clave.empty() ? std::string() : " (" + antes.lugar.clave + ")");
    RechazarEntrada(este.lugar, platform::utf8ToCp1252("el tramo empieza a las " + HoraMinutos(este.desde) +
                                                       ", antes de que termine a las " + HoraMinutos(antes.hasta) +
                                                       " el de ") +
                                    otro +
                                    platform::utf8ToCp1252(", que va antes en la jornada: las dos horas se "
                                                           "solaparían."));
  }
}

std::vector<std::string> MarcosPorInicio(const std::vector<long long>& primerosInicios) {
  std::vector<std::string> marcos(primerosInicios.size(), "0");
  // Only with exactly two shapes is one set to "1". Starts {540, 480} give {"1", "0"}, and equal
  // starts keep the first chosen at "0". One shape, or three, stay all "0".
  if (primerosInicios.size() == 2) marcos[primerosInicios[1] < primerosInicios[0] ? 0 : 1] = "1";
  return marcos;
}

}  // namespace converters
