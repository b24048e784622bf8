#pragma once
// Operations of parts of the game that come in later work. Each one that is reached logs one
// line naming itself, so a run shows exactly which later behaviour it touched.

#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace game {

inline void NotBuiltYet(std::string_view operation) {
  platform::Log::Info("not built yet: " + std::string(operation));
}

}  // namespace game
