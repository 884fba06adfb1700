/*
 * Gives a test its own error table. The constructor builds the working tables in a temporary start
 * folder and a fresh data module, then empties the errors and clears HayErroresAsig. Rows flushes
 * the module's table and reads errores.dbf back through a second database opened on that folder.
 * ProblemRows filters those rows, while Errores reads the global DataMod table instead.
 */
#include "support/error_rows.h"

#include <filesystem>

#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "database/core/working_tables.h"
#include "platform/core/codepage.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/folders.h"

namespace testsupport {

std::ostream& operator<<(std::ostream& o, const ErrorRow& f) {
  return o << "{" << platform::cp1252ToUtf8(f.texto) << " | " << f.tabla << " | " << f.linea << " | " << f.item
           << "}";
}

ScopedErrorTable::ScopedErrorTable() {
  std::filesystem::create_directories(platform::vtempFolder());
  database::CrearTablasTrabajo();
  modulo_ = std::make_unique<database::TModuloDatos>();
  database::VaciarErrores();
  database::HayErroresAsig = 0;
}

ScopedErrorTable::~ScopedErrorTable() { modulo_.reset(); }

std::vector<ErrorRow> ScopedErrorTable::Rows() {
  // The flush comes first so that rows posted through the module can be seen by the separate
  // cursor opened below.
  modulo_->TablaErrores.flush();
  platform::DbfDatabase db(dir_.path());
  platform::DbfCursor c(db, "errores.dbf");
  c.open();
  std::vector<ErrorRow> v;
  for (c.first(); !c.eof(); c.next()) {
    // A row with empty TEXTO and TABLA and LINEA 0 is skipped whatever its ITEM holds.
    if (c.text("TEXTO").empty() && c.text("TABLA").empty() && c.asInt("LINEA") == 0) continue;  // the blank row
    v.push_back({c.text("TEXTO"), c.text("TABLA"), c.asInt("LINEA"), c.asInt("ITEM")});
  }
  return v;
}

std::vector<ErrorRow> ScopedErrorTable::ProblemRows(const std::string& tabla) {
  std::vector<ErrorRow> v;
  for (const ErrorRow& f : Rows())
    if (f.tabla == tabla && f.linea >= 0) v.push_back(f);
  return v;
}

std::string Cp1252(const char* utf8) { return platform::utf8ToCp1252(utf8); }

std::vector<std::string> Errores() {
  std::vector<std::string> v;
  platform::DbfCursor& e = database::DataMod->TablaErrores;
  if (!e.isOpen()) return v;
  const int f = e.fieldIndex("TEXTO");
  // Only the rows the cursor currently shows are read, by field index, and each is converted from
  // code page 1252.
  for (uint32_t r : e.visibleRows()) v.push_back(platform::cp1252ToUtf8(e.textAt(r, f)));
  return v;
}

}  // namespace testsupport
