#pragma once
// The exchange with the department planner: four dBase tables in the
// departments folder (Depart.dbf, Profe, asigdepart, AsigDeProf) written
// for the department shown and read back into its lines and teachers, and
// the copies of that folder's files to and from a folder the user chooses.

#include <string>
#include <vector>

namespace interchange {

struct ResultadoExportDepart {
  int lineas = 0;      // rows of asigdepart (active lines shown)
  int profesores = 0;  // rows of Profe (teachers of the department)
};

// Re-creates the four tables in the departments folder (made when missing)
// for department dep: its time grid, the active lines TablaAsigDepart shows
// and the department's teachers in ABREV order, with one AsigDeProf row per
// teacher and active line. TablaProfList is left filtered to dep. Throws
// platform::DbfError when a table cannot be written.
ResultadoExportDepart EscribirTablasDepart(const std::string& dep);

// Whether two paths name the same folder once links, "." and "..", trailing
// separators and differences of case (for a spelling that names nothing as
// typed) are resolved.
bool MismaCarpeta(const std::string& a, const std::string& b);

// Copies the files of origen (neither hidden nor folders; with soloTablas
// only those ending in .dbf or .mdx) into destino under their lower-case
// names. Each copy is written to a temporary file and renamed over the file
// of that name; another spelling of the same name in destino is removed
// only after the copy is in place. Returns the names that could not be
// copied (the others are copied all the same).
std::vector<std::string> CopiarArchivosDepart(const std::string& origen, const std::string& destino,
                                              bool soloTablas);

// Whether folder holds the table AsigDeProf (its name in any case).
bool HayTablasDepart(const std::string& carpeta);

// Reads AsigDeProf and Profe of the departments folder for department dep:
// each teacher's number of groups goes into the first active line of dep
// with the same subject, level and course that names the teacher or has an
// empty slot (the next such line when all ten are taken by others), and the
// condition grids of dep's teachers into prof.dbf and memory. Returns how
// many lines and teachers were matched. Throws platform::DbfError, before
// anything changes, when a table or a field it reads is missing or cannot be
// read, and TImportacionRechazada (import_rows.h) when a teacher's number
// of groups is not a whole number from 0 to 99 (the line keeps two
// characters of it).
int LeerTablasDepart(const std::string& dep);

}  // namespace interchange
