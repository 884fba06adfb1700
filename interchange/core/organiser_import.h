#pragma once
// Import from the group organiser: the subject lines generated from the
// organiser's tables in VTEMP (TIPGRUP: the subjects of each group,
// ASIGCURT: the weekly hours of a subject in a course, CONEX: the
// connections, numbered here), one line per group, subject and division,
// with the names, groups, teachers and rooms of the exchange tables.
//
// Everything is read and checked first; a refused source throws
// TImportacionRechazada and nothing has been written (not even CONEX).
#include <string>

namespace platform {
class DbfDatabase;
}

namespace interchange {

// Session pattern of a subject of horas weekly hours in a week of numDias
// days: one-hour sessions when the days suffice, else two-hour sessions and
// a final one-hour session for an odd count; at most 14 of each kind.
std::string PatronOrganizador(double horas, int numDias);

// The line generation of TMainForm::ImportarDatosGrupos (after its general
// parameters dialog): names and resources from the exchange tables of
// vtemp, CONEX numbered, and the lines into asig.dbf of destino when
// TIPGRUP exists. numDias decides the patterns.
void ImportarOrganizadorGrupos(platform::DbfDatabase& vtemp, platform::DbfDatabase& destino, int numDias);

}  // namespace interchange
