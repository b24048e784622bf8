#pragma once
// A burst of confetti on the interface: pieces fly out from the object's centre, tumble and fade.
// The reward bursts of the end screens are made of it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class ConfettiBurst : public platform::Component {
 public:
  int count = 36;
  float distance = 420;  // canvas units a piece flies at most
  float duration = 1.1f;
  float pieceSize = 26;
  bool playOnAwake = false;
  std::vector<platform::Vec4> colors{{1.0f, 0.78f, 0.18f, 1}, {0.3f, 0.8f, 1.0f, 1}, {1.0f, 0.38f, 0.55f, 1},
                                     {0.45f, 0.9f, 0.45f, 1}, {1, 1, 1, 1}};

  void OnFirstActive() override {
    if (playOnAwake) Play();
  }
  void Play();
};

}  // namespace game
