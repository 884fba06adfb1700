#pragma once
// The deposit table deposito.dbf: the rows last cut, copied or suppressed
// in the data-entry frame, with the fields of the table they came from.
// Paste and "Recuperar línea" copy them back field by field, by position.
// The file stays in the start folder between runs; it is re-created
// whenever a command needs another structure.

#include <string>

#include "platform/core/dbf_cursor.h"

namespace dataentry {

inline constexpr const char* NombreDeposito = "Deposito.dbf";

// True when the deposit's fields differ from tabla's: another count, or at
// some position another kind, width or number of decimals. A deposit that
// does not exist yet on disk, or whose header cannot be read, differs from
// everything.
bool EstructuraDistinta(const platform::DbfCursor& deposito, const platform::DbfCursor& tabla);

// Leaves deposito (a cursor over NombreDeposito in tabla's database) open
// and empty with tabla's fields: the file is created anew when it is
// missing or its fields differ, else emptied. Throws platform::DbfError when
// the file cannot be written.
void PrepararDeposito(platform::DbfCursor& deposito, const platform::DbfCursor& tabla);

// destino's field i takes origen's field i, for every field of origen that
// destino has. Both must be in a state that allows it (destino editing).
void CopiarFilaPorPosicion(const platform::DbfCursor& origen, platform::DbfCursor& destino);

}  // namespace dataentry
