#pragma once
// The Back button (Escape on a desktop): goes back through the screen stack (a layer over the
// screens first, then the top screen's own Back); with nothing to go back to, asks whether to
// quit.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class BackButton : public platform::Component {
 public:
  platform::Ref<platform::Object> quitScreen;
  void OnFrame() override;
};

}  // namespace game
