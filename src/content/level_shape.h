#pragma once
// What a level piece looks like: a procedural primitive in one of the shared materials. The
// renderer draws objects that carry one; disabling it hides the look and keeps the object.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class LevelShape : public platform::Component {
 public:
  std::string shape = "box";        // box, sphere, cylinder, torus, cone, capsule
  std::string material = "platform";  // platform, ground, player, goal, coin, key, water, danger, prop
  platform::Vec3 size{1.0f};
};

}  // namespace game
