#pragma once
// Writing and reading the exchange tables as dBase files in the exchange
// folder (VTEMP).
#include <optional>
#include <string>

#include "interchange/exchange_tables.h"

namespace interchange {

// Re-creates every table of the set in carpeta with its rows. The tables are
// first written into a fresh folder inside carpeta and moved into place only
// when all of them are complete, so a failed write leaves the old tables as
// they were. An existing file of a table is replaced whatever the case of
// its name, and the table's stale .MDX is removed. Returns false with a
// reason (code page 1252) on failure.
bool EscribirTablasIntercambio(const TablasIntercambio& tablas, const std::string& carpeta,
                               std::string* error = nullptr);

// Reads a table of carpeta whose file name matches nombre without regard to
// case. The rows carry the fields the file has, found by name, so optional
// fields and either variant's field order are read alike. Nothing when the
// file does not exist; throws platform::DbfError when it cannot be read.
std::optional<TablaIntercambio> LeerTablaIntercambio(const std::string& carpeta,
                                                     const std::string& nombre);

}  // namespace interchange
