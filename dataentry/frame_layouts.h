#pragma once
// The column layouts of the data-entry frame's grids: field, width in
// characters and title as the language file gives it.

#include <vector>

#include "platform/db_grid.h"

namespace dataentry {

std::vector<platform::DbGridColumn> ColumnasNomAsg();
// The session-line grid of "Asignaturas" (estructura false) and the four
// line grids under teachers, groups, rooms and connections (true).
std::vector<platform::DbGridColumn> ColumnasLineas(bool estructura);
std::vector<platform::DbGridColumn> ColumnasAsigProf();
std::vector<platform::DbGridColumn> ColumnasAsigDepart();
std::vector<platform::DbGridColumn> ColumnasProfesDepart();
std::vector<platform::DbGridColumn> ColumnasErrores();

}  // namespace dataentry
