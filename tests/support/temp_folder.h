#pragma once
// A temporary start folder for one test: made on construction, set as the
// program's start and current folder, removed with everything in it after.

#include <string>

namespace testsupport {

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

class TempStartFolder {
 public:
  TempStartFolder();
  ~TempStartFolder();
  TempStartFolder(const TempStartFolder&) = delete;
  TempStartFolder& operator=(const TempStartFolder&) = delete;

  const std::string& path() const { return path_; }
  // Path of a file in the folder.
  std::string file(const std::string& name) const;
  // Writes bytes to a file in the folder (test set-up; not atomic).
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // The permission bits of a file in the folder.
  unsigned mode(const std::string& name) const;

 private:
  std::string path_;
  std::string previousStart_;
  std::string previousCurrent_;
};

}  // namespace testsupport
