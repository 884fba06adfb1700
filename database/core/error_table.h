#pragma once
// The error table errores.dbf (TablaErrores of the data module): where the
// error list (model/error_list.h: the flags and AnadirError, VaciarErrores)
// writes its rows, and the column codes the rows point at.

#include <string>

#include "model/error_list.h"

namespace database {

// The column code (ITEM) of a field of a table the error list points into
// ("NOMASG", "ASIG", "ASIGPROF", "DEPART"): the field's position in the
// table's field list counted from N at 0, leaving out the numbering fields
// N2 and ID that no grid shows, minus one. The jump from the error list
// selects the field at that code plus one. -1 for a field the table lacks.
int CodigoCampo(const std::string& tabla, const std::string& campo);

// Makes the error list write its rows into the data module's error table
// TablaErrores while a data module exists. The data module calls it when it
// is created.
void InstalarFilasErrores();

}  // namespace database
