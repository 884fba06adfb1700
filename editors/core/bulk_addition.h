#pragma once
// The rules of the bulk addition of teachers and rooms: the work table
// (proftemp.dbf, aulatemp.dbf) holds every existing teacher (room) and the
// rows the user adds, one by one or in numbered blocks; confirming writes
// it back into prof.dbf (aula.DBF): a row whose abbreviation is new becomes
// a new teacher (room) in a free record slot, a row whose abbreviation
// exists overwrites that row.

#include <string>
#include <vector>

#include "editors/core/record_slots.h"
#include "platform/core/dbf_cursor.h"

namespace editors {

// What tells the teacher dialog from the room dialog.
struct TVarianteAltas {
  const char* tabla;       // the working table written at confirmation
  const char* tablaTemp;   // its work table
  std::vector<std::string> camposTexto;    // fields copied as text
  std::vector<std::string> camposEnteros;  // fields copied as whole numbers
  int capacidad;                           // MaxProfesores, MaxAulas
  bool (*libre)(int slot);                 // the model record of the slot is free
};
const TVarianteAltas& VarianteProfesores();
const TVarianteAltas& VarianteAulas();

// Empties the work table and copies every row of the working table into it
// (appended in abbreviation order, at most the capacity), field by field.
void CopiarATemporal(platform::DbfCursor& origen, platform::DbfCursor& temp, const TVarianteAltas& v);

// The abbreviation of block number h: the prefix and h with at least two
// digits (Pr01 ... Pr99, Pr100).
std::string AbrevNumerada(const std::string& prefijo, int h);

// The availability grid of a new work row: every cell free.
void RejillaLibre(platform::DbfCursor& fila);

// Appends cuantos numbered rows to the work table: each takes the lowest
// number whose abbreviation neither the working table (read through db)
// nor the work table holds, the name prefijoNombre + " " + number, a free
// availability grid, and what temp's new-record handler writes (the block's
// department, building, limits). Returns the rows appended: fewer when the
// numbers run out within the abbreviation's width.
int AnadirBloque(platform::DbfDatabase& db, platform::DbfCursor& temp, const TVarianteAltas& v, int cuantos,
                 const std::string& prefijoAbrev, const std::string& prefijoNombre);

// Writes the work table into the working table (read and written through
// a cursor of its own on db, in abbreviation order). Rows whose
// abbreviation exists overwrite that row; new ones are appended in the
// lowest free slot not handed out yet, with N = 10 x (rows + 1), while the
// table has room; the rest are not added and listed.
struct TResultadoAltas {
  int anadidas = 0;
  int cambiadas = 0;
  std::vector<std::string> noAnadidas;  // abbreviations of the rows not added
};
TResultadoAltas ConfirmarAltas(platform::DbfDatabase& db, platform::DbfCursor& temp, const TVarianteAltas& v);

}  // namespace editors
