#include "game/settings_manager.h"

#include "game/game_manager.h"
#include "platform/audio/sound_source.h"
#include "platform/core/check.h"
#include "player/player.h"
#include "services/ios_haptic_controller.h"

namespace game {

namespace {
// Sound off silences what is already playing too, at once.
void MuteAll(bool muted) {
  if (auto* audio = platform::AudioModule::Find()) audio->mixer().SetMuted(muted);
}
}  // namespace

void SettingsManager::SetSound() {
  soundShown.Set(isSoundOn);
  MuteAll(!isSoundOn);
}

void SettingsManager::SetHaptic() { hapticShown.Set(isHapticOn); }

void SettingsManager::ToggleSoundButton() {
  isSoundOn = !isSoundOn;
  SetSound();
  Player::PlayClick();
}

void SettingsManager::ToggleHapticButton() {
  isHapticOn = !isHapticOn;
  // The buzz that says vibration is back on.
  if (isHapticOn && iOSHapticController::instance) iOSHapticController::instance->TriggerImpactHeavy();
  SetHaptic();
  Player::PlayClick();
}

void SettingsManager::SetComfort(const ComfortOptions& options, bool save) {
  comfort = options;
  comfort.Apply();
  if (save) comfort.Save();
}

}  // namespace game
