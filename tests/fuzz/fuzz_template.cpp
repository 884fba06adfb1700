// libFuzzer target for the tables of a curriculum template: the input is
// put into a template folder as one of its three tables (the input's
// length picks which, so that mutations try each; the other two empty as
// a new template has them), the template is opened through the data
// module as the templates dialog opens it, its tables walked with every
// field read, and the subjects of every level and course and the names of
// every subject looked up as group creation does.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "editors/core/group_creation.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "shell/core/template_store.h"

namespace {

using fuzzsupport::Poner;
using fuzzsupport::Protegido;

const char* const Tablas[] = {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"};

struct Plantilla {
  std::unique_ptr<database::TModuloDatos> modulo;
  std::string carpeta;
  // The empty base tables' bytes, made once and put back before each
  // input with plain writes: far cheaper than making the tables again.
  std::vector<std::string> vacias;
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
    editors::CrearTablasBasePlantilla(r->carpeta);
    for (const char* tabla : Tablas) r->vacias.push_back(*platform::readWholeFile(r->carpeta + "/" + tabla));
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
  m.DatabasePlanti.closeAll();
  const size_t elegida = size % std::size(Tablas);
  for (size_t k = 0; k < std::size(Tablas); ++k) Poner(p->carpeta + "/" + Tablas[k], k == elegida ? bytes : p->vacias[k]);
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
  m.DatabasePlanti.closeAll();
  return 0;
}
