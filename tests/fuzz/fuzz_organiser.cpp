// libFuzzer target for the import from the group organiser: the input is
// put into an exchange folder as one of its tables (TIPGRUP, GRUPOST,
// ASIGCURT, CONEX; the input's length picks which, so that mutations try
// each), the other three being small valid tables, and
// ImportarOrganizadorGrupos reads them, numbers CONEX and writes the
// working tables. A refused source must be refused with a message, never
// read outside its bytes or written outside the model.
//
// One table per input and a cheap set-up keep the target at hundreds of
// inputs a second: the valid tables are made once and put back as bytes,
// under the spelling the import opens them by, so that no lookup has to
// search the folder for another spelling.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "database/core/working_schemas.h"
#include "database/core/working_tables.h"
#include "interchange/core/import_rows.h"
#include "interchange/core/organiser_import.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "platform/core/files.h"

namespace {

using fuzzsupport::Poner;

using Filas = std::vector<std::vector<std::string>>;

void Tabla(platform::DbfDatabase& db, const std::string& nombre, std::vector<platform::DbfField> campos,
           const Filas& filas) {
  db.createTable(nombre, std::move(campos));
  platform::DbfCursor c(db, nombre);
  c.open();
  for (const auto& fila : filas) {
    c.append();
    for (size_t i = 0; i < fila.size(); ++i) c.setText(static_cast<int>(i), fila[i]);
    c.post();
  }
  c.close();
}

// The organiser's four tables for two groups, subjects with connections
// and divisions.
void TablasValidas(platform::DbfDatabase& db) {
  std::vector<platform::DbfField> tipos{platform::charField("TNCG", 12), platform::charField("TNC", 8)};
  for (int k = 1; k <= 20; ++k) {
    tipos.push_back(platform::charField("ASIG" + std::to_string(k), 10));
    tipos.push_back(platform::charField("CON" + std::to_string(k), 2));
    tipos.push_back(platform::charField("DIV" + std::to_string(k), 2));
  }
  Tabla(db, "TIPGRUP.dbf", tipos,
        {{"MESO1A", "T1", "MAT", "A", "", "REL", "B", "1", "REL", "B", "2"},
         {"MESO1B", "T2", "MAT", "", "", "LEN", "A", ""}});
  Tabla(db, "GRUPOST.dbf",
        {platform::charField("ABREV", 10), platform::charField("TURNO", 1), platform::charField("NIVEL", 5),
         platform::charField("CURSO", 3), platform::charField("GRUPO", 2)},
        {{"1A", "M", "ESO", "1", "A"}, {"1B", "M", "ESO", "1", "B"}});
  Tabla(db, "ASIGCURT.dbf",
        {platform::charField("NIVEL", 5), platform::charField("CURSO", 3), platform::charField("ASIG", 10),
         platform::floatField("HORAS", 10, 2)},
        {{"ESO", "1", "MAT", "4"}, {"ESO", "1", "REL", "1.5"}, {"ESO", "1", "LEN", "7"}});
  Tabla(db, "CONEX.dbf", {platform::charField("TNCCON", 10), platform::charField("NCON", 4)},
        {{"T1A", ""}, {"T1B", ""}, {"T2A", ""}, {"@", ""}});
}

const char* const Tablas[] = {"TIPGRUP.dbf", "GRUPOST.dbf", "ASIGCURT.dbf", "CONEX.dbf"};

struct Carpetas {
  std::string vtemp, trabajo;
  // The valid tables' bytes, made once: each input puts them back with
  // plain writes (the import numbers CONEX in place), which costs far less
  // than making the tables again.
  std::vector<std::string> validas;
};

const Carpetas& carpetas() {
  static const Carpetas c = [] {
    const std::string raiz = fuzzsupport::NuevaCarpeta("organiser");
    Carpetas r{raiz + "/VTEMP", raiz + "/trabajo", {}};
    std::filesystem::create_directories(r.vtemp);
    std::filesystem::create_directories(r.trabajo);
    database::RecrearTabla(r.trabajo, "NomAsg.dbf", database::EsquemaNomAsg());
    database::RecrearTabla(r.trabajo, "grup.DBF", database::EsquemaGrup());
    database::RecrearTabla(r.trabajo, "prof.dbf", database::EsquemaProf());
    database::RecrearTabla(r.trabajo, "aula.DBF", database::EsquemaAula());
    database::RecrearTabla(r.trabajo, "asig.dbf", database::EsquemaAsig());
    {
      platform::DbfDatabase vtemp(r.vtemp);
      TablasValidas(vtemp);
    }
    for (const char* tabla : Tablas) r.validas.push_back(*platform::readWholeFile(r.vtemp + "/" + tabla));
    return r;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Carpetas& c = carpetas();
  const size_t elegida = size % std::size(Tablas);
  for (size_t k = 0; k < std::size(Tablas); ++k) Poner(c.vtemp + "/" + Tablas[k], k == elegida ? bytes : c.validas[k]);
  platform::DbfDatabase vtemp(c.vtemp), trabajo(c.trabajo);
  try {
    interchange::ImportarOrganizadorGrupos(vtemp, trabajo, 1 + static_cast<int>(size / std::size(Tablas) % 7));
  } catch (const interchange::TImportacionRechazada&) {
  } catch (const platform::DbfError&) {
  }
  return 0;
}
