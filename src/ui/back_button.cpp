#include "ui/back_button.h"

#include "platform/input/input.h"
#include "platform/ui/kit.h"

namespace game {

void BackButton::OnFrame() {
  if (!platform::Input::backPressed()) return;
  if (platform::ui::ModalLayer::CloseTopmost()) return;
  if (backInPlay && backInPlay()) return;
  if (auto* q = quitScreen.get()) q->SetActive(true);
}

}  // namespace game
