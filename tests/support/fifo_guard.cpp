#include "support/fifo_guard.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

FifoGuard::FifoGuard(std::string path, int seconds) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO at " + path_);
  watchdog_ = std::thread([this, seconds] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stop_) {
      if (std::chrono::steady_clock::now() >= deadline) {
        // Opening for writing without waiting succeeds only while a reader
        // has the FIFO open: that reader gets the end of the file.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          released_ = true;
          ::close(fd);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

FifoGuard::~FifoGuard() {
  stop_ = true;
  watchdog_.join();
}

}  // namespace testsupport
