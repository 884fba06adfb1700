/*
 * Drives the data module's TablaAsig cursor as the data-entry frame would: construction makes
 * VTEMP, the module and the working tables, then fills the lines table from memory. Row scans for
 * a line's ID and leaves the cursor on it, which Type, Fields and Delete rely on. Each typed field
 * goes through GuardarLineaAsig.
 */
#include "support/typed_lines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/core/line_tables.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/folders.h"

namespace testsupport {

// dir_ is declared before data_, so the temporary start folder is already set when this body runs.
TypedLines::TypedLines() {
  std::filesystem::create_directories(platform::vtempFolder());
  data_ = std::make_unique<database::TDataMod>();
  database::CrearTablasTrabajo();
  dataentry::LlenarTablaAsig();
}

// The module is destroyed before dir_'s destructor removes the folder that holds its tables.
TypedLines::~TypedLines() { data_.reset(); }

void TypedLines::Refill() { dataentry::LlenarTablaAsig(); }

bool TypedLines::Row(int l) {
  platform::DbfCursor& t = data_->TablaAsig;
  for (t.first(); !t.eof(); t.next())
    if (t.asInt("ID") == l) return true;
  ADD_FAILURE() << "no row of line " << l;
  return false;
}

void TypedLines::Type(int l, const std::map<std::string, std::string>& campos) {
  if (Row(l)) Store(l, campos);
}

int TypedLines::Add(const std::map<std::string, std::string>& campos) {
  platform::DbfCursor& t = data_->TablaAsig;
  t.append();  // the new-record handler gives the row its free record
  // The ID is read after append, so it is the line the new-record handler gave the row.
  const int l = t.asInt("ID");
  Store(l, campos);
  return l;
}

void TypedLines::Store(int l, const std::map<std::string, std::string>& campos) {
  platform::DbfCursor& t = data_->TablaAsig;
  // Each field typed is stored at once, also while the row is new; the
  // store writes the line's normalised values back and posts the row.
  for (const auto& [campo, texto] : campos) {
    // Only a row in Browse needs edit; a newly appended row is already being inserted.
    if (t.state() == platform::DbfState::Browse) t.edit();
    t.setText(campo, texto);
    dataentry::GuardarLineaAsig(t, l);
  }
  // An empty map still posts a newly appended row here.
  if (t.state() != platform::DbfState::Browse) {
    EXPECT_TRUE(t.post());
  }
}

std::map<std::string, std::string> TypedLines::Fields(int l) {
  std::map<std::string, std::string> campos;
  if (!Row(l)) return campos;
  const platform::DbfCursor& t = data_->TablaAsig;
  for (const char* campo : {"ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "EDIFICIO",
                            "NALUM", "NHORAS", "SESI", "TIPO", "NCON", "NCONFLEX", "NIVELCON", "SESICON"})
    campos[campo] = t.text(campo);
  return campos;
}

void TypedLines::Delete(int l) {
  if (Row(l)) {
    EXPECT_TRUE(data_->TablaAsig.remove());
  }
}

}  // namespace testsupport
