#pragma once
// Crash-safe storage of the two records.
//
// Each file we write is the record's own bytes (exactly what the runtime would write, and what
// it still reads: its reader stops at the record's end) followed by one line with a checksum of
// them, "save digest fnv1a64 HEX SIZE", so the record and its digest are replaced together by
// one rename. Files of the older form, the record alone with NAME.digest beside it, still load.
// Each save first rotates the current file to NAME.previous, so one earlier good save is always
// at hand. Saving goes through the atomic writer, so a crash or power loss mid-save leaves whole
// files.
//
// Loading tells the cases apart: the record; no file (a first run); or a file that looks
// damaged (not the record, a member name the record does not know, a value out of its range,
// a digest that does not match). A damaged file is kept aside (NAME.unreadable, .1, .2, ...,
// never overwritten), logged, and the previous save is used instead; with neither, the game
// carries on from the newest copy kept aside that holds a whole record, else as on a first run.
// Files written by the runtime have no digest and still load.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
  std::filesystem::path fromKeptAside;  // Loaded from this copy kept aside, no readable save being left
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

// The digest line of these bytes ("fnv1a64 HEX SIZE\n"), as it ends a save file or fills
// the NAME.digest file of the older form.
std::string DigestOf(std::string_view bytes);

// The file's bytes for a record's bytes: the record, then its digest line.
std::string Envelope(std::string_view record);

enum class DigestState {
  Inside,    // the envelope's digest matches the record
  Beside,    // NAME.digest (the older form) matches
  None,      // no digest to check (the runtime's files; a save stopped before its digest)
  Mismatch,  // a digest that is not the record's
};
struct SavedBytes {
  std::string_view record;  // the record's bytes, without the envelope
  DigestState digest = DigestState::None;
  std::string description;  // "its digest matches", "its digest does not match", ...
};
// Splits a save file's bytes into the record and what its digest says. `path` names the file,
// for the older form's NAME.digest; `staleDigestOk` is a digest line to take as no digest.
SavedBytes OpenSaved(const std::filesystem::path& path, std::string_view file,
                     const std::optional<std::string>& staleDigestOk = std::nullopt);

}  // namespace game
