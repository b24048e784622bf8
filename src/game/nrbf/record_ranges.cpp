#include "game/nrbf/record_ranges.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "game/nrbf/record_fields.h"

namespace game {
namespace {

struct Range {
  std::string_view member;
  std::int32_t lo, hi;
};

// Generous bounds: far past anything a player reaches, far short of where the game's own
// arithmetic (a level's points, coin sums, the next level number) could overflow.
constexpr std::int32_t kBig = 1'000'000'000;
constexpr std::int32_t kLevels = 10'000'000;
constexpr Range kGameRanges[] = {
    {"savedColorNumber", 0, 63},
    {"savedUILevel", 0, kLevels},
    {"savedAreaColorNumber", 0, 3},
    {"savedPreviousScore", 0, kBig},
    {"savedHighScore", 0, kBig},
    {"savedRunsPlayed", 0, kBig},
    {"savedCurrentLevel", 0, kLevels},
    {"savedActualCurrentLevel", 0, 100'000},
    {"savedLevelScore", 0, kBig},
    {"savedCoinAmount", 0, kBig},
    {"savedSkinPercentageUnlock", 0, 1000},
    {"savedCurrentCharacterUnlockedAmount", 0, 64},
    {"savedCurrentSelectedBallNumber", 0, 63},
    {"savedKeysAmount", 0, 3},
    {"timesSaved", 0, kBig},
    {"rewardedVideosWatched", 0, kBig},
    {"savedPowerUpsUnlocked", 0, 64},
};
// The shop keeps one flag per item; a list far longer is not ours.
constexpr std::size_t kMaxListEntries = 64;

const Range* RangeOf(std::string_view member) {
  for (const auto& r : kGameRanges)
    if (r.member == member) return &r;
  return nullptr;
}

// Calls report(description) for each member out of range, fixing it first when `fix`.
template <typename F>
void Walk(GameData& record, bool fix, F&& report) {
  VisitFields(record, [&](std::string_view name, auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::int32_t>) {
      const Range* r = RangeOf(name);
      if (!r || (field >= r->lo && field <= r->hi)) return;
      std::string what = std::string(name) + " " + std::to_string(field) + " is outside " + std::to_string(r->lo) +
                         ".." + std::to_string(r->hi);
      if (fix) {
        field = std::clamp(field, r->lo, r->hi);
        what += "; using " + std::to_string(field);
      }
      report(std::move(what));
    } else if constexpr (std::is_same_v<T, std::optional<BoolList>>) {
      if (!field || field->values.size() <= kMaxListEntries) return;
      std::string what = std::string(name) + " has " + std::to_string(field->values.size()) + " entries, over " +
                         std::to_string(kMaxListEntries);
      if (fix) {
        field->values.resize(kMaxListEntries);
        field->spare.clear();
        what += "; keeping the first " + std::to_string(kMaxListEntries);
      }
      report(std::move(what));
    }
  });
}

}  // namespace

std::vector<std::string> OutOfRange(const GameData& record) {
  GameData copy = record;
  std::vector<std::string> out;
  Walk(copy, false, [&](std::string s) { out.push_back(std::move(s)); });
  return out;
}

std::vector<std::string> ClampToRanges(GameData& record) {
  std::vector<std::string> out;
  Walk(record, true, [&](std::string s) { out.push_back(std::move(s)); });
  return out;
}

// The developer options hold a tester's choices (a level number may be anything they typed);
// the game checks them where it uses them.
std::vector<std::string> OutOfRange(const CheatData&) { return {}; }
std::vector<std::string> ClampToRanges(CheatData&) { return {}; }

}  // namespace game
