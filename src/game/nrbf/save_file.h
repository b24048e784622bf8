#pragma once
// Crash-safe storage of the two records. Saving goes through the atomic writer, so a crash or
// power loss mid-save leaves the previous file whole. Loading tells three cases apart: the
// record, no file (a first run), or a file that is there but is not the record; that file is
// renamed to NAME.unreadable (NAME.unreadable.1, .2, ... when earlier ones exist), logged, and
// never overwritten, and the caller carries on as on a first run.

#include <filesystem>
#include <string>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"
#include "platform/storage/atomic_file.h"

namespace game {

inline constexpr const char* kGameSaveFileName = "/gameSaveData.dat";
inline constexpr const char* kCheatSaveFileName = "/cheatSaveData.dat";

// The files in the persistent data folder.
std::filesystem::path GameSavePath();
std::filesystem::path CheatSavePath();

enum class LoadStatus { Loaded, Missing, MovedAside };

template <typename R>
struct LoadOutcome {
  LoadStatus status = LoadStatus::Missing;
  R record;                        // the file's record when Loaded, else a new record
  std::string error;               // why the file was unreadable
  std::filesystem::path movedTo;   // where it went (empty if it could not be moved)
};

platform::WriteResult SaveRecord(const std::filesystem::path& path, const GameData& record);
platform::WriteResult SaveRecord(const std::filesystem::path& path, const CheatData& record);

// R is GameData or CheatData.
template <typename R>
LoadOutcome<R> LoadRecord(const std::filesystem::path& path);

}  // namespace game
