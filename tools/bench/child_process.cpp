#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace bench {

Child Spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) env.emplace_back(*e);
  }
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  child.errorPipe = fds[0];
  return child;
}

bool Drain(int fd, std::string& seen, const char* marker) {
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<size_t>(n));
  return seen.find(marker) != std::string::npos;
}

long HighWaterBytes(const std::string& statusFile) {
  std::ifstream in(statusFile);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024L;
  return 0;
}

Watched WatchUntil(const std::vector<std::string>& args, const char* marker, double timeout) {
  Watched w;
  Child child = Spawn(args);
  if (child.pid < 0) return w;
  fcntl(child.errorPipe, F_SETFL, O_NONBLOCK);
  const std::string statusFile = "/proc/" + std::to_string(child.pid) + "/status";
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  while (!w.reached && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(timeout)) {
    w.reached = Drain(child.errorPipe, w.output, marker);
    w.peakBytes = std::max(w.peakBytes, HighWaterBytes(statusFile));
    usleep(10000);
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.errorPipe);
  return w;
}

}  // namespace bench
