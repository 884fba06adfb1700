// Feeds arbitrary bytes to what the cloud dialog reads from its server: as a
// downloaded archive to the checked extraction of a timetable's two files,
// and as the server's answer to a listing, split into lines by the FTP
// client, to the listing parser and the name search.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "fuzz_folder.h"
#include "interchange/core/cloud_storage.h"
#include "platform/core/files.h"
#include "platform/core/ftp_client.h"
#include "platform/core/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string zip = fuzzsupport::NuevoArchivo("cloud-zip");
  static const std::string dat = fuzzsupport::NuevoArchivo("cloud-dat");
  static const std::string cfg = fuzzsupport::NuevoArchivo("cloud-cfg");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::writeFileAtomically(zip, bytes);
  platform::extractZipEntries(zip, {{"x.dat", dat, 1 << 20, true}, {"x.cfg", cfg, 1 << 16, true}});

  // The listing as the FTP client splits the server's answer.
  const std::vector<std::string> listing = platform::listingLines(bytes);
  (void)interchange::ArchivosListado(listing);
  (void)interchange::BuscarArchivoNube(listing, "x", true);
  return 0;
}
