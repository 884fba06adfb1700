// Feeds arbitrary bytes to what the cloud dialog reads from its server: as a
// downloaded archive to the checked extraction of a timetable's two files,
// and as a folder listing to the listing parser and the name search.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "interchange/core/cloud_storage.h"
#include "platform/core/files.h"
#include "platform/core/zip_archive.h"

namespace {

std::string Temporary(const char* pattern) {
  std::string tmpl = pattern;
  const int fd = mkstemp(tmpl.data());
  if (fd >= 0) close(fd);
  return tmpl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string zip = Temporary("/tmp/fuzz-cloud-zip-XXXXXX");
  static const std::string dat = Temporary("/tmp/fuzz-cloud-dat-XXXXXX");
  static const std::string cfg = Temporary("/tmp/fuzz-cloud-cfg-XXXXXX");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::writeFileAtomically(zip, bytes);
  platform::extractZipEntries(zip, {{"x.dat", dat, 1 << 20, true}, {"x.cfg", cfg, 1 << 16, true}});

  std::vector<std::string> listing;
  size_t start = 0;
  while (start <= bytes.size()) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    listing.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  (void)interchange::ArchivosListado(listing);
  (void)interchange::BuscarArchivoNube(listing, "x", true);
  return 0;
}
