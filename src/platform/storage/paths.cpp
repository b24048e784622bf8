#include "platform/storage/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

#ifndef DEFAULT_ASSET_DIR
#define DEFAULT_ASSET_DIR "assets"
#endif

namespace platform {
namespace {

// "/tmp/x//" becomes "/tmp/x", while a lone "/" is kept because it names the root.
std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string& AppName() {
  static std::string name = "app";
  return name;
}

// The XDG data home, as a desktop SDL build would use; resolved once.
std::string DefaultDataPath() {
  std::string base;
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = std::filesystem::temp_directory_path().string();
  }
  return base + "/" + AppName();
}

std::string& DataPath() {
  static std::string path;
  return path;
}
std::string& AssetDir() {
  static std::string path = DEFAULT_ASSET_DIR;
  return path;
}

struct FolderLock {
  int fd = -1;
  bool heldByAnother = false;
  std::string problem;
};
FolderLock& Lock() {
  static FolderLock lock;
  return lock;
}

// An flock is tied to the open file, so the kernel lets go of it however the process ends,
// a kill included; the descriptor is not passed on to programs this one starts.
void TakeLock(const std::string& folder) {
  FolderLock& lock = Lock();
  if (lock.fd >= 0) ::close(lock.fd);
  lock = {};
  const std::string file = folder + "/.lock";
  lock.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (lock.fd < 0) {
    // A folder we cannot lock (read-only, no permission) is used as before: its writes fail
    // and say so on their own.
    lock.problem = "cannot lock " + file + ": " + std::strerror(errno);
    return;
  }
  if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(lock.fd);
    lock.fd = -1;
    lock.heldByAnother = error == EWOULDBLOCK;
    lock.problem = lock.heldByAnother ? "the game is already running on the data folder " + folder
                                      : "cannot lock " + file + ": " + std::strerror(error);
  }
}

// Also clears what interrupted saves left behind, once, when the folder is taken into use
// (only by the process that holds it: another's save in flight is not ours to clear).
void EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("cannot create data folder " + path + ": " + ec.message());
  TakeLock(path);
  if (Lock().heldByAnother) return;
  if (int n = RemoveStaleTempFiles(path)) Log::Info("removed " + std::to_string(n) + " unfinished save file(s) from " + path);
}

}  // namespace

const std::string& Paths::PersistentDataPath() {
  // An empty string marks the folder as not resolved yet. SetAppName therefore has to run before
  // the first call, since a later name no longer alters the path. The returned reference is to the
  // shared string, so it shows later changes too.
  if (DataPath().empty()) {
    DataPath() = DefaultDataPath();
    EnsureFolder(DataPath());
  }
  return DataPath();
}

const std::string& Paths::AssetPath() { return AssetDir(); }

const std::string& Paths::DataFolderLockProblem() {
  PersistentDataPath();
  return Lock().problem;
}

bool Paths::DataFolderInUseByAnother() {
  PersistentDataPath();
  return Lock().heldByAnother;
}

void Paths::SetPersistentDataPath(std::string path) {
  DataPath() = StripSlash(std::move(path));
  EnsureFolder(DataPath());
}

void Paths::SetAppName(std::string name) {
  if (!name.empty()) AppName() = std::move(name);
}

void Paths::SetAssetPath(std::string path) { AssetDir() = StripSlash(std::move(path)); }

}  // namespace platform
