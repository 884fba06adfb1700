#pragma once
// Zip archives: one made from a few files, and the checked extraction of
// named entries from an archive that came from outside.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Makes (or replaces) the archive at zipPath holding the given files, each
// as an entry named by its file name. False with a reason on failure; a
// previous archive is replaced only by a complete one.
bool writeZip(const std::string& zipPath, const std::vector<std::string>& files, std::string* error = nullptr);

// An entry wanted from an archive: its name (matched without regard to
// case), where it goes, how large it may be, and whether it must be there.
struct ZipWanted {
  std::string name;
  std::string destination;
  uint64_t maxSize = 0;
  bool required = true;
};

// Whether an entry name is a bare file name: not empty, no '/' or '\', no
// "..", no control characters, no drive letter.
bool zipEntryNameSafe(const std::string& name);

// Extracts the wanted entries, and nothing else, after checking the whole
// archive: an archive that cannot be read, holds an entry whose name is not
// a bare file name, holds a wanted name twice, lacks a required entry, or
// whose wanted entry passes its size (counted while it is inflated, not
// taken from the archive's directory) is refused and nothing is written.
// Each file is written whole through a temporary file.
bool extractZipEntries(const std::string& zipPath, const std::vector<ZipWanted>& wanted,
                       std::string* error = nullptr);

}  // namespace platform
