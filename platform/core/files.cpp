#include "platform/core/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"

namespace fs = std::filesystem;

namespace platform {

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the whole size where the stream knows it (a document may
  // hold megabytes); the rest, if any, char by char.
  std::string data;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    in.read(data.data(), size);
    data.resize(static_cast<size_t>(in.gcount()));
  }
  in.clear();
  data.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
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
  if (!armed.fault || !endsWithNoCase(fileNameOf(path), armed.fault->nameEnding)) return 0;
  const int n = ++armed.count.writes;
  const WriteFault& f = *armed.fault;
  if (n < f.first || (f.count >= 0 && n >= f.first + f.count)) return 0;
  ++armed.count.failed;
  return f.error;
}

bool failsAtCreation(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool writeFailed(WriteFailure* failure, WriteFailure::Stage stage, int code) {
  if (failure) {
    failure->stage = stage;
    failure->code = code;
    failure->reason = std::strerror(code);
  }
  return false;
}

}  // namespace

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

bool writeFileAtomically(const std::string& path, std::string_view bytes, WriteFailure* failure) {
  using Stage = WriteFailure::Stage;
  const int injected = injectedError(path);
  if (injected && failsAtCreation(injected)) return writeFailed(failure, Stage::Create, injected);
  std::string folder = folderOf(path);
  if (folder.empty()) folder = ".";
  std::string tmpl = joinPath(folder, "." + fileNameOf(path) + ".XXXXXX");
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return writeFailed(failure, Stage::Create, errno);

  // Keep the permissions of the file being replaced; a new file gets 0644
  // less the umask, as an ordinary create would.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }

  auto abandon = [&](Stage stage, int code) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    return writeFailed(failure, stage, code);
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  // An injected fault lets half the bytes land first, as a disk that fills.
  size_t untilFault = injected ? bytes.size() / 2 : bytes.size() + 1;
  while (left > 0) {
    if (untilFault == 0) return abandon(Stage::Write, injected);
    ssize_t n = ::write(fd, p, std::min(left, untilFault));
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(Stage::Write, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
    untilFault -= std::min(untilFault, static_cast<size_t>(n));
  }
  if (injected) return abandon(Stage::Write, injected);
  if (::fsync(fd) != 0) return abandon(Stage::Write, errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tmpl.c_str());
    return writeFailed(failure, Stage::Write, code);
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmpl.c_str());
    return writeFailed(failure, Stage::Replace, code);
  }
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  WriteFailure failure;
  if (writeFileAtomically(path, bytes, &failure)) return true;
  if (error) {
    std::string folder = folderOf(path);
    if (folder.empty()) folder = ".";
    *error = failure.stage == WriteFailure::Stage::Create  ? "cannot create a file in " + folder + ": "
             : failure.stage == WriteFailure::Stage::Write ? "cannot write " + path + ": "
                                                           : "cannot replace " + path + ": ";
    *error += failure.reason;
  }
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

std::optional<std::string> findExistingNoCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::string exact = joinPath(folder, name);
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (sameNameNoCase(entry, name)) return joinPath(folder, entry);
  }
  return std::nullopt;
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

}  // namespace platform
