/*
 * Builds named game and cheat records whose values sit at the edges of what the fields can hold:
 * integer limits, absent against empty, long and non-ASCII text, and lists with leftover entries.
 * MakeList splits a written-out backing array into the list and its spare part. The two case
 * functions build their records afresh on each call, so a caller may change what it gets.
 */
#pragma once
// Records that exercise every corner of the stored form: shared by the round-trip unit tests,
// the interop tests against the runtime's serialiser, and the benchmark.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"

namespace testsupport {

// items: the whole backing array as 0/1; the first `size` entries are the list.
inline game::BoolList MakeList(std::string_view items, std::size_t size, std::int32_t version) {
  // MakeList("11011111", 3, 9) puts 110 in values and 11111 in spare. A size equal to the length
  // of items leaves spare empty.
  game::BoolList list;
  for (std::size_t i = 0; i < items.size(); ++i) (i < size ? list.values : list.spare).push_back(items[i] == '1');
  list.version = version;
  return list;
}

template <typename R>
struct NamedCase {
  std::string name;
  R record;
};

// A record as a player's device holds it after some levels: lists grown by appending.
inline game::GameData TypicalGameData() {
  // Members not assigned here keep the record's defaults.
  game::GameData d;
  d.isCompleted = true;
  d.SavedIsHapticOn = true;
  d.savedColorNumber = 3;
  d.savedUILevel = 27;
  d.savedAreaColorNumber = 2;
  d.savedPreviousScore = 1840;
  d.savedHighScore = 5320;
  d.savedRunsPlayed = 96;
  d.savedCurrentLevel = 31;
  d.savedActualCurrentLevel = 19;
  d.savedLevelScore = 1840;
  d.savedCoinAmount = 1275;
  d.savedAbGroupAdsName = "Level3_Ads";
  d.savedSkinPercentageUnlock = 60;
  // Sixteen entries with a size of 12 leave four in spare, the shape of a list whose storage has
  // grown beyond its length.
  d.savedUnlockedBalls = MakeList("1101001000000000", 12, 17);
  d.savedUnlockedCharacters = MakeList("1110000000000000", 12, 15);
  d.savedCurrentCharacterUnlockedAmount = 3;
  d.savedCurrentSelectedBallNumber = 3;
  d.savedKeysAmount = 2;
  d.timesSaved = 1;
  d.rewardedVideosWatched = 7;
  d.savedPowerUpsUnlocked = 4;
  return d;
}

inline std::vector<NamedCase<game::GameData>> GameDataCases() {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  std::vector<NamedCase<game::GameData>> cases;
  // The empty braces leave the record at its defaults, with no member set here.
  cases.push_back({"defaults", {}});
  cases.push_back({"typical", TypicalGameData()});

  game::GameData maxima;
  maxima.isCompleted = maxima.SavedIsHapticOn = maxima.savedHasRated = maxima.savedIsSoundOn = maxima.savedHasPowerUp = true;
  // The braced list needs all its pointers to have one type, so a member of another type added
  // here would not compile. A new integer member has to be added by hand to be tested at its
  // maximum.
  for (auto* p : {&maxima.savedColorNumber, &maxima.savedUILevel, &maxima.savedAreaColorNumber, &maxima.savedPreviousScore,
                  &maxima.savedHighScore, &maxima.savedRunsPlayed, &maxima.savedCurrentLevel, &maxima.savedActualCurrentLevel,
                  &maxima.savedLevelScore, &maxima.savedCoinAmount, &maxima.savedSkinPercentageUnlock,
                  &maxima.savedCurrentCharacterUnlockedAmount, &maxima.savedCurrentSelectedBallNumber, &maxima.savedKeysAmount,
                  &maxima.timesSaved, &maxima.rewardedVideosWatched, &maxima.savedPowerUpsUnlocked}) {
    *p = kMax;
  }
  maxima.savedAbGroupAdsName = std::string(300, 'x');  // a two-byte length prefix
  maxima.savedUnlockedBalls = MakeList("111111111111", 12, kMax);
  // Two hundred entries, all inside the list, make this far longer than the 12 used for the balls.
  maxima.savedUnlockedCharacters = MakeList(std::string(200, '1'), 200, kMax);
  cases.push_back({"maxima", maxima});

  game::GameData negatives;
  // The lowest value has no positive counterpart in 32 bits, so code that negates it or drops the
  // sign shows up here.
  negatives.savedCoinAmount = kMin;
  negatives.savedHighScore = -1;
  negatives.savedCurrentLevel = -7;
  negatives.savedKeysAmount = -3;
  negatives.timesSaved = kMin;
  negatives.savedIsSoundOn = false;
  negatives.savedUnlockedBalls = MakeList("10", 2, -5);
  cases.push_back({"negatives", negatives});

  game::GameData empty;
  // An empty string and empty lists are present values. Members prints them as s: and as a list of
  // size 0, not as null.
  empty.savedAbGroupAdsName = "";
  empty.savedUnlockedBalls = game::BoolList{};
  empty.savedUnlockedCharacters = game::BoolList{};
  cases.push_back({"empty_lists", empty});

  game::GameData oneEmpty;
  // A filled list beside an empty one shows whether the two are handled independently.
  oneEmpty.savedUnlockedBalls = MakeList("1010", 4, 4);
  oneEmpty.savedUnlockedCharacters = game::BoolList{};
  cases.push_back({"one_empty_list", oneEmpty});

  game::GameData spare;  // entries past _size left set by an earlier, longer list
  // One list is absent while the other is present.
  spare.savedUnlockedBalls = std::nullopt;
  spare.savedUnlockedCharacters = MakeList("11011111", 3, 9);
  spare.savedAbGroupAdsName = "RewardedContinue";
  cases.push_back({"items_past_size", spare});

  game::GameData unicode;
  // The text mixes characters of two, three and four bytes in UTF-8, so its byte length differs
  // from its character count. The last one also takes two units in UTF-16.
  unicode.savedAbGroupAdsName = "Ünïcödé – 日本語 🎮";
  unicode.savedUnlockedBalls = MakeList("100000000000", 12, 12);
  unicode.savedUnlockedCharacters = MakeList("110000000000", 12, 12);
  cases.push_back({"non_ascii", unicode});
  return cases;
}

inline std::vector<NamedCase<game::CheatData>> CheatDataCases() {
  std::vector<NamedCase<game::CheatData>> cases;
  cases.push_back({"cheat_defaults", {}});
  // The values are given by position, with no member names to reveal two integers that have been
  // swapped.
  game::CheatData all{true, true, true, std::numeric_limits<std::int32_t>::max(), true,
                      std::numeric_limits<std::int32_t>::max(), 3, 4, 99, true};
  cases.push_back({"cheat_maxima", all});
  // Flags that alternate, and integers that are negative, zero and positive, make a value that
  // lands in the wrong member easier to notice.
  game::CheatData mixed{true, false, true, -1, false, 12, 2, std::numeric_limits<std::int32_t>::min(), 0, false};
  cases.push_back({"cheat_mixed", mixed});
  return cases;
}

}  // namespace testsupport
