#include "ui/back_button.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/kit.h"
#include "platform/ui/screen_stack.h"
#include "services/screen_names.h"

namespace game {

void BackButton::OnFrame() {
  if (!platform::Input::backPressed()) return;
  // A screen on top that Back does not simply close answers with its own button.
  if (auto* top = platform::ui::ModalLayer::Topmost(); top && !top->closeOnBack) {
    if (auto* target = top->GetComponent<BackTarget>()) target->Press();
    return;
  }
  if (auto* screens = platform::ui::ScreenStack::Find()) {
    if (screens->Back()) return;
  } else if (platform::ui::ModalLayer::CloseTopmost()) {
    return;
  }
  if (BackTarget::PressTopmost()) return;
  if (backInPlay && backInPlay()) return;
  screens::Show(screens::kQuit);
}

void BackTarget::OnEnable() {
  std::erase(shown_, this);
  shown_.push_back(this);
}

void BackTarget::OnDisable() { std::erase(shown_, this); }
void BackTarget::OnDestroy() { std::erase(shown_, this); }

BackTarget* BackTarget::Topmost() {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

void BackTarget::Press() {
  Button* b = button.get();
  if (b && b->IsInteractable()) b->onClick.Invoke();
}

bool BackTarget::PressTopmost() {
  BackTarget* top = Topmost();
  if (!top) return false;
  top->Press();
  return true;
}

BackTarget& AddBackTarget(platform::Object& screen, Button& button) {
  auto& target = screen.AddComponent<BackTarget>();
  target.button = &button;
  return target;
}

}  // namespace game
