#pragma once
// Test clips made with the ffmpeg command, run without a shell.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Five frames of a 64x48 picture (a moving test pattern unless `source` names another) at 10
// frames a second. A .ivf file is VP9, the shipped format; any other is MPEG-4 with a sound
// track to ignore.
inline bool MakeTestPatternClip(const std::filesystem::path& file, const std::string& source = "testsrc") {
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                   source + (source.find('=') == std::string::npos ? "=" : ":") + "size=64x48:rate=10"};
  if (file.extension() == ".ivf") {
    args.insert(args.end(), {"-t", "0.5", "-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-f", "ivf"});
  } else {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050", "-t", "0.5", "-c:v", "mpeg4",
                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
  }
  args.push_back(file.string());
  return RunProgram(std::move(args)) == 0;
}

inline std::size_t ThreadCount() {
  namespace fs = std::filesystem;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{}));
}

}  // namespace testing_support
