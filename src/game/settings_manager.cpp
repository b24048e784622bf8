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
  if (soundIcon) soundIcon->sprite = isSoundOn ? soundToggleOn : soundToggleOff;
  MuteAll(!isSoundOn);
}

void SettingsManager::SetHaptic() {
  if (hapticIcon) hapticIcon->sprite = isHapticOn ? hapticToggleOn : hapticToggleOff;
}

// The toggles decide by the icon shown, which SetSound/SetHaptic keep in step with the flags.
void SettingsManager::ToggleSoundButton() {
  CHECK_OR_RETURN(soundIcon, "the sound toggle's icon");
  if (soundIcon->sprite != soundToggleOff) {
    soundIcon->sprite = soundToggleOff;
    isSoundOn = false;
  } else {
    isSoundOn = true;
    soundIcon->sprite = soundToggleOn;
  }
  MuteAll(!isSoundOn);
  Player::PlayClick();
}

void SettingsManager::ToggleHapticButton() {
  CHECK_OR_RETURN(hapticIcon, "the vibration toggle's icon");
  if (hapticIcon->sprite != hapticToggleOff) {
    hapticIcon->sprite = hapticToggleOff;
    isHapticOn = false;
  } else {
    isHapticOn = true;
    if (iOSHapticController::instance) iOSHapticController::instance->TriggerImpactHeavy();
    hapticIcon->sprite = hapticToggleOn;
  }
  Player::PlayClick();
}

void SettingsManager::SetComfort(const ComfortOptions& options, bool save) {
  comfort = options;
  comfort.Apply();
  if (save) comfort.Save();
}

}  // namespace game
