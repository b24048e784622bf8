#pragma once
// The Back button (Escape on a desktop): closes the screen on top; with none open, pauses a run
// under way, or else asks whether to quit.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

class BackButton : public platform::Component {
 public:
  platform::Ref<platform::Object> quitScreen;
  // Pauses play if a run is under way; true when it did.
  std::function<bool()> backInPlay;
  void OnFrame() override;
};

}  // namespace game
