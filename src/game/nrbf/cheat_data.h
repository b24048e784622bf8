#pragma once
// The developer options record, member for member as stored in "/cheatSaveData.dat" (class
// Cheats+CheatData). Names, order and types are the file's contract.

#include <cstdint>

namespace game {

struct CheatData {
  bool savedCheatsEnabled = false;
  bool savedUiCheatsActive = false;
  bool savedAdsCheatsActive = false;
  std::int32_t savedCheatsPowerupNumber = 0;
  bool savedSkinsUnlockedCheatsActive = false;
  std::int32_t savedCheatsLevelNumber = 0;
  std::int32_t savedCheatsAreaNumber = 0;
  std::int32_t savedCheatsColorNumber = 0;
  std::int32_t savedCheatsUILevelNumber = 0;
  bool savedKeysActive = false;

  bool operator==(const CheatData&) const = default;
};

}  // namespace game
