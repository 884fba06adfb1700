#pragma once
// The department lines' working table AsigDepart.DBF and the in-memory
// AsigDeparts: the copy in both directions, the filter of one department,
// the hour totals and the mark of the lines shown.

#include <string>

#include "platform/core/dbf_cursor.h"

namespace interchange {

// Rewrites AsigDepart.DBF from AsigDeparts (numbered 1..n in record order;
// an empty teacher slot writes "0" groups), with the change handlers held.
void LlenarTablaAsigDepart();

// Stores the current row of t into record id (below 1000; a new row nothing
// was typed into, subject ".", is not stored). A teacher text that names no
// teacher stays as text and the slot counts as empty.
void GuardarAsigDepart(platform::DbfCursor& t, int id);

// Rebuilds AsigDeparts from every row of AsigDepart.DBF, the department
// filter lifted while it reads and put back afterwards.
void GuardarAsigDeparts();

// The rows of department dep (its name compared as a value: a quote in it is
// an ordinary character).
platform::DbfFilter FiltroDepartamento(const std::string& dep);

// Recomputes THORAS = NGRUPOS x hours of every row shown and returns their sum.
double CalcularTotalesDepart(platform::DbfCursor& t);

// The teachers of the teacher table whose DEPART is exactly dep.
int ContarProfesoresDepart(const std::string& dep);

// Sets MARCA of every row shown and stores each row into memory.
void MarcarLineasDepart(platform::DbfCursor& t, bool marca);

}  // namespace interchange
