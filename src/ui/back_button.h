#pragma once
// The Back button (Escape on a desktop). It answers the screen on top: an end screen's layer
// (which Back does not simply close) presses its BackTarget's button once it can be tapped;
// else Back goes through the screen stack (a modal layer first, then the top screen's own Back);
// else the newest other screen with a BackTarget presses its close or decline button; else a
// run under way pauses; else the game asks whether to quit (the stack's quit screen).

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "ui/widgets.h"

namespace game {

class BackButton : public platform::Component {
 public:
  // Pauses play if a run is under way; true when it did.
  std::function<bool()> backInPlay;
  void OnFrame() override;
};

// On a screen's root: what Back does on that screen, its close or decline button.
class BackTarget : public platform::Component {
 public:
  platform::Ref<Button> button;
  // Presses the button if it can be tapped now (a delayed one waits, as for a tap).
  void Press();

  // The newest screen shown that answers Back, or nullptr.
  static BackTarget* Topmost();
  // Presses the topmost screen's button; true when a screen took the press (even if its button
  // is not armed yet: Back then waits, as a tap would).
  static bool PressTopmost();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline std::vector<BackTarget*> shown_;
};

// Makes `button` what Back does while `screen` is shown.
BackTarget& AddBackTarget(platform::Object& screen, Button& button);

}  // namespace game
