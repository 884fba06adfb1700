// Feeds arbitrary bytes to the ini reader as a language or settings file,
// reads every section and key, and rewrites one value.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "fuzz_folder.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzsupport::NuevoArchivo("ini");
  platform::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
  platform::IniFile ini(path);
  for (const std::string& section : ini.readSections())
    for (const std::string& key : ini.readSection(section)) {
      (void)ini.readString(section, key, "d");
      (void)ini.readInteger(section, key, 0);
    }
  const auto sections = ini.readSections();
  if (!sections.empty()) ini.writeString(sections.front(), "Clave", "valor");
  (void)ini.readString("Otros", "Clave", "d");
  return 0;
}
