#pragma once
// Makes the file layer's writes fail while it lives, as a full disk or a
// refused permission would (platform::setWriteFault): the first-th write
// from now on whose path ends with nameEnding (any file when empty; a
// folder and a name aim at that folder only) and the count - 1 after it
// fail with error (count -1: every later one).
//
//   testsupport::ScopedWriteFault full;                      // every write: no space
//   testsupport::ScopedWriteFault denied(EACCES);            // every write: permission denied
//   testsupport::ScopedWriteFault cfg(ENOSPC, 1, ".CFG");    // settings files only
//   testsupport::ScopedWriteFault third(ENOSPC, 3, "", 1);   // the third write alone
//   testsupport::ScopedWriteFault ro(EROFS, 1, "/solo/RESPALDO.DAT");  // that file in folder solo
//   testsupport::ScopedLocksRefused sinCerrojos;             // no lock taken (ENOLCK), writes work

#include <cerrno>
#include <string>

#include "platform/core/files.h"

namespace testsupport {

class ScopedWriteFault {
 public:
  explicit ScopedWriteFault(int error = ENOSPC, int first = 1, std::string nameEnding = {}, int count = -1) {
    platform::setWriteFault(platform::WriteFault{error, first, count, std::move(nameEnding)});
  }
  ~ScopedWriteFault() { platform::setWriteFault(std::nullopt); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

  // Writes counted so far, and how many of them failed.
  int writes() const { return platform::writeFaultCount().writes; }
  int failed() const { return platform::writeFaultCount().failed; }
};

// The file system takes no lock while it lives: every lock the program
// takes (platform::lockFile) is refused with error, the writes themselves
// go through.
class ScopedLocksRefused {
 public:
  explicit ScopedLocksRefused(int error = ENOLCK) {
    platform::setWriteFault(platform::WriteFault{ENOSPC, 1, 0, {}, error});
  }
  ~ScopedLocksRefused() { platform::setWriteFault(std::nullopt); }
  ScopedLocksRefused(const ScopedLocksRefused&) = delete;
  ScopedLocksRefused& operator=(const ScopedLocksRefused&) = delete;
};

}  // namespace testsupport
