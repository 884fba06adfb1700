#pragma once
// Plain file helpers: whole-file reads, atomic writes, paths, and the lookup
// of a file in a folder without regard to case.

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Why a write through writeFileAtomically failed: the step that failed and
// the system's error.
struct WriteFailure {
  enum class Stage {
    Create,   // the file could not be created (missing or read-only folder)
    Write,    // its bytes could not be written (a full disk)
    Replace,  // the written file could not take the old one's place
  };
  Stage stage = Stage::Write;
  int code = 0;        // the errno value
  std::string reason;  // the system's words for it
};

// Writes bytes to a temporary file in the same folder and renames it over
// path only when every byte is written, flushed and closed: a failed write
// leaves the previous file as it was. On failure returns false and, when
// error is given, says why.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::string& path, std::string_view bytes, WriteFailure* failure);

// A seam for tests of failure paths: the writes through writeFileAtomically
// fail as a full disk or a refused permission would make them fail. Writes
// are counted from the moment the fault is set: the `first`-th (1: the next
// one) and the `count` - 1 after it fail (count -1: every later write).
// Only writes whose file name ends with nameEnding (without regard to case;
// empty: every write) are counted. An error of permission (EACCES, EPERM,
// EROFS) fails the creation of the temporary file; any other (ENOSPC,
// EDQUOT, EIO) fails it after half its bytes were written, as a disk that
// fills up. Tests set it through testsupport::ScopedWriteFault.
struct WriteFault {
  int error = ENOSPC;
  int first = 1;
  int count = -1;
  std::string nameEnding;
};
void setWriteFault(std::optional<WriteFault> fault);
// The writes the fault counted since it was set, and how many it failed.
struct WriteFaultCount {
  int writes = 0;
  int failed = 0;
};
WriteFaultCount writeFaultCount();

// Makes path a file that only its owner may read or write (mode 0600): a
// missing file is created empty with that mode, an existing one loses every
// permission of group and others. A later writeFileAtomically keeps the
// mode. False with a reason when that cannot be done.
bool makeFilePrivate(const std::string& path, std::string* error = nullptr);

// Joins a folder and a name with one '/'.
std::string joinPath(std::string_view folder, std::string_view name);

// The last component of a path, and everything before it ("" when none).
std::string fileNameOf(std::string_view path);
std::string folderOf(std::string_view path);

// The existing file or folder in folder whose name equals name ignoring
// case, or nothing.
std::optional<std::string> findExistingNoCase(const std::string& folder,
                                              const std::string& name);

// The path of name in folder: the existing entry whose name matches
// ignoring case, else the path with name spelled as given (for new files).
std::string findFileNoCase(const std::string& folder, const std::string& name);

// A document's companion file in folder: the existing entry named stem (as
// spelled, exactly: "Plan" and "plan" are two documents) followed by an
// extension equal to extension ignoring its case; else the path with the
// extension spelled as given (for new files).
std::string findCompanionFile(const std::string& folder, const std::string& stem,
                              const std::string& extension);

// path with the extension of its file name (from its last '.', a leading
// one aside) replaced by extension (".DAT"), or extension added when the
// name has none.
std::string withExtension(const std::string& path, const std::string& extension);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// Case-insensitive comparison of two UTF-8 file names: letters that code
// page 1252 knows compare without regard to case.
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace platform
