#pragma once
// The page header the user laid out in the header designer, on the report
// of a timetable printout: every header slot in use prints its kind's text
// at its own place, 80 pixels right of the designer's panel (beside the
// logo), in its own font and colour.

#include <array>
#include <functional>

#include "views/core/view_vocabulary.h"

namespace platform {
class Report;
class ReportTextElement;
}  // namespace platform

namespace shell {
struct TConfigVista;
}

namespace printing {

// The form's element of each header kind (kind k of TElementoCabecera at
// k - 1); null for a kind the printout does not print.
using TElementosCabecera = std::array<platform::ReportTextElement*, NumTiposElementoCabecera>;

// Places the record's header slots. The first slot of a kind moves the
// form's element of that kind there and shows it; each further slot of the
// kind gets an element of its own, on the same band, that prints the same
// text: two "Tit" slots print the title twice, each where it was placed.
// Slots of a kind the printout does not print are left out, and the
// elements of kinds no slot names keep their place and visibility. Then
// every element of the header, placed or not, the copies included, is
// sized by medir, given the element and its kind.
void ColocarElementosCabecera(platform::Report& qr, const shell::TConfigVista& c, const TElementosCabecera& porTipo,
                              const std::function<void(platform::ReportTextElement*, int tipo)>& medir);

}  // namespace printing
