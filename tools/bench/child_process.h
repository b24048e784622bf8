#pragma once
// The game (or the bare window) run as a child process, offscreen, its log read as it runs:
// what the whole-program benchmarks measure from outside.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct Child {
  pid_t pid = -1;
  int errorPipe = -1;
};

// Starts `args` with SDL offscreen and its stderr on a pipe.
Child Spawn(const std::vector<std::string>& args);

// Reads whatever the child wrote, without blocking; true once `marker` has been seen.
bool Drain(int fd, std::string& seen, const char* marker);

// The high-water mark of a process's resident size (VmHWM), in bytes; 0 once it has exited.
long HighWaterBytes(const std::string& statusFile);

// A child run until it logs `marker` (or `timeout` passes), then stopped: all it wrote and the
// peak of its resident size on the way.
struct Watched {
  std::string output;
  long peakBytes = 0;
  bool reached = false;
};
Watched WatchUntil(const std::vector<std::string>& args, const char* marker, double timeout);

// A data folder of the benchmark's own, gone with it.
struct TempDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("quintaro-bench-" + std::to_string(getpid()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// The autoplayer's line once it has played all its levels (a window then stays on the win screen).
constexpr const char* kAutoplayDone = "bot: every level played";

}  // namespace bench
