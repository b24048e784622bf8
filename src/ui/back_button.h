#pragma once
// The Back button (Escape on a desktop): closes the screen on top; with none open, asks whether
// to quit.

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
