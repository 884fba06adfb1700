#pragma once
// The day shapes of the administration system's file (Yedra's school day
// templates, Sauce's jornadas) as both import conversions take them: each
// chosen shape becomes one of the main program's two time frames, its
// periods the hours of every day of that frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converters/common/comprobacion_entradas.h"
#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "interchange/exchange_tables.h"

namespace converters {

// The keys of the shapes the user takes: with one shape listed it is taken;
// with more, the frame dialog's answer (up to maximo keys of 10 characters,
// blanks trimmed, each once); nothing when the dialog was closed. Only the
// shapes taken are checked, since what the user did not choose is not
// written: each has a key, MARCOXML of DIASHORAST keeps it whole and as
// written, and no other shape of the file has it (its periods would be
// taken with the other's; que names the key: "la clave de la jornada"). The
// dialog lists the keys as the file gives them and answers them cut at 10
// characters: every shape whose key that answer names is taken, so a key
// the choice cannot tell from another is checked too. A file without
// shapes stops the conversion with sinJornadas (code page 1252).
std::optional<std::vector<std::string>> ElegirJornadas(const std::vector<EntradaXML>& jornadas, const char* lista,
                                                       std::string_view que, const ElegirMarcos& elegir,
                                                       size_t maximo, const std::string& sinJornadas);

// A period of a chosen shape, for the check of its shape's day.
struct PeriodoJornada {
  LugarEntrada lugar;
  long long desde = 0, hasta = 0;  // minutes from midnight
};

// A shape's periods in the order that numbers its hours (Yedra: by their
// starts; Sauce: by ORDEN): each must start no earlier than the one before
// it ends, or two hours of the main program's frame would overlap (two
// periods with one start, or an ORDEN against the clock). The first that
// does not stops the conversion, naming it and the one before.
void ComprobarPeriodosSeguidos(const std::vector<const PeriodoJornada*>& enOrden);

// Stops the conversion when a chosen shape (elegidas[k]) has no period
// (periodos[k] is 0), naming its entry in lista (motivo, code page 1252),
// or more periods than the main program's frames hold hours a day
// (interchange::kMaxHorasDia; its import refuses such a table), naming the
// periods (UTF-8: "tramos").
void ExigirPeriodos(const std::vector<EntradaXML>& jornadas, const char* lista,
                    const std::vector<std::string>& elegidas, const std::vector<size_t>& periodos,
                    const std::string& motivo, std::string_view nombrePeriodos);

// The frame ("0", "1") of each chosen shape, from the start of its first
// period: the one that starts earlier is frame "0", ties going to the one
// chosen first.
std::vector<std::string> MarcosPorInicio(const std::vector<long long>& primerosInicios);

}  // namespace converters
