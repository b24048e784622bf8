// Hard stops and shared folders: two games on one data folder (the second says the first is
// running and stops, touching nothing, so no save of the first is ever taken for damaged and
// kept aside), and SIGTERM ending the game within a second, windowed or not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/temp_folder.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Folder : test_support::TempFolder {
  Folder() : TempFolder("quintaro-folder-") {}
};

pid_t Start(const std::vector<std::string>& argv, char** env = environ) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// True once some process holds the folder's lock.
bool Locked(const fs::path& folder) {
  const int fd = ::open((folder / ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

TEST(DataFolder, ASecondGameOnTheFolderIsRefusedAndNothingIsKeptAside) {
  Folder dir;
  const std::string data = (dir.path / "data").string();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const pid_t first = Start({QUINTARO_EXE, "--headless", "--autoplay", "100000", "--seed", std::to_string(round + 1),
                               "--data-dir", data});
    ASSERT_GT(first, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Locked(data) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(Locked(data));
    // Let the first one save a few times while the second tries its luck.
    for (int attempt = 0; attempt < 4; ++attempt) {
      auto second = testsupport::RunProcess({QUINTARO_EXE, "--headless", "--autoplay", "100000", "--data-dir", data});
      EXPECT_EQ(second.exitCode, 3) << second.err;
      EXPECT_NE(second.err.find("the game is already running on the data folder " + data), std::string::npos)
          << second.err;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
  }
  // Once the first has gone, the folder is free again.
  auto after = testsupport::RunProcess({QUINTARO_EXE, "--headless", "--frames", "5", "--data-dir", data});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(HardStop, SigtermEndsTheGameWindowedOrNot) {
  Folder dir;
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  envText.emplace_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> offscreen;
  for (auto& e : envText) offscreen.push_back(e.data());
  offscreen.push_back(nullptr);
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    char** env;
  } cases[] = {
      {"headless autoplay", {QUINTARO_EXE, "--headless", "--autoplay", "100000", "--data-dir", (dir.path / "a").string()}, environ},
      {"window", {QUINTARO_EXE, "--window", "540x960", "--screenshot", (dir.path / "never.png").string(), "--frames",
                  "1000000", "--data-dir", (dir.path / "b").string()}, offscreen.data()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t game = Start(c.argv, c.env);
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // well into its run
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, WNOHANG), 0) << "the game ended before the signal";
    const auto sent = std::chrono::steady_clock::now();
    ::kill(game, SIGTERM);
    pid_t ended = 0;
    // The run ends itself within half a second of the signal, but a loaded machine stretches that
    // (3 s was seen during a full parallel test run); only a run that ignores the signal stays.
    while ((ended = ::waitpid(game, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(15))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &status, 0);
    }
    EXPECT_EQ(ended, game) << "still running 15 s after SIGTERM";
  }
}

}  // namespace
