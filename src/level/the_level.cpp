#include "level/the_level.h"

#include "platform/core/object.h"
#include "player/bob.h"

namespace game {

void TheLevel::Init() { m_Bobs = object().GetComponentsInChildren<Bob>(); }

int TheLevel::MedalsFor(int throws) const {
  int medals = 0;
  while (medals < static_cast<int>(medalGoalAmounts.size()) && throws <= medalGoalAmounts[static_cast<std::size_t>(medals)])
    ++medals;
  return medals;
}

}  // namespace game
