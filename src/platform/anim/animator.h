#pragma once
// Animation state as the game sets it: named boolean parameters and a playback speed. Whatever
// draws a pose (the character rig) reads them; the animator itself holds no clips.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Animator : public Component {
 public:
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  // A parameter never set reads false.
  bool GetBool(std::string_view name) const;
  const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }

 private:
  std::vector<std::pair<std::string, bool>> parameters_;  // few per animator: a flat list is fastest
};

}  // namespace platform
