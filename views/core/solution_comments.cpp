/*
 * Loads and stores the comments tab's texts through the shared buffers ComentarioSolucion and
 * ComentarioEntidad, whose contents each load or store reads or writes.
 */
#include "views/core/solution_comments.h"

#include <algorithm>
#include <cstring>

#include "model/entity_comments.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "views/core/view_state.h"

namespace printing {

using namespace model;

TComentariosVista CargarComentariosVista(const TRecurso* tabla, int entidad) {
  TComentariosVista c;
  // The same bound as the three tables' record count.
  for (const TRecurso* t : {Profesores, Grupos, Aulas}) {
    const int n = std::min(views::CuentaDeTabla(t), MaxProfesores);
    for (int i = 0; i < n; ++i) CargarComentario(t, i);
  }
  c.solucion = TextoDeMemo(ComentarioSolucion, LongComentarioGeneral);
  // Loaded after the loop, so the entity buffer read next holds this entity's comment.
  CargarComentario(tabla, entidad);
  c.entidad = TextoDeMemo(ComentarioEntidad, LongComentarioEntidad);
  // An entity out of range leaves the pattern empty.
  if (tabla && entidad >= 0 && entidad < std::min(views::CuentaDeTabla(tabla), MaxProfesores))
    c.aplicar = std::string(tabla[entidad].ABREV, strnlen(tabla[entidad].ABREV, LongAbrev));
  return c;
}

int GuardarComentariosVista(const std::string& solucion, const std::string& individual, const std::string& patron,
                            const TRecurso* tabla) {
  if (ComentarioSolucion) {
    // Zeroing first leaves every byte past the copied text zero.
    std::memset(ComentarioSolucion, 0, LongComentarioGeneral);
    const std::string s = TextoParaMemo(solucion, LongMaxComentarioSolucion);
    std::memcpy(ComentarioSolucion, s.data(), s.size());
  }
  // Without an entity buffer the solution comment is still kept, but nothing is matched and 0 is
  // returned.
  if (!ComentarioEntidad) return 0;
  std::memset(ComentarioEntidad, 0, LongComentarioEntidad);
  const std::string e = TextoParaMemo(individual, LongMaxComentarioEntidad);
  std::memcpy(ComentarioEntidad, e.data(), e.size());
  const std::string p = patron.substr(0, LongMaxPatronAplicar);
  int aplicadas = 0;
  // The three tables hold MaxProfesores (= MaxGrupos = MaxAulas) records.
  const int n = std::min(views::CuentaDeTabla(tabla), MaxProfesores);
  for (int i = 0; i < n; ++i) {
    const std::string abrev(tabla[i].ABREV, strnlen(tabla[i].ABREV, LongAbrev));
    if (!CompararComodin(p.c_str(), abrev.c_str(), 0)) continue;
    // The same entity buffer is stored for each match, so every matching entity gets the same
    // text.
    GuardarComentario(tabla, i);
    ++aplicadas;
  }
  return aplicadas;
}

}  // namespace printing
