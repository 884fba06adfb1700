#pragma once
// Small rules of the session lines as the data-entry frame applies them:
// the default session pattern for a number of hours, and the filter of the
// lines that the filter bar of the "Asignaturas" tab builds from its five
// combos.

#include <optional>
#include <string>

#include "platform/core/dbf_cursor.h"

namespace dataentry {

// The default session pattern (SESI) for an hours text (NHORAS), adding up
// to the hours given: one-hour sessions up to 14 hours, two-hour ones up to
// 28 (the last one longer by the half hour or one hour left over), the empty
// text above 28 hours or for 0. Half an hour alone is "0½", as the session
// patterns and their validation read it.
std::string DividirHoras(const std::string& horas);

// The texts of the filter bar's combos as the user typed them.
struct TFiltroBarra {
  std::string asig = {}, prof = {}, grupo = {}, aula = {}, conexion = {};
};

// The filter of the lines: for each combo whose trimmed text is not empty,
// its field equal to the typed text (ASIG, PROF, GRUP, AULA0); a connection
// number n of 1 to 999 filters NCONFLEX when connection n is flexible or
// fixed (its kind is not 0), else NCON; other numbers add nothing. The
// values go into the filter as values: quotes or any other character in
// them are matched as they are. An empty filter when no combo says
// anything. Nothing (and error set) when the connection text is not a whole
// number.
std::optional<platform::DbfFilter> FiltroBarraAsig(const TFiltroBarra& barra, bool& vacio, std::string& error);

}  // namespace dataentry
