#include "level/the_level.h"

namespace game {

int TheLevel::MedalsFor(int throws) const {
  int medals = 0;
  while (medals < static_cast<int>(medalGoalAmounts.size()) && throws <= medalGoalAmounts[static_cast<std::size_t>(medals)])
    ++medals;
  return medals;
}

}  // namespace game
