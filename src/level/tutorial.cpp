/*
 * Restarts the first hint, and shows or hides a hint's images by level each time it is enabled.
 */
#include "level/tutorial.h"

#include "level/level_manager.h"
#include "level/tween_animation.h"
#include "platform/ui/graphic.h"

namespace game {

void Tutorial::ShowFirstHint() {
  object().SetActive(true);
  platform::SetActive(tut1, true);
  platform::SetActive(tut2, false);
  if (auto* a = tut1Animation.get()) {
    // Play returns early while already playing, so Stop must come first to rewind.
    a->Stop();
    a->Play();
  }
}

void TutorialHint::OnEnable() {
  const auto* levels = LevelManager::levelManager;
  const bool show = !levels || levels->currentLevel <= lastLevel;
  for (auto* image : object().GetComponentsInChildren<platform::Image>(true)) image->SetEnabled(show);
}

}  // namespace game
