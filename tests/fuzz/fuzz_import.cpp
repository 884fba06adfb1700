// libFuzzer target for the imports of other programs' tables: the input is
// put into an exchange folder as each source table in turn (the exchange
// tables and the older Import tables) and the imports plan their rows from
// it. The group organiser's tables have a target of their own
// (fuzz_organiser). A plan that passes its checks is not
// written; a refused source must be refused with a message, never read
// outside its bytes or written outside the model.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_folder.h"
#include "interchange/core/exchange_import.h"
#include "interchange/core/import_rows.h"
#include "interchange/core/older_import.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"

namespace {

std::string folder() {
  static const std::string path = [] {
    return fuzzsupport::NuevaCarpeta("import");
  }();
  return path;
}

void put(const std::string& name, const std::string& bytes) { fuzzsupport::Poner(folder() + "/" + name, bytes); }

template <typename F>
void guarded(F&& plan) {
  try {
    plan();
  } catch (const interchange::TImportacionRechazada&) {
  } catch (const platform::DbfError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char* const tablas[] = {"AsigNomt.DBF", "GRUPOST.DBF", "proft.DBF", "AULAT.DBF", "ASIGT.DBF",
                                "DIASHORAST.DBF", "ASIG.DBF", "NOMASG.DBF", "PROF.DBF"};
  for (const char* tabla : tablas) {
    for (const char* otra : tablas) std::remove((folder() + "/" + otra).c_str());
    put(tabla, bytes);
    platform::DbfDatabase db(folder());
    guarded([&] { (void)interchange::PlanNombresRecursos(db); });
    guarded([&] { (void)interchange::PlanLineasIntercambio(db); });
    guarded([&] { (void)interchange::LeerDiasHoras(db); });
    guarded([&] { (void)interchange::PlanImportacionAntigua(db); });
  }
  return 0;
}
