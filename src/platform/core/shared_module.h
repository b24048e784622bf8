#pragma once
// A shared library the engine loads on first use instead of at launch, so a run that never needs
// what it wraps (video, the network) never maps it or its dependencies. Loaded once, by the first
// caller, and kept for the rest of the process: the libraries behind it do not all survive
// being unloaded. A module that cannot load gives every caller the same reason.

#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SharedModule {
 public:
  // Files tried in order; the first that loads is used.
  explicit SharedModule(std::vector<std::string> candidates);
  // The file of that name beside the executable, then `builtPath` (where the build put it, for
  // tests and tools run from the build tree).
  static std::vector<std::string> BesideTheExecutableThen(const std::string& builtPath);

  // Thread-safe. nullptr with `error` set when the module does not load or lacks the symbol.
  void* Symbol(const char* name, std::string& error);

 private:
  std::vector<std::string> candidates_;
  std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string file_;
  std::string error_;
};

}  // namespace platform
