#pragma once
// The words the outside services put on screen (the rating prompt, the test ad network's card
// and banner), in the player's language: set whenever the services' screens appear or the
// language changes.

#include "platform/core/component.h"

namespace platform {
class ServiceScreens;
}

namespace game {

class ServiceTexts : public platform::Component {
 public:
  void OnFrame() override;

 private:
  const platform::ServiceScreens* filled_ = nullptr;
  int language_ = -1;
};

}  // namespace game
