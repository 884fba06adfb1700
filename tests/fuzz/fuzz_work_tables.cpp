// libFuzzer target for the tables of the start and exchange folders that
// the program reads besides the documents: the input is put in place as
//  - Deposito.dbf, the rows last cut or copied in the data-entry frame: its
//    structure compared with a working table's and, when alike, every row
//    copied back into that table by position, as "Recuperar línea" does;
//  - confgen.DBF, the weight sets of the generation dialog: every row's
//    weights read, a set sought and one added, as the dialog does;
//  - MATIB.DBF, the subject catalogue of the exchange folder: opened by
//    the data-entry frame's tag, filtered by level and course and walked,
//    as the catalogue list does.
// Each one must be read or refused with the table layer's error, never
// read outside its bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_folder.h"
#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "dataentry/core/deposit.h"
#include "generation/core/weight_sets.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"

namespace {

using fuzzsupport::Protegido;

const std::string& Carpeta() {
  static const std::string c = [] {
    const std::string r = fuzzsupport::NuevaCarpeta("work-tables");
    database::RecrearTabla(r, "asig.dbf", database::EsquemaAsig());
    return r;
  }();
  return c;
}

void Poner(const std::string& nombre, const std::string& bytes) { fuzzsupport::Poner(Carpeta() + "/" + nombre, bytes); }

void Deposito(platform::DbfDatabase& db) {
  platform::DbfCursor deposito(db, dataentry::NombreDeposito);
  platform::DbfCursor asig(db, "asig.dbf");
  asig.open();
  if (dataentry::EstructuraDistinta(deposito, asig)) return;
  deposito.open();
  int filas = 0;
  for (deposito.first(); !deposito.eof() && filas < 64; deposito.next(), ++filas) {
    asig.append();
    Protegido([&] { dataentry::CopiarFilaPorPosicion(deposito, asig); });
    asig.cancel();
  }
}

void ConfGen(platform::DbfDatabase& db) {
  platform::DbfCursor t(db, "confgen.DBF");
  t.open();
  int filas = 0;
  for (t.first(); !t.eof() && filas < 64; t.next(), ++filas) (void)generation::PesosDeFila(t);
  const generation::TPesos pesos{50, 60, 70, 80, 90};
  (void)generation::IrAFilaConPesos(t, pesos);
  generation::BuscarOAnadirConjunto(t, pesos, "Conjunto");
}

void Catalogo(platform::DbfDatabase& db) {
  platform::DbfCursor t(db, "MatIB.dbf");
  t.open();
  t.setIndexName("ABREV");
  t.setFilter(platform::DbfFilter::equals("NIVEL", "ESO") && platform::DbfFilter::equals("CURSO", "1"));
  t.setFiltered(true);
  int filas = 0;
  for (t.first(); !t.eof() && filas < 64; t.next(), ++filas)
    for (int f = 0; f < t.fieldCount(); ++f) (void)t.text(f);
  t.setFiltered(false);
  (void)t.isEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Poner(dataentry::NombreDeposito, bytes);
  Poner("confgen.DBF", bytes);
  Poner("MATIB.DBF", bytes);
  platform::DbfDatabase db(Carpeta());
  Protegido([&] { Deposito(db); });
  Protegido([&] { ConfGen(db); });
  Protegido([&] { Catalogo(db); });
  return 0;
}
