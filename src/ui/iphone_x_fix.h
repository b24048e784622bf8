#pragma once
// The end screens are laid out for phones; on large screens that are not much taller than wide
// (tablets) they are shown a little smaller, once, when the scene starts.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class iPhoneXFix : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Object>> uiElements;
  std::vector<platform::Ref<platform::Object>> endScreens;

  void OnFirstActive() override;

  // Whether a screen of this many pixels at this density gets the smaller end screens.
  static bool Shrinks(int width, int height, float dpi);
};

}  // namespace game
