/*
 * Makes a unique folder under the system temporary directory, points the platform's start and
 * current folders at it while the object lives, and on destruction puts the saved folders back
 * before removing the folder's whole tree; the file helpers take names relative to it.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include "platform/core/folders.h"

namespace testsupport {

TempStartFolder::TempStartFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tesaluma-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX of tmpl in place; a failure throws before any folder is switched.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = tmpl;
  previousStart_ = platform::startFolder();
  previousCurrent_ = platform::currentFolder();
  platform::setStartFolder(path_);
  platform::setCurrentFolder(path_);
}

TempStartFolder::~TempStartFolder() {
  platform::setStartFolder(previousStart_);
  platform::setCurrentFolder(previousCurrent_);
  // Removal errors go into ec, so the destructor never throws.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempStartFolder::file(const std::string& name) const { return path_ + "/" + name; }

void TempStartFolder::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::string TempStartFolder::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

unsigned TempStartFolder::mode(const std::string& name) const {
  struct stat st {};
  ::stat(file(name).c_str(), &st);
  // Keeps only the permission bits, including setuid, setgid and sticky; a failed stat leaves the
  // zeroed st, giving 0.
  return st.st_mode & 07777;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
