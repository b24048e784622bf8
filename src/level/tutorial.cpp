#include "level/tutorial.h"

#include <algorithm>

#include "level/level_manager.h"
#include "level/tween_animation.h"
#include "platform/core/time.h"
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

bool AimCoach::AimsNothing(platform::Vec3 start, platform::Vec3 now) {
  const platform::Vec3 d = now - start;
  return d.x <= 0 && glm::length(platform::Vec2(d)) >= kMinDrag;
}

void AimCoach::OnFrame() {
  auto* h = hint.get();
  Aim aim;
  if (!h || !read || !read(aim)) return;
  if (seenRefusals_ < 0) seenRefusals_ = aim.refusedReleases;
  if (aim.refusedReleases != seenRefusals_) {
    seenRefusals_ = aim.refusedReleases;
    showFor_ = kShowAfter;
  }
  // Real time: the hint keeps teaching while an offer has stopped the game's clock.
  showFor_ = std::max(0.0f, showFor_ - platform::Time::unscaledDeltaTime);
  const bool wrongDrag = aim.touched && AimsNothing(aim.start, aim.now);
  // A drag that aims is the lesson learnt: the hint goes at once.
  if (aim.touched && aim.now.x > aim.start.x) showFor_ = 0;
  const bool show = !aim.hasShot && !aim.ended && (wrongDrag || showFor_ > 0);
  h->SetActive(show);
}

}  // namespace game
