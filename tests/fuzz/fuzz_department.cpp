// libFuzzer target for the tables the department planner gives back: the
// input is put into the departments folder as AsigDeProf and then as Profe
// (the other one as the program wrote it for the department), and
// LeerTablasDepart reads them into the department lines, the teachers'
// working table and memory. A table it cannot read must be refused before
// anything changes, never read outside its bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "database/core/working_tables.h"
#include "fuzz_folder.h"
#include "interchange/core/department_exchange.h"
#include "interchange/core/department_lines.h"
#include "interchange/core/department_table.h"
#include "interchange/core/import_rows.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

namespace {

using fuzzsupport::Poner;

using namespace model;

struct Planificador {
  std::unique_ptr<database::TModuloDatos> modulo;
  std::string carpeta;
  std::string asigDeProf, profe;  // the tables as the program wrote them
};

// A department CIEN with two teachers and two active lines, its tables
// written for the planner.
// Kept for the whole run and never destroyed: the data module's tables are
// written when it closes, which must not happen after the table layer's
// buffers are gone at exit.
const Planificador* Preparar() {
  static const auto* p = new std::optional<Planificador>([]() -> std::optional<Planificador> {
    platform::setStartFolder(fuzzsupport::NuevaCarpeta("department"));
    if (CrearTablas() != 1) return std::nullopt;
    // The exchange folder exists when the program runs: the working tables
    // are made through it.
    std::filesystem::create_directories(platform::vtempFolder());
    database::CrearTablasTrabajo();
    Planificador r;
    r.modulo = std::make_unique<database::TModuloDatos>();
    VaciarDatos();
    NombresAsig[0].Id = 0;
    std::strcpy(NombresAsig[0].ABREV, "MAT");
    NumNombresAsig = 1;
    for (int i = 0; i < 2; ++i) {
      TRecurso& t = Profesores[i];
      t.Id = i;
      t.N = FilaProfesor[i] = i + 1;
      std::strcpy(t.ABREV, i == 0 ? "T1" : "T2");
      std::strcpy(t.DEPART, "CIEN");
      std::memset(t.Cuadro, '.', sizeof t.Cuadro);
    }
    NumProfesores = 2;
    for (int i = 0; i < 2; ++i) {
      TAsigDepart& d = AsigDeparts[i];
      std::memset(&d, 0, sizeof d);
      d.Id = i;
      d.MARCA = 1;
      std::strcpy(d.DEPART, "CIEN");
      std::strcpy(d.ASIG, "MAT");
      d.IndNombreAsig = 0;
      std::strcpy(d.NIVEL, "ESO");
      std::strcpy(d.CURSO, i == 0 ? "1" : "2");
      std::strcpy(d.NHORAS, "4");
      std::strcpy(d.SESI, "1111");
      d.TIPO = 'G';
      d.NGRUPOS = 2;
      std::strcpy(d.GRUPOS, "A,B");
      for (int& x : d.IndPR) x = SinValor;
      d.IndPR[0] = i;
      std::strcpy(d.PR[0], i == 0 ? "T1" : "T2");
      d.NGR[0] = 2;
      std::strcpy(d.GR[0], "A,B");
      interchange::FilaAsigDepart[i] = i + 1;
    }
    NumAsigDepart = 2;
    try {
      dataentry::LlenarTablaProf();
      interchange::LlenarTablaAsigDepart();
      platform::DbfCursor& t = r.modulo->TablaAsigDepart;
      if (!t.isOpen()) t.open();
      t.setFilter(interchange::FiltroDepartamento("CIEN"));
      t.setFiltered(true);
      interchange::EscribirTablasDepart("CIEN");
      r.modulo->DatabaseDepart.flushAll();
    } catch (const platform::DbfError&) {
      return std::nullopt;
    }
    r.carpeta = r.modulo->DatabaseDepart.folder();
    const auto a = platform::readWholeFile(r.modulo->DatabaseDepart.pathOf("AsigDeProf"));
    const auto b = platform::readWholeFile(r.modulo->DatabaseDepart.pathOf("Profe"));
    if (!a || !b) return std::nullopt;
    r.asigDeProf = *a;
    r.profe = *b;
    return r;
  }());
  return *p ? &**p : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Planificador* p = Preparar();
  if (!p) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::DbfDatabase& db = p->modulo->DatabaseDepart;
  for (int cual = 0; cual < 2; ++cual) {
    db.closeAll();
    Poner(db.pathOf("AsigDeProf"), cual == 0 ? bytes : p->asigDeProf);
    Poner(db.pathOf("Profe"), cual == 1 ? bytes : p->profe);
    try {
      (void)interchange::HayTablasDepart(p->carpeta);
      (void)interchange::LeerTablasDepart("CIEN");
    } catch (const platform::DbfError&) {
    } catch (const interchange::TImportacionRechazada&) {
      // A value the department's lines cannot hold refuses the tables, as
      // the data-entry frame reports it.
    }
  }
  return 0;
}
