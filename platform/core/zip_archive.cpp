/*
 * Writes zip archives from files and extracts checked entries from outside archives, through
 * libzip. fail() stores the optional reason and returns false, so every failure path is a single
 * return. Extraction reads every wanted entry into memory and checks the whole archive before
 * writing anything, so an archive it refuses writes no destination file.
 */
#include "platform/core/zip_archive.h"

#include <zip.h>

#include <optional>

#include "platform/core/files.h"

namespace platform {

namespace {

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

std::string archiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

bool writeZip(const std::string& zipPath, const std::vector<std::string>& files, std::string* error) {
  int code = 0;
  // libzip writes the archive to a temporary file and renames it on close.
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  // There is no archive to ask when opening fails, so the returned code is turned into text
  // through a zip_error_t.
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return fail(error, "cannot create " + fileNameOf(zipPath) + ": " + why);
  }
  for (const std::string& file : files) {
    // A missing file discards the archive: nothing is written and a previous archive stays as it
    // was.
    if (!fileExists(file)) {
      zip_discard(archive);
      return fail(error, "missing " + fileNameOf(file));
    }
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    // With ZIP_FL_OVERWRITE, two files with the same file name give one entry, the later file's.
    if (!source || zip_file_add(archive, fileNameOf(file).c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      const std::string why = archiveError(archive);
      // The source is freed here only when adding failed; once added, the archive holds it.
      if (source) zip_source_free(source);
      zip_discard(archive);
      return fail(error, "cannot add " + fileNameOf(file) + ": " + why);
    }
  }
  if (zip_close(archive) != 0) {
    const std::string why = archiveError(archive);
    // After a failed close the archive is still open, so it is discarded.
    zip_discard(archive);
    return fail(error, "cannot write " + fileNameOf(zipPath) + ": " + why);
  }
  return true;
}

// "a/b.txt", "C:x" and "x..y" are all refused: ".." is refused anywhere in the name, not only as a
// path part.
bool zipEntryNameSafe(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

bool extractZipEntries(const std::string& zipPath, const std::vector<ZipWanted>& wanted, std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) return fail(error, "not a readable zip archive");
  // The Closer discards the read-only archive on every return, failures included.
  struct Closer {
    zip_t* a;
    ~Closer() { zip_discard(a); }
  } closer{archive};

  std::vector<std::optional<std::string>> contents(wanted.size());
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!raw) return fail(error, "an entry without a readable name");
    const std::string name = raw;
    // Every entry's name is checked, wanted or not, so one unsafe name refuses the whole archive.
    if (!zipEntryNameSafe(name)) return fail(error, "an entry is not a plain file name: " + name);
    size_t w = 0;
    while (w < wanted.size() && !sameNameNoCase(name, wanted[w].name)) ++w;
    if (w == wanted.size()) continue;  // not wanted: left in the archive
    // A second entry matching the same wanted item is refused, whatever its case.
    if (contents[w]) return fail(error, "the entry " + wanted[w].name + " appears twice");

    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!entry) return fail(error, "cannot read " + name + ": " + archiveError(archive));
    std::string data;
    char buffer[65536];
    zip_int64_t n = 0;
    bool tooLarge = false;
    while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
      // The check comes before appending: with maxSize 100000, the second 65536-byte chunk would
      // make 131072, so reading stops at 65536 bytes held.
      if (data.size() + static_cast<uint64_t>(n) > wanted[w].maxSize) {
        tooLarge = true;
        break;
      }
      data.append(buffer, static_cast<size_t>(n));
    }
    // The error text belongs to the entry, so it is taken before zip_fclose.
    const std::string why = n < 0 ? zip_error_strerror(zip_file_get_error(entry)) : std::string();
    zip_fclose(entry);
    if (tooLarge) return fail(error, "the entry " + name + " is too large");
    if (n < 0) return fail(error, "cannot read " + name + ": " + why);
    contents[w] = std::move(data);
  }
  // Required entries are checked only after every entry has been scanned.
  for (size_t w = 0; w < wanted.size(); ++w)
    if (wanted[w].required && !contents[w]) return fail(error, "the archive lacks " + wanted[w].name);

  // A failed write stops here, and the destinations written before it stay written.
  for (size_t w = 0; w < wanted.size(); ++w) {
    if (!contents[w]) continue;
    std::string why;
    if (!writeFileAtomically(wanted[w].destination, *contents[w], &why)) return fail(error, why);
  }
  return true;
}

}  // namespace platform
