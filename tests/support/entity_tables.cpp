/*
 * Writes the teacher, group and room working tables from the model arrays through a cursor on the
 * data module's database, one call of the local filler per table; the two lookups then read such a
 * cursor back. The filler empties the table and appends one row for each record whose Id is not
 * SinValor. When asked, it adds a row with ABREV "*" to the teacher and room tables.
 * database::ModuloDatos must exist before FillEntityTables runs.
 */
#include "support/entity_tables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "database/core/data_module_core.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"

namespace testsupport {
namespace {

// Takes at most ancho bytes of a fixed-width area and stops at the first NUL, so a field that
// fills its whole width still gives a bounded string.
std::string Campo(const char* area, size_t ancho) { return std::string(area, strnlen(area, ancho)); }

void Llenar(const char* archivo, const model::TRecurso* tabla, int cuenta, int clase, bool asterisco) {
  platform::DbfCursor t(database::ModuloDatos->Database, archivo);
  t.open();
  // Deletes from the front until nothing is left, so no row from an earlier fill survives.
  while (!t.isEmpty()) {
    t.first();
    t.remove();
  }
  // N counts only the rows written (1, 2, ...), while ID keeps the model index i, so a skipped
  // record leaves a gap in ID but not in N.
  int n = 0;
  for (int i = 0; i < cuenta; ++i) {
    const model::TRecurso& r = tabla[i];
    if (r.Id == model::SinValor) continue;
    t.append();
    t.setInt("N", ++n);
    t.setInt("ID", i);
    t.setText("ABREV", Campo(r.ABREV, model::LongAbrev));
    // A group's NOMBRE area is split at fixed offsets: turn at 0, level at 2, course at 8, letter
    // at 12 and tutor from 14.
    if (clase == 2) {
      t.setText("TURNO", Campo(r.NOMBRE, 1));
      t.setText("NIVEL", Campo(r.NOMBRE + 2, 5));
      t.setText("CURSO", Campo(r.NOMBRE + 8, 3));
      t.setText("GRUPO", Campo(r.NOMBRE + 12, 1));
      t.setText("DESCRIP", Campo(r.DESCRIP, model::LongNombre));
      t.setText("TUTOR", Campo(r.NOMBRE + 14, model::LongTutorGrupo));
    } else {
      t.setText("NOMBRE", Campo(r.NOMBRE, model::LongNombre));
      if (clase == 1) t.setText("DEPART", Campo(r.DEPART, model::LongNombre));
    }
    t.post();
  }
  // The group table never gets the "*" row.
  if (asterisco && clase != 2) {
    t.append();
    t.setInt("N", 0);
    t.setInt("ID", model::Variable);
    t.setText("ABREV", "*");
    t.post();
  }
  t.close();
}

}  // namespace

void FillEntityTables(bool filasAsterisco) {
  Llenar("prof.dbf", model::Profesores, model::NumProfesores, 1, filasAsterisco);
  Llenar("grup.DBF", model::Grupos, model::NumGrupos, 2, filasAsterisco);
  Llenar("aula.DBF", model::Aulas, model::NumAulas, 3, filasAsterisco);
}


bool IrAFila(platform::DbfCursor& t, const char* campo, const std::string& valor) {
  for (t.first(); !t.eof(); t.next())
    if (t.text(campo) == valor) return true;
  return false;
}

std::vector<int> Ids(platform::DbfCursor& t) {
  std::vector<int> v;
  const int f = t.fieldIndex("ID");
  for (uint32_t r : t.visibleRows()) v.push_back(std::atoi(t.textAt(r, f).c_str()));
  return v;
}

}  // namespace testsupport
