#pragma once
// Re-creation of the working tables in the start folder. The timetable
// document is their only persistent store: every time the document in
// memory is replaced, every working table is thrown away and created again,
// empty, with the layout of working_schemas.h, and the data-entry frame
// refills them from memory.
//
// A table is never left half-written: each new table is written whole to
// a temporary file of its own and renamed over the old one, so a failed
// creation (disk full, no permission) keeps the previous file, and two
// runs of the program that re-create the tables of one start folder at
// once (two starts, or a start and an opening) never meet in a file that
// both write: each puts whole tables in place. Since the document holds
// all they hold, the working tables and their Temp twins are written as
// Scratch files (platform/core/files.h): not flushed to the disk, so that
// re-creating them costs the work and not the disk's wait. Failures are
// platform::DbfError exceptions naming the table: a file that could not be
// written (a table or a copy of one) a DbfWriteError, a source that could
// not be read for a copy a DbfReadError, so that the message can say why
// in the program's language. The tables of earlier steps stay re-created
// and later ones keep their previous files.

#include <functional>
#include <string>
#include <vector>

#include "database/core/working_schemas.h"
#include "platform/core/files.h"

namespace database {

// One step of the re-creation, in order.
struct TPasoCreacion {
  const char* base;    // base name of the files deleted first ("nomasg")
  const char* nombre;  // table name given at creation ("NomAsg.dbf")
  // Temp twin of the table created just before (asigtemp, proftemp, ...).
  bool copiaTemp = false;
  TEsquemaTabla (*esquema)() = nullptr;  // null for a Temp twin
};
// The 29 table steps of CrearTablasTrabajo, in the order of creation.
const std::vector<TPasoCreacion>& PasosCreacion();

// A seam for tests of two runs at once: called inside the re-creation of a
// working table with its name as the step gives it ("Asig", "AsigTemp"),
// once its new file is written (or kept) and before the step ends. Empty
// in the program.
extern std::function<void(const std::string& nombre)> TablaEnCreacion;

// Closes every table of the data module (when there is one), re-creates
// every working table empty, makes the Temp twins through the exchange
// folder and prepares the Import folder. Tables it does not name
// (confgen.DBF, NivCur.DBF, the template and department tables) are left
// alone.
void CrearTablasTrabajo();

// Deletes and re-creates the subject-line table asig alone. The caller
// closes the data module's tables on that file first and reopens them after.
void CrearTablaAsig();

// Re-creates one table in folder under the given name with the schema,
// written as durably as asked; a table whose file already holds what the
// re-creation would write (platform::DbfDatabase::keepEmptyTable) is left
// unwritten.
void RecrearTabla(const std::string& carpeta, const std::string& nombre, const TEsquemaTabla& esquema,
                  platform::Durability durabilidad = platform::Durability::Durable);

// Makes the Temp twin of base (asig, prof, grup, aula): a copy of
// <base>.dbf with its tags, as <base>temp.dbf in the start folder and as
// nombreTemp in the exchange folder, which must exist.
void HacerCopiaTemp(const std::string& base, const std::string& nombreTabla,
                    const std::string& nombreTemp);

// The Import folder: seeded with copies of nomasg, prof, grup, aula and asig
// where they are missing; its table Asig is re-created in the older exchange
// layout unless it has the field TIPOCON.
void PrepararCarpetaImport();

// Makes the file destino an exact copy of origen (the destination first).
// When origen is a table open in the program, its rows held in memory are
// written to it first (a failed write fails the copy). The copy is written whole to a temporary file and renamed over destino, so
// a failed copy leaves destino as it was. Returns 1 on success, 0 when
// origen cannot be read, is larger than any table
// (platform::maxTableFileBytes: never read), or destino cannot be written.
// The copy is flushed to the disk unless it is asked as a Scratch file.
int CopiarArchivo(const char* destino, const char* origen,
                  platform::Durability durabilidad = platform::Durability::Durable);

}  // namespace database
