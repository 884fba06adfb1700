#pragma once
// The error list that validation and the data check write to: the flags
// that tell whether they found something and the one writer of its rows.
// The rows themselves live in the data module's error table (errores.dbf,
// database/core/error_table.h), which fills FilasErrores when a data module
// is created; without it (headless runs) only the flags are set. The names
// keep the data module's namespace, where every caller knows them.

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

// Empties the error table, leaves it open with one blank unposted row (the
// error grid shows one empty line) and clears HayErrores.
void VaciarErrores();

// Takes away the rows that point at row linea of table tabla (a line whose
// errors are checked again); HayErrores and HayErroresAsig then tell what
// the rows that remain hold.
void QuitarErrores(const std::string& tabla, int linea);

// The rows of the error table, written by the data module's table. Null
// entries write nothing.
struct TFilasErrores {
  void (*Anadir)(const std::string& texto, const std::string& tabla, int linea, int item) = nullptr;
  void (*Vaciar)() = nullptr;
  void (*Quitar)(const std::string& tabla, int linea) = nullptr;
};
extern TFilasErrores FilasErrores;

}  // namespace database
