#include "ui/back_button.h"

#include "platform/input/input.h"
#include "platform/ui/kit.h"
#include "platform/ui/screen_stack.h"

namespace game {

void BackButton::OnFrame() {
  if (!platform::Input::backPressed()) return;
  if (auto* screens = platform::ui::ScreenStack::Find()) {
    if (screens->Back()) return;
  } else if (platform::ui::ModalLayer::CloseTopmost()) {
    return;
  }
  if (auto* q = quitScreen.get()) q->SetActive(true);
}

}  // namespace game
