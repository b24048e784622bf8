#pragma once
// On every level template's root: the level's medal goals.

#include <array>

#include "platform/core/component.h"

namespace game {

class TheLevel : public platform::Component {
 public:
  // The most throws that still earn bronze, silver, gold.
  std::array<int, 3> medalGoalAmounts{0, 0, 0};

  // The medals a level finished in `throws` earns, in order: 0 none (the level is lost), then
  // bronze, silver, gold. The one medal rule, for the end screen, the HUD and the autoplayer.
  int MedalsFor(int throws) const;
};

}  // namespace game
