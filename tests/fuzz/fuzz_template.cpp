// libFuzzer target for the tables of a curriculum template: the input is
// put into a template folder as each of its three tables in turn (the other
// two empty as a new template has them), the template is opened through
// the data module as the templates dialog opens it, its tables walked with
// every field read, and the subjects of every level and course and the
// names of every subject looked up as group creation does.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "fuzz_folder.h"
#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "editors/core/group_creation.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/folders.h"
#include "shell/core/template_store.h"

namespace {

using fuzzsupport::Poner;
using fuzzsupport::Protegido;

struct Plantilla {
  std::unique_ptr<database::TModuloDatos> modulo;
  std::string carpeta;
};

Plantilla* Preparar() {
  static Plantilla* p = []() -> Plantilla* {
    const std::string inicio = fuzzsupport::NuevaCarpeta("template");
    platform::setStartFolder(inicio);
    if (model::CrearTablas() != 1) return nullptr;
    // The exchange folder exists when the program runs: the working tables
    // are made through it.
    std::filesystem::create_directories(platform::vtempFolder());
    database::CrearTablasTrabajo();
    auto* r = new Plantilla;
    r->modulo = std::make_unique<database::TModuloDatos>();
    r->carpeta = inicio + "/plantillas/base";
    std::filesystem::create_directories(r->carpeta);
    return r;
  }();
  return p;
}

// Every field of every row as text and number; the values of campo.
std::set<std::string> Recorrer(platform::DbfCursor& t, const char* campo) {
  std::set<std::string> valores;
  for (t.first(); !t.eof(); t.next()) {
    for (int f = 0; f < t.fieldCount(); ++f) {
      Protegido([&] { (void)t.text(f); });
      Protegido([&] { (void)t.asFloat(f); });
    }
    if (t.hasField(campo) && valores.size() < 16) valores.insert(t.text(campo));
  }
  return valores;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Plantilla* p = Preparar();
  if (!p) return 0;
  database::TModuloDatos& m = *p->modulo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* tabla : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"}) {
    m.DatabasePlanti.closeAll();
    Protegido([&] { editors::CrearTablasBasePlantilla(p->carpeta); });
    Poner(p->carpeta + "/" + tabla, bytes);
    Protegido([&] {
      if (!editors::AbrirPlantilla(m, "base")) return;
      std::set<std::string> niveles, abreviaturas;
      Protegido([&] { niveles = Recorrer(m.TablaNivCurPl, "NIVCUR"); });
      Protegido([&] { abreviaturas = Recorrer(m.TablaNomAsgPl, "ABREV"); });
      Protegido([&] { (void)Recorrer(m.TablaAsigCurPl, "NIVCUR"); });
      for (const std::string& nivcur : niveles)
        Protegido([&] {
          for (const auto& a : editors::AsignaturasDeCurso(m.DatabasePlanti, nivcur))
            (void)editors::NombreDePlantilla(m.DatabasePlanti, a.abrev);
        });
      for (const std::string& abrev : abreviaturas)
        Protegido([&] { (void)editors::NombreDePlantilla(m.DatabasePlanti, abrev); });
    });
  }
  m.DatabasePlanti.closeAll();
  return 0;
}
