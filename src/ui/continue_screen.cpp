#include "ui/continue_screen.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "services/screen_names.h"

namespace game {

void ContinueScreen::Show() {
  if (!shown) return;
  // Whole seconds, rounded to the nearest: 5 at the start, 0 in the last half second.
  shown->seconds.Set(static_cast<int>(std::lround(continueTimer)));
  shown->ring.Set(ring_);
}

void ContinueScreen::OnFirstActive() {
  continueTimer = continueTimerMax;
  ring_ = 1;
  Show();
  tapToRestartTimer = tapToRestartTimerMax;
}

void ContinueScreen::OnEnable() {
  for (const auto& piece : coveredHud) {
    if (auto* o = piece.get(); o && o->activeSelf()) {
      o->SetActive(false);
      hidden_.push_back(piece);
    }
  }
}

void ContinueScreen::OnDisable() {
  for (const auto& piece : hidden_)
    if (auto* o = piece.get()) o->SetActive(true);
  hidden_.clear();
}

void ContinueScreen::OnFrame() {
  const float dt = platform::Time::deltaTime;
  continueTimer = std::max(0.0f, continueTimer - dt);
  ring_ = std::clamp(ring_ - dt * continueTimerSpeed, 0.0f, 1.0f);
  Show();
  if (ring_ <= 0 && !lapsed_) {
    lapsed_ = true;
    SetActive(continueButton, false);
    if (onLapse) onLapse();
    // The retry hides this screen; if it could not (no run to restart), the offer still ends.
    if (object().activeSelf()) RestartContinueScreen();
    return;
  }
  tapToRestartTimer -= dt;
  if (tapToRestartTimer <= 0 && !armed_) {
    armed_ = true;
    platform::Log::Info("buttons armed: " + std::string(screens::kContinue));
    if (auto* b = restartButton.get()) b->interactable = true;
    if (auto* label = tapToRestart.get()) {
      platform::Ref<Text> fading = label;
      platform::Tweens::Color(
          *label, [fading] { return fading ? fading->color : platform::Vec4(1.0f); },
          [fading](platform::Vec4 c) {
            if (fading) fading->color = c;
          },
          platform::Vec4(1.0f), 0.5f)
          .SetEase(platform::Ease::OutSine);
    }
  }
}

void ContinueScreen::RestartContinueScreen() {
  continueTimer = continueTimerMax;
  ring_ = 1;
  Show();
  if (auto* b = restartButton.get()) ShowWaiting(*b);
  SetActive(continueButton, true);
  tapToRestartTimer = tapToRestartTimerMax;
  lapsed_ = false;
  armed_ = false;
  screens::Close(screens::kContinue);
}

}  // namespace game
