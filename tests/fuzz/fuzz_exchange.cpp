// libFuzzer target for the exchange tables read through the table layer: the
// input is put into a folder as a table (and as its memo file), opened there
// by name as the import opens it, walked by a cursor that reads every field
// as text, number, integer and logical, walked again in the order of each of
// its first fields, and read whole as an exchange table.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_folder.h"
#include "interchange/exchange_tables_dbf.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_table.h"

namespace {

std::string folder() {
  static const std::string path = [] {
    return fuzzsupport::NuevaCarpeta("exchange");
  }();
  return path;
}

void put(const std::string& name, const std::string& bytes) { fuzzsupport::Poner(folder() + "/" + name, bytes); }

template <typename F>
void guarded(F&& read) {
  try {
    read();
  } catch (const platform::DbfError&) {
  }
}

void readRow(platform::DbfCursor& c) {
  for (int f = 0; f < c.fieldCount(); ++f) {
    guarded([&] { (void)c.text(f); });
    guarded([&] { (void)c.asFloat(f); });
    guarded([&] { (void)c.asInt(f); });
    guarded([&] { (void)c.asBool(f); });
    guarded([&] { (void)c.isNull(f); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  put("PROFT.DBF", bytes);
  put("proft.dbt", bytes);
  {
    platform::DbfDatabase db(folder());
    platform::DbfCursor c(db, "proft");
    try {
      c.open();
    } catch (const platform::DbfError&) {
      return 0;
    }
    for (c.first(); !c.eof(); c.next()) readRow(c);
    const int fields = c.fieldCount() < 4 ? c.fieldCount() : 4;
    for (int f = 0; f < fields; ++f) {
      guarded([&] {
        c.setIndexName(c.fieldDef(f).name);
        c.first();
        const std::string key = c.eof() ? std::string() : c.text(f);
        int rows = 0;
        for (; !c.eof() && rows < 64; c.next(), ++rows) readRow(c);
        c.findKey({key});
        c.setRange({key}, {key});
        (void)c.recordCount();
        c.cancelRange();
      });
    }
  }
  guarded([] { (void)interchange::LeerTablaIntercambio(folder(), "PROFT"); });
  return 0;
}
