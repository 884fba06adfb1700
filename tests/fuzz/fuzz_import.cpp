// libFuzzer target for the imports of other programs' tables: the input is
// put into an exchange folder as one source table (the exchange tables and
// the older Import tables; the input's length picks which, so that
// mutations try each) and the imports plan their rows from it. The group
// organiser's tables have a target of their own (fuzz_organiser). A plan
// that passes its checks is not written; a refused source must be refused
// with a message, never read outside its bytes or written outside the
// model. The table is named as the imports open it ("proft" is
// "proft.dbf"), so that no lookup searches the folder for another
// spelling: one table per input and no search keep the target fast.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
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
  const char* const tablas[] = {"AsigNomt.dbf", "GRUPOST.dbf", "proft.dbf", "aulat.dbf", "ASIGT.dbf",
                                "DIASHORAST.dbf", "ASIG.dbf", "NOMASG.dbf", "prof.dbf"};
  for (const char* otra : tablas) std::remove((folder() + "/" + otra).c_str());
  put(tablas[size % std::size(tablas)], bytes);
  platform::DbfDatabase db(folder());
  guarded([&] { (void)interchange::PlanNombresRecursos(db); });
  guarded([&] { (void)interchange::PlanLineasIntercambio(db); });
  guarded([&] { (void)interchange::LeerDiasHoras(db); });
  guarded([&] { (void)interchange::PlanImportacionAntigua(db); });
  return 0;
}
