#include "level/tutorial.h"

#include "level/level_manager.h"
#include "platform/ui/graphic.h"

namespace game {

void TutorialHint::OnEnable() {
  const auto* levels = LevelManager::levelManager;
  const bool show = !levels || levels->currentLevel <= lastLevel;
  for (auto* image : object().GetComponentsInChildren<platform::Image>(true)) image->SetEnabled(show);
}

}  // namespace game
