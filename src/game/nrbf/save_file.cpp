#include "game/nrbf/save_file.h"

#include <system_error>

#include "game/nrbf/record_codec.h"
#include "platform/core/log.h"
#include "platform/storage/paths.h"

namespace game {
namespace {

// A real record is about 1.3 KB; anything far larger is not one and is not read into memory.
constexpr std::size_t kMaxRecordFileBytes = 1 << 20;

}  // namespace

std::filesystem::path GameSavePath() { return platform::Paths::PersistentDataPath() + kGameSaveFileName; }
std::filesystem::path CheatSavePath() { return platform::Paths::PersistentDataPath() + kCheatSaveFileName; }

platform::WriteResult SaveRecord(const std::filesystem::path& path, const GameData& record) {
  auto result = platform::WriteFileAtomic(path, Encode(record));
  if (!result) platform::Log::Error("save failed: " + result.error);
  return result;
}

platform::WriteResult SaveRecord(const std::filesystem::path& path, const CheatData& record) {
  auto result = platform::WriteFileAtomic(path, Encode(record));
  if (!result) platform::Log::Error("save failed: " + result.error);
  return result;
}

template <typename R>
LoadOutcome<R> LoadRecord(const std::filesystem::path& path) {
  LoadOutcome<R> outcome;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return outcome;  // first run

  Decoded<R> decoded;
  if (auto bytes = platform::ReadFile(path, kMaxRecordFileBytes)) {
    decoded = Decode<R>(*bytes);
  } else {
    decoded.error = "cannot be read or is over " + std::to_string(kMaxRecordFileBytes) + " bytes";
  }
  if (decoded) {
    outcome.status = LoadStatus::Loaded;
    outcome.record = std::move(decoded.record);
    return outcome;
  }
  outcome.status = LoadStatus::MovedAside;
  outcome.error = std::move(decoded.error);
  outcome.movedTo = platform::MoveAside(path);
  platform::Log::Warn(path.string() + " is unreadable (" + outcome.error + "); " +
                      (outcome.movedTo.empty() ? std::string("left in place")
                                               : "moved to " + outcome.movedTo.string()) +
                      ", starting fresh");
  return outcome;
}

template LoadOutcome<GameData> LoadRecord<GameData>(const std::filesystem::path&);
template LoadOutcome<CheatData> LoadRecord<CheatData>(const std::filesystem::path&);

}  // namespace game
