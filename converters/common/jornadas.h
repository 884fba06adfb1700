#pragma once
// The day shapes of the administration system's file (Yedra's school day
// templates, Sauce's jornadas) as both import conversions take them: each
// chosen shape becomes one of the main program's two time frames, its
// periods the hours of every day of that frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters {

// The keys of the shapes the user takes. The file's shapes are checked
// first: each has a key, MARCOXML of DIASHORAST keeps it whole and no other
// shape has it (que names the key: "la clave de la jornada"). With one shape
// listed it is taken; with more, the frame dialog's answer (up to maximo
// keys of 10 characters, blanks trimmed, each once); nothing when the dialog
// was closed. A file without shapes stops the conversion with sinJornadas
// (code page 1252).
std::optional<std::vector<std::string>> ElegirJornadas(const std::vector<EntradaXML>& jornadas, const char* lista,
                                                       std::string_view que, const ElegirMarcos& elegir,
                                                       size_t maximo, const std::string& sinJornadas);

// Stops the conversion when a chosen shape (elegidas[k]) has no period
// (periodos[k] is 0), naming its entry in lista; motivo in code page 1252.
void ExigirPeriodos(const std::vector<EntradaXML>& jornadas, const char* lista,
                    const std::vector<std::string>& elegidas, const std::vector<size_t>& periodos,
                    const std::string& motivo);

// The frame ("0", "1") of each chosen shape, from the start of its first
// period: the one that starts earlier is frame "0", ties going to the one
// chosen first.
std::vector<std::string> MarcosPorInicio(const std::vector<long long>& primerosInicios);

}  // namespace converters
