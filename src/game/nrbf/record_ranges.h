#pragma once
// The valid range of every stored number. A loaded record with a value outside its range looks
// damaged (a flipped bit, or a file not written by the game); when no better record is at hand
// it is used with its values clamped into range, so no later arithmetic on them can overflow.

#include <string>
#include <vector>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"

namespace game {

// One description per member out of range ("savedKeysAmount 7 is outside 0..3").
std::vector<std::string> OutOfRange(const GameData& record);
std::vector<std::string> OutOfRange(const CheatData& record);

// Brings every member into range; one description per change.
std::vector<std::string> ClampToRanges(GameData& record);
std::vector<std::string> ClampToRanges(CheatData& record);

}  // namespace game
