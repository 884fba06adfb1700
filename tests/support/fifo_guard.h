#pragma once
// A FIFO for tests of readers that must refuse one without opening it for
// reading (which waits for a writer). The guard makes the FIFO and, should a
// reader still be waiting on it after some seconds, releases that reader by
// opening the FIFO for writing: the test then fails on released() instead
// of hanging.

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class FifoGuard {
 public:
  explicit FifoGuard(std::string path, int seconds = 20);
  ~FifoGuard();
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  const std::string& path() const { return path_; }
  // Whether a reader had to be released: it was waiting on the FIFO.
  bool released() const { return released_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::thread watchdog_;
};

}  // namespace testsupport
