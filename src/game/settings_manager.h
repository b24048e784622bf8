#pragma once
// The sound and haptic switches and their toggle icons. The flags reach the save file with the
// next save. The comfort options beside them are kept in the settings store and saved as they
// change.

#include "game/comfort_options.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/kit_observed.h"
#include "services/ios_haptic_controller.h"
#include "services/sound_switch.h"
#include "ui/widgets.h"

namespace game {

class SettingsManager : public platform::Component {
 public:
  static inline SettingsManager* settingsManager = nullptr;

  SpritePtr soundToggleOn, soundToggleOff;
  SpritePtr hapticToggleOn, hapticToggleOff;
  platform::Ref<Image> soundIcon, hapticIcon;
  bool isSoundOn = true;
  bool isHapticOn = true;
  // What the switches show, published for their rows.
  platform::ui::Observed<bool> soundShown{true}, hapticShown{true};
  ComfortOptions comfort;

  // The comfort options are read and put to work before the first frame is laid out.
  void OnCreate() override {
    settingsManager = this;
    iOSHapticController::switchedOn = [] { return settingsManager == nullptr || settingsManager->isHapticOn; };
    SoundSwitch::on = [] { return settingsManager != nullptr && settingsManager->isSoundOn; };
    comfort = ComfortOptions::Load();
    comfort.Apply();
  }
  void OnDestroy() override {
    if (settingsManager == this) settingsManager = nullptr;
  }

  // Publish the flags to what shows them (sound: and put it to work).
  void SetSound();
  void SetHaptic();
  void ToggleSoundButton();
  void ToggleHapticButton();
  // Changes the comfort options: applied at once, and saved unless `save` is false (a slider
  // being dragged; its panel saves when it closes).
  void SetComfort(const ComfortOptions& options, bool save = true);
};

}  // namespace game
