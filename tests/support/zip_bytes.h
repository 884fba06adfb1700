#pragma once
// Zip archives assembled byte by byte (stored entries, no compression), so
// that the archive reader is tested against files our writer did not make,
// and the entry names of an archive read from its central directory.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// An archive of the entries (name, content) in order, names as given.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries);

// The names in an archive's central directory, in order.
std::vector<std::string> ZipEntryNames(const std::string& archive);

}  // namespace testsupport
