#pragma once
// Plain file helpers: whole-file reads, atomic writes, paths, and the lookup
// of a file in a folder without regard to case.

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What reading a file came to.
enum class ReadStatus {
  Read,        // bytes hold the whole file
  CannotOpen,  // missing, or not readable (reason says why)
  NotAFile,    // a folder, a FIFO, a device...: never read
  TooLarge,    // larger than the limit: never read
  Failed,      // a read that failed half-way (reason says why)
};
struct FileRead {
  ReadStatus status = ReadStatus::CannotOpen;
  std::string bytes;
  uint64_t size = 0;   // the file's size (TooLarge: what was found)
  int code = 0;         // the errno value (CannotOpen, Failed)
  std::string reason;  // the system's words for it
};

// Reads a whole file after two checks that need no byte of it: the path
// (a link is followed) must name a regular file, and one of at most limit
// bytes. A FIFO is refused before it is opened, so the read never waits
// for a writer; a device (/dev/zero through a link) is never read. A file
// that grows past the limit while it is read is TooLarge as well. The
// bytes are read into buffer's storage, over what it holds: a caller that
// reads large files again and again hands back the last one's, best with
// the length it had (takeSharedBytesToOverwrite), as only growing it past
// its length writes zeros first.
FileRead readFileChecked(const std::string& path, uint64_t limit = UINT64_MAX, std::string buffer = {});

// The checks of readFileChecked alone, without reading: Read (with size)
// when the path names a regular file of at most limit bytes, else why not.
FileRead checkFileBeforeReading(const std::string& path, uint64_t limit = UINT64_MAX);

// The whole content of a regular file (readFileChecked without a limit),
// or nothing when it cannot be read or is no regular file.
std::optional<std::string> readWholeFile(const std::string& path);

// Why a write through writeFileAtomically failed: the file, the step that
// failed and the system's error.
struct WriteFailure {
  enum class Stage {
    Create,   // the file could not be created (a missing or read-only
              // folder, links that loop)
    ReadOnly,  // the file is there without write permission: not replaced
    Write,    // its bytes could not be written (a full disk)
    Replace,  // the written file could not take the old one's place
  };
  std::string path;  // the file as the caller named it
  Stage stage = Stage::Write;
  int code = 0;        // the errno value
  std::string reason;  // the system's words for it
};

// How far a write goes to make its file outlast a crash of the system.
enum class Durability {
  // The file's bytes are flushed to the disk before it takes the old one's
  // place, and its folder after, so that the new name lasts: documents,
  // settings, exports, whatever holds what the user made.
  Durable,
  // Left to the system to write back in its own time: for files remade from
  // others whenever they are needed (the working tables, remade from the
  // document), which a crash can cost nothing that lasts. The write is as
  // atomic as a durable one: it replaces the old file only once it is
  // whole, and a failure is reported and keeps the old file.
  Scratch,
};

// Writes bytes to a temporary file in the same folder and renames it over
// path only when every byte is written and flushed to the disk: a failed
// write leaves the previous file as it was. Then the folder is flushed, so
// that the new name lasts (the two flushes are left out for a Scratch
// write).
// - Through a symbolic link the file the link points to is written (in its
//   own folder), and the link stays.
// - A file without write permission (one the user made read-only) is not
//   replaced: the write fails at the ReadOnly step, even for root.
// - The temporary file ("." + the name + "." + six characters) is locked
//   while it is written; temporary files of the same name that no write
//   holds, left by a write that was killed, are removed first. Where the
//   file system takes no lock (lockUnsupported) the file is written
//   unlocked, and no temporary file there is taken for a stale one. A
//   write that fails removes its temporary file.
// - A new file gets 0666 less the umask; a replaced one keeps its mode.
// On failure returns false and, when error is given, gives the system's
// reason ("No space left on device"); callers put their own sentence first.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);
bool writeFileAtomically(const std::string& path, std::string_view bytes, WriteFailure* failure,
                         Durability durability = Durability::Durable);

// Several files written as writeFileAtomically writes one, all of them to
// their temporary files before any takes its place: a write that fails
// (a full disk) leaves every old file as it was. Only a rename that fails
// once others were done can leave some files new and others old.
bool writeFilesTogether(const std::vector<std::pair<std::string, std::string_view>>& files,
                        WriteFailure* failure, Durability durability = Durability::Durable);

// What tells one version of a file from another without reading it: the
// file it is (device and inode: an atomic write makes a new one), its size
// and its modification time in nanoseconds. A link is followed.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

// One file written to its temporary file (write) and put in place
// (commit), as durably as write was asked; destroyed before its commit, it
// removes the temporary file.
class StagedWrite {
 public:
  StagedWrite() = default;
  ~StagedWrite();
  StagedWrite(StagedWrite&& other) noexcept
      : path_(std::move(other.path_)), target_(std::move(other.target_)), temp_(std::move(other.temp_)),
        fd_(std::exchange(other.fd_, -1)), durability_(other.durability_), written_(other.written_) {}
  StagedWrite& operator=(StagedWrite&&) = delete;
  StagedWrite(const StagedWrite&) = delete;
  StagedWrite& operator=(const StagedWrite&) = delete;

  bool write(const std::string& path, std::string_view bytes, WriteFailure* failure,
             Durability durability = Durability::Durable);
  bool commit(WriteFailure* failure);
  // After a commit, the stamp of the file this write put in place (taken
  // from the file it wrote, not from the name, which another program may
  // have written since).
  const std::optional<FileStamp>& written() const { return written_; }

 private:
  void abandon();
  std::string path_, target_, temp_;
  int fd_ = -1;
  Durability durability_ = Durability::Durable;
  std::optional<FileStamp> written_;
};

// A seam for tests of failure paths: the writes through writeFileAtomically
// fail as a full disk or a refused permission would make them fail, and
// the locks through lockFile as a file system that takes none. Writes
// are counted from the moment the fault is set: the `first`-th (1: the next
// one) and the `count` - 1 after it fail (count -1: every later write).
// Only writes whose path ends with nameEnding (without regard to case;
// empty: every write) are counted: the end of a file name (".CFG"), or a
// folder and a name ("solo/RESPALDO.DAT": that file in that folder only). An error of permission (EACCES, EPERM,
// EROFS) fails the creation of the temporary file; any other (ENOSPC,
// EDQUOT, EIO) fails it after half its bytes were written, as a disk that
// fills up. lockError, when set, refuses every lock with that error
// (ENOLCK: a network folder that takes no lock); count 0 then leaves the
// writes alone. Tests set it through testsupport::ScopedWriteFault and
// testsupport::ScopedLocksRefused.
struct WriteFault {
  int error = ENOSPC;
  int first = 1;
  int count = -1;
  std::string nameEnding;
  int lockError = 0;
};
void setWriteFault(std::optional<WriteFault> fault);
// The writes the fault counted since it was set, and how many it failed.
struct WriteFaultCount {
  int writes = 0;
  int failed = 0;
};
WriteFaultCount writeFaultCount();

// The temporary files ("." + name + "." + six characters) that writes of
// name in folder left and no write holds now: a write killed before its
// rename left them. Where the file system takes no lock every one is
// given: the caller knows whether a write of that name may be running.
// The next write of name removes the ones it can lock.
std::vector<std::string> leftTemporaries(const std::string& folder, const std::string& name);

// Locks the open file fd for this process alone, without waiting
// (flock): 0, or the error that refused it: EWOULDBLOCK while another
// holds it, or one of lockUnsupported where the file system takes no lock
// at all. Every lock the program takes goes through here (and the seam's
// lockError above).
int lockFile(int fd);
// Whether a lock refused with error was refused because the file system
// takes no lock (ENOLCK, EOPNOTSUPP, ENOTSUP, EINVAL), rather than because
// another holds it.
bool lockUnsupported(int error);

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

// A file name without its extension when that is extension in any case
// ("x.dat" and ".DAT" give "x"); any other name whole ("x.V01",
// "curso.2024-25"): the stem a document's companion files are named after.
std::string stemOf(const std::string& name, const std::string& extension);

// The file a name chosen in a save dialog names, for files of extension
// (".DAT"): the file picked when the name ends in that extension in any
// case and exists ("old.dat"); else the name with that extension in place
// of its own when it is one in another case, or added to the whole name
// typed, every dot in it kept ("curso.2024-25" gives "curso.2024-25.DAT"),
// found as a companion file is (findCompanionFile: the existing file of
// that stem with the extension in any case, else the new file spelled with
// extension). So the name names the file its settings file pairs with.
// Choosing the result again gives it again.
std::string chosenFile(const std::string& path, const std::string& extension);

// Whether two paths name one file: the same file once links are followed
// when both exist, else the same path.
bool sameFile(const std::string& a, const std::string& b);

// The file a path names once every symbolic link of its last component is
// followed, a link to a link too (the file a write through the path
// writes); a link that leads nowhere gives the path where the file would
// be. The path itself when it is no link, or when the links loop or cannot
// be read.
std::string linkTarget(const std::string& path);

// Where a symbolic link that leads nowhere points (its own text, as
// written); nothing when path is no link or its links lead to something.
std::optional<std::string> danglingLinkTarget(const std::string& path);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// The stamp of the file at path, or nothing when there is none.
std::optional<FileStamp> fileStamp(const std::string& path);
// The stamp of the open file fd.
std::optional<FileStamp> stampOf(int fd);

// Case-insensitive comparison of two UTF-8 file names: letters that code
// page 1252 knows compare without regard to case.
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace platform
