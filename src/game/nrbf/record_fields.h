/*
 * Describes GameData and CheatData at compile time: traits give each record's serialised class
 * name and member count, and a VisitFields overload hands each member's stored name and a
 * reference to it to a callback. The fields differ in type, so the callback must be generic and
 * usually picks its handling with if constexpr. Callers that read and callers that fill a record
 * use the same overload. The assertions at the end tie the stated counts to the visitor lists, so
 * a change to one without the other stops the build.
 */
#pragma once
// The member list of each stored record, in file order, as one visitor per record: the writer,
// the graph mapping and the JSON form all walk the same list, so they cannot drift apart.
// f(name, member) is called once per member with a (const) reference to the field.

#include <concepts>
#include <string_view>
#include <type_traits>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"

namespace game {

// Declared without a body, so using the traits with a type that has no specialisation below fails
// to compile.
template <typename R>
struct RecordTraits;

template <>
struct RecordTraits<GameData> {
  // The plus sign is how .NET writes a nested type: GameData declared inside GameManager.
  static constexpr std::string_view className = "GameManager+GameData";
  static constexpr int memberCount = 25;
};

template <>
struct RecordTraits<CheatData> {
  static constexpr std::string_view className = "Cheats+CheatData";
  static constexpr int memberCount = 10;
};

// Self deduces to GameData or const GameData, so one body yields writable or read-only references.
// The constraint strips const before comparing, which keeps this overload apart from the CheatData
// one.
template <typename Self, typename F>
  requires std::same_as<std::remove_const_t<Self>, GameData>
constexpr void VisitFields(Self& d, F&& f) {
  // These strings are the names found in existing saves. After a rename, an old file carries a
  // member the record lacks, and the save loader treats that file as damaged.
  f(std::string_view("isCompleted"), d.isCompleted);
  f(std::string_view("SavedIsHapticOn"), d.SavedIsHapticOn);
  // The range table looks up its limits by the same strings, so an Int32 member whose name has no
  // entry there goes unchecked.
  f(std::string_view("savedColorNumber"), d.savedColorNumber);
  f(std::string_view("savedUILevel"), d.savedUILevel);
  f(std::string_view("savedAreaColorNumber"), d.savedAreaColorNumber);
  f(std::string_view("savedPreviousScore"), d.savedPreviousScore);
  f(std::string_view("savedHighScore"), d.savedHighScore);
  f(std::string_view("savedRunsPlayed"), d.savedRunsPlayed);
  f(std::string_view("savedCurrentLevel"), d.savedCurrentLevel);
  f(std::string_view("savedActualCurrentLevel"), d.savedActualCurrentLevel);
  f(std::string_view("savedLevelScore"), d.savedLevelScore);
  f(std::string_view("savedCoinAmount"), d.savedCoinAmount);
  f(std::string_view("savedHasRated"), d.savedHasRated);
  f(std::string_view("savedAbGroupAdsName"), d.savedAbGroupAdsName);
  f(std::string_view("savedSkinPercentageUnlock"), d.savedSkinPercentageUnlock);
  f(std::string_view("savedUnlockedBalls"), d.savedUnlockedBalls);
  f(std::string_view("savedUnlockedCharacters"), d.savedUnlockedCharacters);
  f(std::string_view("savedCurrentCharacterUnlockedAmount"), d.savedCurrentCharacterUnlockedAmount);
  f(std::string_view("savedCurrentSelectedBallNumber"), d.savedCurrentSelectedBallNumber);
  f(std::string_view("savedKeysAmount"), d.savedKeysAmount);
  f(std::string_view("savedIsSoundOn"), d.savedIsSoundOn);
  f(std::string_view("timesSaved"), d.timesSaved);
  f(std::string_view("rewardedVideosWatched"), d.rewardedVideosWatched);
  f(std::string_view("savedPowerUpsUnlocked"), d.savedPowerUpsUnlocked);
  f(std::string_view("savedHasPowerUp"), d.savedHasPowerUp);
}

template <typename Self, typename F>
  requires std::same_as<std::remove_const_t<Self>, CheatData>
constexpr void VisitFields(Self& d, F&& f) {
  f(std::string_view("savedCheatsEnabled"), d.savedCheatsEnabled);
  f(std::string_view("savedUiCheatsActive"), d.savedUiCheatsActive);
  f(std::string_view("savedAdsCheatsActive"), d.savedAdsCheatsActive);
  f(std::string_view("savedCheatsPowerupNumber"), d.savedCheatsPowerupNumber);
  f(std::string_view("savedSkinsUnlockedCheatsActive"), d.savedSkinsUnlockedCheatsActive);
  f(std::string_view("savedCheatsLevelNumber"), d.savedCheatsLevelNumber);
  f(std::string_view("savedCheatsAreaNumber"), d.savedCheatsAreaNumber);
  f(std::string_view("savedCheatsColorNumber"), d.savedCheatsColorNumber);
  f(std::string_view("savedCheatsUILevelNumber"), d.savedCheatsUILevelNumber);
  f(std::string_view("savedKeysActive"), d.savedKeysActive);
}

// The member count a file states must be the number of members the visitor writes.
template <typename R>
consteval int VisitedMemberCount() {
  // Evaluated by the compiler, so a value-initialised record must be usable in a constant
  // expression.
  R record{};
  int count = 0;
  // Counts calls only: 25 calls satisfy GameData whatever their names or order.
  VisitFields(record, [&count](std::string_view, const auto&) { ++count; });
  return count;
}
static_assert(VisitedMemberCount<GameData>() == RecordTraits<GameData>::memberCount,
              "GameData: memberCount must match the members VisitFields lists");
static_assert(VisitedMemberCount<CheatData>() == RecordTraits<CheatData>::memberCount,
              "CheatData: memberCount must match the members VisitFields lists");

}  // namespace game
