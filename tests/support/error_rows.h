#pragma once
// The error table of a test: working tables in a temporary start folder, a
// data module with its tables closed (the validators then number records in
// index order), and the rows written, as another reader of errores.dbf sees
// them.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "database/core/data_module_core.h"
#include "support/temp_folder.h"

namespace testsupport {

struct ErrorRow {
  std::string texto, tabla;  // texto in code page 1252
  int linea, item;
  bool operator==(const ErrorRow&) const = default;
};
std::ostream& operator<<(std::ostream& o, const ErrorRow& f);

// The texts of the rows the program's error table shows now (the data
// module's), in UTF-8; none while it is closed.
std::vector<std::string> Errores();

class ScopedErrorTable {
 public:
  // Creates the working tables and the data module and empties the error table.
  ScopedErrorTable();
  ~ScopedErrorTable();
  ScopedErrorTable(const ScopedErrorTable&) = delete;
  ScopedErrorTable& operator=(const ScopedErrorTable&) = delete;

  // Every posted row, in order.
  std::vector<ErrorRow> Rows();
  // The rows of one table code, heading rows (LINEA -1) left out.
  std::vector<ErrorRow> ProblemRows(const std::string& tabla);

 private:
  TempStartFolder dir_;
  std::unique_ptr<database::TModuloDatos> modulo_;
};

// A UTF-8 text in code page 1252, to compare with a row's text.
std::string Cp1252(const char* utf8);

}  // namespace testsupport
