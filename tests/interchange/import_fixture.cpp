/*
 * Test fixture for the import tests: each test starts from an empty model, in a fresh start folder
 * that holds empty working tables and an exchange folder. SetUp builds these and TearDown takes
 * them down again. Table writes a source table and Read reads a table back, and both work on any
 * DbfDatabase.
 */
#include "import_fixture.h"

#include <filesystem>

#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/folders.h"
#include "support/small_schools.h"

namespace testsupport {

void ImportTest::SetUp() {
  ResetModel();
  // The start folder is made first, and the exchange folder and both databases come after it.
  inicio = std::make_unique<TempStartFolder>();
  std::filesystem::create_directories(platform::vtempFolder());
  vtemp = std::make_unique<platform::DbfDatabase>(platform::vtempFolder());
  trabajo = std::make_unique<platform::DbfDatabase>(inicio->path());
  const std::string& carpeta = inicio->path();
  // Each working table is recreated empty from its schema, so every test begins with tables that
  // have no rows.
  database::RecrearTabla(carpeta, "NomAsg.dbf", database::EsquemaNomAsg());
  database::RecrearTabla(carpeta, "grup.DBF", database::EsquemaGrup());
  database::RecrearTabla(carpeta, "prof.dbf", database::EsquemaProf());
  database::RecrearTabla(carpeta, "aula.DBF", database::EsquemaAula());
  database::RecrearTabla(carpeta, "asig.dbf", database::EsquemaAsig());
}

void ImportTest::TearDown() {
  // Both databases are released before the start folder that the working one points into, and the
  // model is cleared last.
  vtemp.reset();
  trabajo.reset();
  inicio.reset();
  ResetModel();
}

void ImportTest::Table(platform::DbfDatabase& db, const std::string& nombre,
                       const std::vector<platform::DbfField>& campos,
                       const std::vector<std::vector<std::string>>& filas) {
  db.createTable(nombre, campos);
  platform::DbfCursor c(db, nombre);
  c.open();
  for (const auto& fila : filas) {
    c.append();
    // Texts are set by position, so a row's i-th text goes to the i-th field; a row with fewer
    // texts leaves the remaining fields unset.
    for (size_t i = 0; i < fila.size(); ++i) c.setText(static_cast<int>(i), fila[i]);
    c.post();
  }
  c.close();
}

std::vector<std::vector<std::string>> ImportTest::Read(platform::DbfDatabase& db, const std::string& nombre,
                                                       const std::vector<std::string>& campos) {
  std::vector<std::vector<std::string>> filas;
  platform::DbfCursor c(db, nombre);
  c.open();
  // Rows come back in cursor order from first to eof, each holding the texts of the named fields
  // in the order given.
  for (c.first(); !c.eof(); c.next()) {
    std::vector<std::string> fila;
    for (const std::string& campo : campos) fila.push_back(c.text(campo));
    filas.push_back(fila);
  }
  c.close();
  return filas;
}

}  // namespace testsupport
