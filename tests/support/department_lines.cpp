/*
 * Writes department lines straight into AsigDeparts, numbering the records in order from
 * NumAsigDepart, and records each line's grid row in interchange::FilaAsigDepart.
 */
#include "support/department_lines.h"

#include <cstring>

#include "interchange/core/department_lines.h"
#include "model/lookups.h"
#include "model/tables.h"

namespace testsupport {

using namespace model;

void ClearDepartmentLines() {
  for (int i = 0; i < MaxAsigDepart; ++i) AsigDeparts[i].Id = SinValor;
  NumAsigDepart = 0;
}

int AddDepartmentLine(const DepartLineSpec& l) {
  // Takes the next record without checking it against MaxAsigDepart, so callers must stay below
  // it.
  const int i = NumAsigDepart++;
  TAsigDepart& d = AsigDeparts[i];
  // Zeroing first leaves every field that is not copied at zero.
  std::memset(&d, 0, sizeof d);
  d.Id = i;
  d.MARCA = l.marca;
  std::strcpy(d.DEPART, l.depart);
  std::strcpy(d.ASIG, l.asig);
  d.IndNombreAsig = BuscarNombreAsig(l.asig, -1);
  std::strcpy(d.NIVEL, l.nivel);
  std::strcpy(d.CURSO, l.curso);
  std::strcpy(d.NHORAS, l.nhoras);
  std::strcpy(d.SESI, l.sesi);
  d.TIPO = l.tipo;
  d.NGRUPOS = l.ngrupos;
  std::strcpy(d.GRUPOS, l.grupos);
  d.PROFINDET = l.profindet;
  // Every teacher slot starts as SinValor, so slots past the given teachers, or past
  // MaxProfesAsig, read as none.
  for (int& p : d.IndPR) p = SinValor;
  for (size_t k = 0; k < l.profesores.size() && k < MaxProfesAsig; ++k) {
    const DepartTeacher& t = l.profesores[k];
    NumTablaBusqueda = &NumProfesores;
    // "*" stores Variable instead of a record, and any other abbreviation stores what the search
    // returns.
    d.IndPR[k] = std::strcmp(t.prof, "*") == 0 ? Variable : BuscarPorAbrev(Profesores, t.prof, -1);
    std::strcpy(d.PR[k], t.prof);
    d.NGR[k] = t.grupos;
    std::strcpy(d.GR[k], t.letras);
  }
  // A fila of 0 gives the record number plus one, so record 2 goes to row 3.
  interchange::FilaAsigDepart[i] = l.fila ? l.fila : i + 1;
  return i;
}

}  // namespace testsupport
