/*
 * Fills in memory the teacher-subject rows that lines with a '*' teacher need. A set of (subject
 * index, level, course) keys of the rows in use is built first. Each qualifying line's key, taken
 * from its group, is looked up there; a missing key claims the lowest free row and joins the set,
 * so several lines sharing a key add a single row.
 */
#include "database/core/teacher_subjects.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "database/core/field_copy.h"
#include "model/tables.h"

namespace dataentry {

using namespace model;

void AsegurarAsigProfIndet() {
  if (!LineasAsig || !AsigProfs || !Grupos) return;
  using Clave = std::tuple<int, std::string, std::string>;  // subject index, level, course
  std::set<Clave> existentes;
  for (int r = 0; r < std::min(NumAsigProf, MaxAsigProf); ++r) {
    const TAsigProf& f = AsigProfs[r];
    if (f.Id != SinValor) existentes.insert({f.IndNombreAsig, Texto(f.NIVEL, 6), Texto(f.CURSO, 4)});
  }
  // libre only moves forward, because a filled row stays in use, so the search for free rows is
  // one pass in all.
  int libre = 0;  // rows below it are all in use
  const int nl = std::min(NumLineasAsig, MaxLineasAsig);
  for (int i = 0; i < nl; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == SinValor || l.PROF[0] != '*' || l.IndGrupo == SinValor) continue;
    if (l.IndGrupo < 0 || l.IndGrupo >= MaxGrupos) continue;
    const TRecurso& g = Grupos[l.IndGrupo];
    const std::string nivel = Texto(NivelGrupo(g), 5), curso = Texto(CursoGrupo(g), 3);
    if (existentes.count({l.IndNombreAsig, nivel, curso})) continue;
    while (libre < MaxAsigProf && AsigProfs[libre].Id != SinValor) ++libre;
    if (libre >= MaxAsigProf) break;
    TAsigProf& f = AsigProfs[libre];
    f.IndNombreAsig = l.IndNombreAsig;
    CopiarTexto(f.ASIG, sizeof f.ASIG, Texto(l.ASIG, LongAbrev));
    CopiarTexto(f.NIVEL, sizeof f.NIVEL, nivel);
    CopiarTexto(f.CURSO, sizeof f.CURSO, curso);
    f.Id = libre;
    ++NumAsigProf;
    existentes.insert({l.IndNombreAsig, nivel, curso});
  }
  // A filled free row can lie inside the range already counted, where ++NumAsigProf overshoots, so
  // the count is taken again from the top down.
  NumAsigProf = 0;
  for (int r = MaxAsigProf - 1; r >= 0; --r)
    if (AsigProfs[r].Id != SinValor) {
      NumAsigProf = r + 1;
      break;
    }
}

}  // namespace dataentry
