#include "platform/app/termination.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/core/log.h"

namespace platform {
namespace {

std::atomic<bool> g_requested{false};
int g_wake[2] = {-1, -1};

// Only what is safe in a signal handler: one write to a pipe.
void OnSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  const int saved = errno;
  (void)!::write(g_wake[1], &number, 1);
  errno = saved;
}

void Watch() {
  unsigned char signal = 0;
  while (::read(g_wake[0], &signal, 1) != 1) {
    if (errno != EINTR) return;
  }
  Log::Info(std::string("received ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "; ending the run");
  g_requested = true;
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::_exit(128 + signal);
}

}  // namespace

void InstallTerminationHandler() {
  static const bool installed = [] {
    if (::pipe2(g_wake, O_CLOEXEC) != 0) return false;
    std::thread(Watch).detach();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

bool TerminationRequested() { return g_requested.load(); }

}  // namespace platform
