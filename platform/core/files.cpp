#include "platform/core/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/codepage.h"

namespace fs = std::filesystem;

namespace platform {

FileRead checkFileBeforeReading(const std::string& path, uint64_t limit) {
  FileRead result;
  // The kind and size are looked at before the file is opened: opening a
  // FIFO for reading waits for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    result.status = ReadStatus::CannotOpen;
    result.code = errno;
    result.reason = std::strerror(result.code);
    return result;
  }
  result.size = static_cast<uint64_t>(st.st_size);
  result.status = !S_ISREG(st.st_mode) ? ReadStatus::NotAFile
                  : result.size > limit ? ReadStatus::TooLarge
                                        : ReadStatus::Read;
  return result;
}

FileRead readFileChecked(const std::string& path, uint64_t limit, std::string buffer) {
  FileRead result = checkFileBeforeReading(path, limit);
  if (result.status != ReadStatus::Read) return result;
  // The buffer keeps its length: its bytes are read over, and only growing
  // it past that length writes zeros (a file read again into the buffer of
  // the last reading writes none).
  result.bytes = std::move(buffer);
  auto failed = [&](ReadStatus status, int code) {
    result.status = status;
    result.code = code;
    result.reason = std::strerror(code);
    result.bytes.clear();
    return result;
  };
  auto tooLarge = [&](uint64_t size) {
    result.status = ReadStatus::TooLarge;
    result.size = size;
    result.bytes.clear();
    return result;
  };
  // Non-blocking, and checked again once open: the name may have been given
  // to something else in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(ReadStatus::CannotOpen, errno);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    result.status = ReadStatus::NotAFile;
    result.bytes.clear();
    return result;
  }
  // One byte more than the file holds, so that its end is met without
  // growing the buffer.
  result.bytes.resize(static_cast<size_t>(opened.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == result.bytes.size()) {
      // The file may have grown since: read on in steps, up to the limit.
      if (got > limit) {
        ::close(fd);
        return tooLarge(got);
      }
      result.bytes.resize(got + 65536);
    }
    const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return failed(ReadStatus::Failed, code);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > limit) return tooLarge(got);
  result.bytes.resize(got);
  result.size = got;
  result.status = ReadStatus::Read;
  return result;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  FileRead read = readFileChecked(path);
  if (read.status != ReadStatus::Read) return std::nullopt;
  return std::move(read.bytes);
}

namespace {

struct ArmedFault {
  std::mutex mutex;
  std::optional<WriteFault> fault;
  WriteFaultCount count;
};

ArmedFault& armedFault() {
  static ArmedFault armed;
  return armed;
}

bool endsWithNoCase(std::string_view name, std::string_view ending) {
  if (ending.size() > name.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) !=
        std::tolower(static_cast<unsigned char>(ending[i])))
      return false;
  return true;
}

// The error the armed fault gives this write, or 0.
int injectedError(const std::string& path) {
  ArmedFault& armed = armedFault();
  std::lock_guard lock(armed.mutex);
  if (!armed.fault || !endsWithNoCase(path, armed.fault->nameEnding)) return 0;
  const int n = ++armed.count.writes;
  const WriteFault& f = *armed.fault;
  if (n < f.first || (f.count >= 0 && n >= f.first + f.count)) return 0;
  ++armed.count.failed;
  return f.error;
}

int injectedLockError() {
  ArmedFault& armed = armedFault();
  std::lock_guard lock(armed.mutex);
  return armed.fault ? armed.fault->lockError : 0;
}

bool failsAtCreation(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool writeFailed(WriteFailure* failure, const std::string& path, WriteFailure::Stage stage, int code) {
  if (failure) {
    failure->path = path;
    failure->stage = stage;
    failure->code = code;
    failure->reason = std::strerror(code);
  }
  return false;
}

// The file a path names once every symbolic link of its last component is
// followed (a link to a link too); a link that leads nowhere gives the path
// where the file would be. -1 with errno when the links loop or cannot be read.
int followLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hops == 40) {
      errno = ELOOP;
      return -1;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return -1;
    link.resize(static_cast<size_t>(n));
    if (link.empty()) {
      errno = ENOENT;
      return -1;
    }
    const std::string folder = folderOf(target);
    target = link[0] == '/' || folder.empty() ? link : joinPath(folder, link);
  }
}

}  // namespace

std::string linkTarget(const std::string& path) {
  std::string target;
  return followLinks(path, target) == 0 ? target : path;
}

std::optional<std::string> danglingLinkTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) return std::nullopt;
  std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
  if (n < 0) return std::nullopt;
  link.resize(static_cast<size_t>(n));
  return link;
}

namespace {

// The temporary files of a write are named after the file: "." + its name
// + "." + six characters of mkstemp.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
  return entry.size() == name.size() + 8 && entry[0] == '.' && entry.compare(1, name.size(), name) == 0 &&
         entry[name.size() + 1] == '.' &&
         std::all_of(entry.end() - 6, entry.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Calls found with each temporary file of name in folder that no write
// holds, held locked meanwhile: a write keeps its temporary file locked
// until it is in place, so a file that can be locked was left by a write
// that was killed. Where the file system takes no lock, every one is
// found when unlocked is set, none otherwise.
void eachLeftTemporary(const std::string& folder, const std::string& name, bool unlocked,
                       const std::function<void(const std::string&)>& found) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> entries;
  while (const dirent* e = ::readdir(dir))
    if (isTemporaryOf(e->d_name, name)) entries.emplace_back(e->d_name);
  ::closedir(dir);
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) {
    const std::string path = joinPath(folder, entry);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const int refused = lockFile(fd);
      if (refused == 0 || (unlocked && lockUnsupported(refused))) found(path);
    }
    ::close(fd);
  }
}

// Removes the temporary files of name in folder that no write holds.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  eachLeftTemporary(folder, name, false, [](const std::string& path) { ::unlink(path.c_str()); });
}

// Whether the file open as fd is still the one named path (a write that
// removes stale temporary files may have removed it in between).
bool stillNamed(int fd, const std::string& path) {
  struct stat mine {}, named {};
  return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
         mine.st_dev == named.st_dev;
}

// A new temporary file for target in folder, locked for as long as it is
// open where the file system takes locks. The lock is taken after the file
// exists: a file removed in between as stale is made again. A file this
// gives up is removed; the error is the one that made it give up.
int makeTemporary(const std::string& folder, const std::string& name, std::string& temp) {
  for (int attempt = 0;; ++attempt) {
    temp = joinPath(folder, "." + name + ".XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return -1;
    // A file system that takes no lock still takes the write, unlocked:
    // no write there removes a temporary file it cannot lock.
    const int refused = lockFile(fd);
    if ((refused == 0 || lockUnsupported(refused)) && stillNamed(fd, temp)) return fd;
    // Held by a write that is removing it as stale (EWOULDBLOCK), or gone:
    // made again. Any other refusal fails the write. Either way the file
    // given up goes.
    if (stillNamed(fd, temp)) ::unlink(temp.c_str());
    ::close(fd);
    if ((refused != 0 && refused != EWOULDBLOCK) || attempt == 5) {
      errno = refused != 0 ? refused : EAGAIN;
      return -1;
    }
  }
}

// Makes the last renames in folder last: without it a crash soon after a
// save could bring back the old directory entry.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::vector<std::string> leftTemporaries(const std::string& folder, const std::string& name) {
  std::vector<std::string> left;
  eachLeftTemporary(folder, name, true, [&](const std::string& path) { left.push_back(path); });
  return left;
}

int lockFile(int fd) {
  if (const int injected = injectedLockError()) return injected;
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool lockUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

void setWriteFault(std::optional<WriteFault> fault) {
  ArmedFault& armed = armedFault();
  std::lock_guard lock(armed.mutex);
  armed.fault = std::move(fault);
  armed.count = {};
}

WriteFaultCount writeFaultCount() {
  ArmedFault& armed = armedFault();
  std::lock_guard lock(armed.mutex);
  return armed.count;
}

StagedWrite::~StagedWrite() { abandon(); }

void StagedWrite::abandon() {
  if (fd_ < 0) return;
  ::unlink(temp_.c_str());
  ::close(fd_);
  fd_ = -1;
}

bool StagedWrite::write(const std::string& path, std::string_view bytes, WriteFailure* failure,
                        Durability durability) {
  using Stage = WriteFailure::Stage;
  abandon();
  path_ = path;
  durability_ = durability;
  const int injected = injectedError(path);
  if (injected && failsAtCreation(injected)) return writeFailed(failure, path, Stage::Create, injected);
  // Through a symbolic link the file it points to is written, and the
  // link stays.
  if (followLinks(path, target_) != 0) return writeFailed(failure, path, Stage::Create, errno);
  // A file the user made read-only is not replaced (a rename would
  // replace it, whatever its permissions).
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && S_ISREG(old.st_mode)) {
    if (::access(target_.c_str(), W_OK) != 0) return writeFailed(failure, path, Stage::ReadOnly, errno);
    if ((old.st_mode & 0222) == 0) return writeFailed(failure, path, Stage::ReadOnly, EACCES);
  }
  std::string folder = folderOf(target_);
  if (folder.empty()) folder = ".";
  const std::string name = fileNameOf(target_);
  removeStaleTemporaries(folder, name);
  fd_ = makeTemporary(folder, name, temp_);
  if (fd_ < 0) return writeFailed(failure, path, Stage::Create, errno);

  // Keep the permissions of the file being replaced; a new file gets 0666
  // less the umask, as an ordinary create would.
  if (exists) {
    ::fchmod(fd_, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }

  auto fail = [&](int code) {
    abandon();
    return writeFailed(failure, path, Stage::Write, code);
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  // An injected fault lets half the bytes land first, as a disk that fills.
  size_t untilFault = injected ? bytes.size() / 2 : bytes.size() + 1;
  while (left > 0) {
    if (untilFault == 0) return fail(injected);
    const ssize_t n = ::write(fd_, p, std::min(left, untilFault));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
    untilFault -= std::min(untilFault, static_cast<size_t>(n));
  }
  if (injected) return fail(injected);
  if (durability == Durability::Durable && ::fsync(fd_) != 0) return fail(errno);
  return true;
}

bool StagedWrite::commit(WriteFailure* failure) {
  if (fd_ < 0) return writeFailed(failure, path_, WriteFailure::Stage::Replace, EBADF);
  // The temporary file stays open, and locked, until it has taken the old
  // file's place, so that no other write takes it for a stale one.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int code = errno;
    abandon();
    return writeFailed(failure, path_, WriteFailure::Stage::Replace, code);
  }
  written_ = stampOf(fd_);
  ::close(fd_);
  fd_ = -1;
  if (durability_ == Durability::Durable) {
    const std::string folder = folderOf(target_);
    syncFolder(folder.empty() ? "." : folder);
  }
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, WriteFailure* failure,
                         Durability durability) {
  StagedWrite staged;
  return staged.write(path, bytes, failure, durability) && staged.commit(failure);
}

bool writeFilesTogether(const std::vector<std::pair<std::string, std::string_view>>& files,
                        WriteFailure* failure, Durability durability) {
  std::vector<StagedWrite> staged(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!staged[i].write(files[i].first, files[i].second, failure, durability)) return false;
  for (StagedWrite& s : staged)
    if (!s.commit(failure)) return false;
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  WriteFailure failure;
  if (writeFileAtomically(path, bytes, &failure)) return true;
  if (error) *error = failure.reason;
  return false;
}

bool makeFilePrivate(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EEXIST) return fail("cannot create " + path + ": " + std::strerror(errno));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(path + " is not a file");
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), st.st_mode & 0700) != 0)
    return fail("cannot protect " + path + ": " + std::strerror(errno));
  return true;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string fileNameOf(std::string_view path) {
  auto pos = path.find_last_of('/');
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string folderOf(std::string_view path) {
  auto pos = path.find_last_of('/');
  if (pos == std::string_view::npos) return {};
  if (pos == 0) return "/";
  return std::string(path.substr(0, pos));
}

namespace {

// Upper-cases a UTF-8 name letter by letter where code page 1252 knows the
// letter; other characters stay as they are.
std::string foldName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(cp1252ToUpper(b));
      ++i;
      continue;
    }
    size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > utf8.size()) len = 1;
    std::string_view one = utf8.substr(i, len);
    std::string cp = utf8ToCp1252(one);
    if (cp.size() == 1 && cp[0] != '?')
      out += cp1252ToUtf8(std::string(1, static_cast<char>(cp1252ToUpper(static_cast<unsigned char>(cp[0])))));
    else
      out += one;
    i += len;
  }
  return out;
}

}  // namespace

bool sameNameNoCase(std::string_view a, std::string_view b) {
  return foldName(a) == foldName(b);
}

namespace {

// Whether entry and the name whose foldName is folded are the same name
// ignoring case. An ASCII entry (the usual one) is compared in place: a
// lookup walks every entry of a folder, and folding each into a new string
// cost more than the walk.
bool sameAsFolded(std::string_view entry, std::string_view folded) {
  if (std::all_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    if (entry.size() != folded.size()) return false;
    for (size_t i = 0; i < entry.size(); ++i)
      if (static_cast<char>(cp1252ToUpper(static_cast<unsigned char>(entry[i]))) != folded[i]) return false;
    return true;
  }
  return foldName(entry) == folded;
}

}  // namespace

std::optional<std::string> findExistingNoCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::string exact = joinPath(folder, name);
  if (fs::exists(exact, ec)) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  const std::string folded = foldName(name);
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (sameAsFolded(entry, folded)) {
      found = joinPath(folder, std::string(entry));
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string findFileNoCase(const std::string& folder, const std::string& name) {
  if (auto found = findExistingNoCase(folder, name)) return *found;
  return joinPath(folder, name);
}

std::string findCompanionFile(const std::string& folder, const std::string& stem, const std::string& extension) {
  std::error_code ec;
  const std::string exact = joinPath(folder, stem + extension);
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() == stem.size() + extension.size() && entry.compare(0, stem.size(), stem) == 0 &&
        sameNameNoCase(std::string_view(entry).substr(stem.size()), extension))
      return joinPath(folder, entry);
  }
  return exact;
}

std::string stemOf(const std::string& name, const std::string& extension) {
  const auto punto = name.rfind('.');
  if (punto != std::string::npos && punto > 0 && sameNameNoCase(std::string_view(name).substr(punto), extension))
    return name.substr(0, punto);
  return name;
}

std::string chosenFile(const std::string& path, const std::string& extension) {
  const std::string name = fileNameOf(path);
  const std::string stem = stemOf(name, extension);
  std::error_code ec;
  // The file picked, spelled as it is.
  if (stem.size() < name.size() && fs::exists(path, ec)) return path;
  const std::string folder = folderOf(path);
  if (folder.empty()) return stem + extension;
  return findCompanionFile(folder, stem, extension);
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

std::string withExtension(const std::string& path, const std::string& extension) {
  const std::string nombre = fileNameOf(path);
  const auto punto = nombre.rfind('.');
  const std::string base = punto == std::string::npos || punto == 0 ? nombre : nombre.substr(0, punto);
  const std::string carpeta = folderOf(path);
  return carpeta.empty() ? base + extension : joinPath(carpeta, base + extension);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool folderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

namespace {

FileStamp stampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return stampOfStat(st);
}

std::optional<FileStamp> stampOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return stampOfStat(st);
}

}  // namespace platform
