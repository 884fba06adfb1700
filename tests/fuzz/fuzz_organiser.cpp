// libFuzzer target for the import from the group organiser: the input is
// put into an exchange folder as each of its tables in turn (TIPGRUP,
// GRUPOST, ASIGCURT, CONEX), the other three being small valid tables, and
// ImportarOrganizadorGrupos reads them, numbers CONEX and writes the
// working tables. A refused source must be refused with a message, never
// read outside its bytes or written outside the model.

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

namespace {

using fuzzsupport::Poner;

struct Carpetas {
  std::string vtemp, trabajo;
};

const Carpetas& carpetas() {
  static const Carpetas c = [] {
    const std::string raiz = fuzzsupport::NuevaCarpeta("organiser");
    Carpetas r{raiz + "/VTEMP", raiz + "/trabajo"};
    std::filesystem::create_directories(r.vtemp);
    std::filesystem::create_directories(r.trabajo);
    database::RecrearTabla(r.trabajo, "NomAsg.dbf", database::EsquemaNomAsg());
    database::RecrearTabla(r.trabajo, "grup.DBF", database::EsquemaGrup());
    database::RecrearTabla(r.trabajo, "prof.dbf", database::EsquemaProf());
    database::RecrearTabla(r.trabajo, "aula.DBF", database::EsquemaAula());
    database::RecrearTabla(r.trabajo, "asig.dbf", database::EsquemaAsig());
    return r;
  }();
  return c;
}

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
  Tabla(db, "TIPGRUP.DBF", tipos,
        {{"MESO1A", "T1", "MAT", "A", "", "REL", "B", "1", "REL", "B", "2"},
         {"MESO1B", "T2", "MAT", "", "", "LEN", "A", ""}});
  Tabla(db, "GRUPOST.DBF",
        {platform::charField("ABREV", 10), platform::charField("TURNO", 1), platform::charField("NIVEL", 5),
         platform::charField("CURSO", 3), platform::charField("GRUPO", 2)},
        {{"1A", "M", "ESO", "1", "A"}, {"1B", "M", "ESO", "1", "B"}});
  Tabla(db, "ASIGCURT.DBF",
        {platform::charField("NIVEL", 5), platform::charField("CURSO", 3), platform::charField("ASIG", 10),
         platform::floatField("HORAS", 10, 2)},
        {{"ESO", "1", "MAT", "4"}, {"ESO", "1", "REL", "1.5"}, {"ESO", "1", "LEN", "7"}});
  Tabla(db, "CONEX.DBF", {platform::charField("TNCCON", 10), platform::charField("NCON", 4)},
        {{"T1A", ""}, {"T1B", ""}, {"T2A", ""}, {"@", ""}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Carpetas& c = carpetas();
  for (const char* tabla : {"TIPGRUP.DBF", "GRUPOST.DBF", "ASIGCURT.DBF", "CONEX.DBF"}) {
    {
      platform::DbfDatabase vtemp(c.vtemp);
      TablasValidas(vtemp);
    }
    Poner(c.vtemp + "/" + tabla, bytes);
    platform::DbfDatabase vtemp(c.vtemp), trabajo(c.trabajo);
    try {
      interchange::ImportarOrganizadorGrupos(vtemp, trabajo, 1 + static_cast<int>(size % 7));
    } catch (const interchange::TImportacionRechazada&) {
    } catch (const platform::DbfError&) {
    }
  }
  return 0;
}
