#pragma once
// What the level builder asks of the ball: where it stands, and the passer whose hands it starts
// in on a procedural level. The ball (player/player.h) is the one implementation and is
// `current` while it exists.

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

class BallStart {
 public:
  static inline BallStart* current = nullptr;

  virtual platform::Vec3 BallPosition() const = 0;
  // `passer` is the level's first passer; the ball is handed to it at each start.
  virtual void StartWith(platform::Object& passer) = 0;

 protected:
  BallStart() = default;
  ~BallStart() = default;
};

}  // namespace game
