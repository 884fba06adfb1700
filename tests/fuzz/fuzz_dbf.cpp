// libFuzzer target for the dBase table reader: the input is read as a table
// file and, when the table has memo fields, also as its memo file; a table
// that is accepted is ordered by its first fields as a cursor would, its
// numbers are read, a blank row is appended (autoincrement fields number it)
// and the table is written back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    platform::DbfImage image = platform::parseDbf(bytes, &bytes);
    const size_t fields = image.fields.size();
    platform::DbfTableData table("/fuzz/input.dbf", std::move(image));
    for (size_t f = 0; f < fields && f < 8; ++f) {
      const int tag = table.tagIndex(table.fields()[f].name);
      if (tag >= 0) table.order(tag);
    }
    for (uint32_t r = 0; r < table.rowCount() && r < 64; ++r)
      for (size_t f = 0; f < fields; ++f) (void)table.number(r, static_cast<int>(f));
    table.appendRow(table.blankRecord(), {});
    std::string dbt;
    platform::serializeDbf(platform::parseDbf(bytes, &bytes), &dbt);
  } catch (const platform::DbfError&) {
  }
  return 0;
}
