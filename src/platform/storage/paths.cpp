/*
 * Holds the data folder, asset folder and application name as function-local statics that the
 * Paths methods read and replace. The data folder is resolved on first request unless it was set
 * earlier, and either way EnsureFolder prepares it. There is no locking here.
 */
#include "platform/storage/paths.h"

#include <cstdlib>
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

// Also clears what interrupted saves left behind, once, when the folder is taken into use.
void EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("cannot create data folder " + path + ": " + ec.message());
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

void Paths::SetPersistentDataPath(std::string path) {
  DataPath() = StripSlash(std::move(path));
  EnsureFolder(DataPath());
}

void Paths::SetAppName(std::string name) {
  if (!name.empty()) AppName() = std::move(name);
}

void Paths::SetAssetPath(std::string path) { AssetDir() = StripSlash(std::move(path)); }

}  // namespace platform
