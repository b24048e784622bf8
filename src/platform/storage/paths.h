#pragma once
// Where the game keeps its files. The persistent data folder is the per-user preference path
// unless --data-dir (or a test) sets it; the asset folder holds read-only shipped data.
// Both are returned without a trailing slash, so "/gameSaveData.dat" can be appended.

#include <string>

namespace platform {

class Paths {
 public:
  static const std::string& PersistentDataPath();
  static const std::string& AssetPath();
  static void SetPersistentDataPath(std::string path);  // created if missing
  // Names the per-user data folder used when no path is set (the application's name).
  static void SetAppName(std::string name);
  static void SetAssetPath(std::string path);
};

}  // namespace platform
