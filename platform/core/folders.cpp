#include "platform/core/folders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/ini_file.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string& startFolderValue() {
  static std::string value;
  return value;
}

std::string& currentFolderValue() {
  static std::string value;
  return value;
}

// Copies every file below from that to lacks; on a failure, ec and the
// file (or folder) that failed in *failed.
void seed(const fs::path& from, const fs::path& to, std::error_code& ec, std::string* failed) {
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory()) {
      // A folder the start folder has under another case is that folder.
      const fs::path target = findFileNoCase(to.string(), name);
      std::error_code ignore;
      fs::create_directories(target, ignore);
      seed(it->path(), target, ec, failed);
      if (ec) return;
    } else if (!findExistingNoCase(to.string(), name)) {
      // Written whole to a temporary file and renamed into place: a program
      // started at the same moment on the same new folder never reads a
      // file half copied, and two that both find it missing write the same
      // bytes, neither failing on the other's.
      const FileRead shipped = readFileChecked(it->path().string());
      WriteFailure failure;
      if (shipped.status != ReadStatus::Read)
        ec = std::error_code(shipped.code ? shipped.code : EIO, std::generic_category());
      else if (!writeFileAtomically((to / name).string(), shipped.bytes, &failure))
        ec = std::error_code(failure.code ? failure.code : EIO, std::generic_category());
      if (ec) *failed = (to / name).string();
    }
  }
  if (ec && failed->empty()) *failed = from.string();
}

// Replaces the files below to (any case) whose shipped copies in from differ.
bool refresh(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(from, ec)) {
    fs::create_directories(to, ec);
    bool ok = true;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      ok = refresh(it->path(), findFileNoCase(to.string(), name), error) && ok;
    }
    return ok;
  }
  const auto shipped = readWholeFile(from.string());
  if (!shipped) {
    if (error) *error = "cannot read " + from.string();
    return false;
  }
  // The copy in the start folder is read only when it is no larger than the
  // shipped file: a larger one differs, and is never read whole.
  const FileRead copy = readFileChecked(to.string(), shipped->size());
  if (copy.status == ReadStatus::Read && copy.bytes == *shipped) return true;
  return writeFileAtomically(to.string(), *shipped, error);
}

}  // namespace

std::string resolveStartFolder() {
  if (const char* own = std::getenv("TESALUMA_INICIO"); own && *own) return own;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return joinPath(xdg, "Tesaluma");
  const char* home = std::getenv("HOME");
  return joinPath(joinPath(home && *home ? home : ".", ".local/share"), "Tesaluma");
}

bool prepareStartFolder(const std::string& folder, const std::string& shippedData, WriteFailure* failure) {
  auto failed = [failure](const std::string& path, const std::error_code& ec) {
    if (failure) *failure = WriteFailure{path, WriteFailure::Stage::Create, ec.value(), ec.message()};
    return false;
  };
  std::error_code ec;
  const bool existed = fs::is_directory(folder, ec);
  if (!existed) {
    fs::create_directories(folder, ec);
    if (ec) return failed(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  const std::string vtemp = joinPath(folder, "VTEMP");
  fs::create_directories(vtemp, ec);
  if (ec) return failed(vtemp, ec);
  if (!shippedData.empty() && fs::is_directory(shippedData, ec)) {
    std::string file;
    seed(shippedData, folder, ec, &file);
    if (ec) return failed(file, ec);
  }
  setStartFolder(folder);
  setCurrentFolder(folder);
  return true;
}

bool refreshShippedFiles(const std::string& folder, const std::string& shippedData,
                         const std::vector<std::string>& names, std::string* error) {
  bool ok = true;
  for (const std::string& name : names) {
    const auto shipped = findExistingNoCase(shippedData, name);
    if (shipped) ok = refresh(*shipped, findFileNoCase(folder, fileNameOf(*shipped)), error) && ok;
  }
  return ok;
}

const std::string& startFolder() { return startFolderValue(); }
void setStartFolder(const std::string& folder) { startFolderValue() = folder; }
std::string vtempFolder() { return joinPath(startFolder(), "VTEMP"); }

const std::string& currentFolder() { return currentFolderValue(); }
void setCurrentFolder(const std::string& folder) { currentFolderValue() = folder; }

std::optional<std::string> readRegistryValue(const std::string& name) {
  auto path = findExistingNoCase(startFolder(), "registro.ini");
  if (!path) return std::nullopt;
  IniFile ini(*path);
  if (!ini.valueExists("Brelixon", name)) return std::nullopt;
  return ini.readString("Brelixon", name, std::string());
}

}  // namespace platform
