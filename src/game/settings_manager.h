#pragma once
// The sound and haptic switches and their toggle icons. The flags reach the save file with the
// next save.

#include "platform/core/component.h"
#include "platform/core/ref.h"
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

  void OnCreate() override { settingsManager = this; }
  void OnDestroy() override {
    if (settingsManager == this) settingsManager = nullptr;
  }

  // Make the icons agree with the flags.
  void SetSound();
  void SetHaptic();
  void ToggleSoundButton();
  void ToggleHapticButton();
};

}  // namespace game
