#pragma once
// Crash-safe storage of the two records.
//
// Beside each file we write sits NAME.digest, a checksum of its bytes (the record's own bytes
// stay exactly what the runtime would write), and each save first rotates the current file to
// NAME.previous, so one earlier good save is always at hand. Saving goes through the atomic
// writer, so a crash or power loss mid-save leaves whole files.
//
// Loading tells the cases apart: the record; no file (a first run); or a file that looks
// damaged (not the record, a member name the record does not know, a value out of its range,
// a digest that does not match). A damaged file is kept aside (NAME.unreadable, .1, .2, ...,
// never overwritten), logged, and the previous save is used instead; with neither, the game
// carries on as on a first run. Files written by the runtime have no digest and still load.

#include <filesystem>
#include <string>
#include <vector>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"
#include "platform/storage/atomic_file.h"

namespace game {

inline constexpr const char* kGameSaveFileName = "/gameSaveData.dat";
inline constexpr const char* kCheatSaveFileName = "/cheatSaveData.dat";

// The files in the persistent data folder.
std::filesystem::path GameSavePath();
std::filesystem::path CheatSavePath();

// The companions of a save file.
std::filesystem::path DigestPath(const std::filesystem::path& save);
std::filesystem::path PreviousPath(const std::filesystem::path& save);

enum class LoadStatus { Loaded, Missing, MovedAside };

template <typename R>
struct LoadOutcome {
  LoadStatus status = LoadStatus::Missing;
  R record;                        // the record used when Loaded, else a new record
  bool fromPrevious = false;       // Loaded from NAME.previous because the current file was not usable
  std::vector<std::string> clamped;  // values brought into range (only when no undamaged save was at hand)
  std::string error;               // why the current file was not used
  std::filesystem::path movedTo;   // where a damaged current file went (empty if none or it could not move)
};

platform::WriteResult SaveRecord(const std::filesystem::path& path, const GameData& record);
platform::WriteResult SaveRecord(const std::filesystem::path& path, const CheatData& record);

// R is GameData or CheatData.
template <typename R>
LoadOutcome<R> LoadRecord(const std::filesystem::path& path);

// True when the save or its previous copy exists.
bool RecordExists(const std::filesystem::path& path);
// Removes the save with its digest and previous copy; false (logged) when one could not go.
bool DeleteRecord(const std::filesystem::path& path);

// The digest line written beside a file with these bytes.
std::string DigestOf(std::string_view bytes);

}  // namespace game
