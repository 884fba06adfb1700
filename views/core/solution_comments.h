#pragma once
// The comments tab of the solution view: the private comment of the whole
// solution and the individual comment of a teacher, group or room (which the
// printed timetables may show), stored for every entity whose abbreviation
// matches the "Aplicar a:" pattern. The rules without widgets; texts are
// code page 1252 with "\n" line ends as the memos show them.

#include <string>

#include "model/records.h"

namespace printing {

// What the solution comment's memo accepts, and what the individual one
// accepts: the entity buffer keeps a terminator in its last place.
inline constexpr int LongMaxComentarioSolucion = 1190;
inline constexpr int LongMaxComentarioEntidad = model::LongComentarioEntidad - 1;
// The longest "Aplicar a:" pattern.
inline constexpr int LongMaxPatronAplicar = 10;

struct TComentariosVista {
  std::string solucion;  // the solution's private comment
  std::string entidad;   // the comment of the entity shown
  std::string aplicar;   // its abbreviation, the pattern the tab starts with
};

// On showing the tab: loads the comment of every teacher, group and room
// once (which leaves one comment record per entity), then the solution's
// comment and that of entity entidad of tabla (Profesores, Grupos or Aulas).
TComentariosVista CargarComentariosVista(const model::TRecurso* tabla, int entidad);

// On leaving the tab: the solution comment becomes solucion (at most
// LongMaxComentarioSolucion bytes as kept, the rest of its buffer zeros),
// the entity buffer becomes individual (at most LongMaxComentarioEntidad
// bytes, terminated), and it is stored for every entity of tabla whose
// abbreviation matches patron (its first LongMaxPatronAplicar characters,
// compared with CompararComodin, case counting). Returns the entities the
// pattern matched.
int GuardarComentariosVista(const std::string& solucion, const std::string& individual, const std::string& patron,
                            const model::TRecurso* tabla);

}  // namespace printing
