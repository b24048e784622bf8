#pragma once
// The saved game record, member for member as stored in "/gameSaveData.dat" (class
// GameManager+GameData). Names, order and types are the file's contract with existing saves:
// do not rename, reorder or retype a member.

#include <cstdint>
#include <optional>
#include <string>

#include "game/nrbf/bool_list.h"

namespace game {

struct GameData {
  bool isCompleted = false;
  bool SavedIsHapticOn = false;
  std::int32_t savedColorNumber = 0;
  std::int32_t savedUILevel = 0;
  std::int32_t savedAreaColorNumber = 0;
  std::int32_t savedPreviousScore = 0;
  std::int32_t savedHighScore = 0;
  std::int32_t savedRunsPlayed = 0;
  std::int32_t savedCurrentLevel = 0;
  std::int32_t savedActualCurrentLevel = 0;
  std::int32_t savedLevelScore = 0;
  std::int32_t savedCoinAmount = 0;
  bool savedHasRated = false;
  std::optional<std::string> savedAbGroupAdsName;
  std::int32_t savedSkinPercentageUnlock = 0;
  std::optional<BoolList> savedUnlockedBalls;
  std::optional<BoolList> savedUnlockedCharacters;
  std::int32_t savedCurrentCharacterUnlockedAmount = 0;
  std::int32_t savedCurrentSelectedBallNumber = 0;
  std::int32_t savedKeysAmount = 0;
  bool savedIsSoundOn = true;  // the one member a new record does not start at zero
  std::int32_t timesSaved = 0;
  std::int32_t rewardedVideosWatched = 0;
  std::int32_t savedPowerUpsUnlocked = 0;
  bool savedHasPowerUp = false;

  bool operator==(const GameData&) const = default;
};

}  // namespace game
