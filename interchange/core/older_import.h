#pragma once
// Import of the program's own older exchange tables (the folder Import of
// the start folder, 2001 and before): subject lines, subject names, groups,
// teachers and rooms copied into the working tables with their defaults.
//
// The five tables are read and checked first; a refused source throws
// TImportacionRechazada and nothing has been written.
#include <vector>

#include "interchange/core/import_rows.h"

namespace platform {
class DbfDatabase;
}

namespace interchange {

// The planned rows of whichever of ASIG, NOMASG, GRUP, PROF and AULA exist
// in origen, in that order.
std::vector<TTablaTrabajo> PlanImportacionAntigua(platform::DbfDatabase& origen);

// The copy of TMainForm::ImportarDatosGestionAntiguo (after its general
// parameters dialog): checks every source table, then writes the working
// tables of destino, with the status text and the hourglass meanwhile.
void ImportarTablasAntiguas(platform::DbfDatabase& origen, platform::DbfDatabase& destino);

}  // namespace interchange
