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
  // Taking a data folder into use also takes its lock (an advisory lock on DIR/.lock, held
  // until another folder is set or the process ends), so one game at a time works on a folder.
  // Empty when this process holds it; else why not (another process holds it: the text names
  // the folder). A folder that is not ours is left alone: nothing in it is cleared.
  static const std::string& DataFolderLockProblem();
  static bool DataFolderInUseByAnother();
  // Names the per-user data folder used when no path is set (the application's name).
  static void SetAppName(std::string name);
  static void SetAssetPath(std::string path);
};

}  // namespace platform
