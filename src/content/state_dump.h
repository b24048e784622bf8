#pragma once
// The live game state as one JSON object, for QA runs and tests (--dump-state).

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json DumpState();

}  // namespace game
