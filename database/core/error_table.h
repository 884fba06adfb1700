#pragma once
// The error table errores.dbf (TablaErrores of the data module): the one
// writer of error rows and the flags that tell whether validation found
// something.

#include <string>

namespace database {

// 1 when a row with a row position (LINEA 0 or more) was written since the
// table was last emptied; the frame validators also set it for their own
// rows. Generation refuses to start while it is set.
extern int HayErrores;
// 1 when a problem row of the subject-line table ("ASIG", any text but the
// translated heading "EN ASIGNATURAS") was written; the subject-line
// validator clears it when it starts.
extern int HayErroresAsig;

// Appends one row to the error table and posts it: TEXTO the message (code
// page 1252, cut to 100 characters by the field), TABLA the code of the table
// the row points into, LINEA the 0-based row there or -1 for a heading, ITEM
// the column index or -1. Opens the error table when it is closed. Without a
// data module (headless runs) only the flags are set.
void AnadirError(const std::string& texto, const std::string& tabla, int linea, int item);

// The column code (ITEM) of a field of a table the error list points into
// ("NOMASG", "ASIG", "ASIGPROF", "DEPART"): the field's position in the
// table's field list counted from N at 0, leaving out the numbering fields
// N2 and ID that no grid shows, minus one. The jump from the error list
// selects the field at that code plus one. -1 for a field the table lacks.
int CodigoCampo(const std::string& tabla, const std::string& campo);

// Empties the error table, leaves it open with one blank unposted row (the
// error grid shows one empty line) and clears HayErrores.
void VaciarErrores();

}  // namespace database
