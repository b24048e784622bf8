#pragma once
// A FIFO planted where the game expects a file, and a guard that tells a hang from a return:
// the call runs on a thread, and if it is still blocked after the limit, both ends of the FIFO
// are opened and closed so the stuck open() or read() returns and the test ends cleanly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace testsupport {

struct Fifo {
  std::filesystem::path path;
  explicit Fifo(std::filesystem::path p) : path(std::move(p)) { ::mkfifo(path.c_str(), 0644); }
  ~Fifo() { ::unlink(path.c_str()); }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;
};

// True when f() returned within `limit`.
template <class F>
bool ReturnsDespiteFifo(const std::filesystem::path& fifo, F&& f,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  auto done = std::async(std::launch::async, std::forward<F>(f));
  if (done.wait_for(limit) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
      int fd = ::open(fifo.c_str(), flags);
      if (fd >= 0) ::close(fd);
    }
  }
  return false;
}

}  // namespace testsupport
