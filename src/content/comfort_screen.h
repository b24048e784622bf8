#pragma once
// The comfort panel: switches for reduced motion, the left-handed layout and larger text, and
// sliders for the music and effect volumes. It opens over the settings card from the one
// button the card gives it.

#include "platform/core/object.h"

namespace game {

class SettingsManager;

// The panel (inactive), on `canvas` after the settings screen so it opens over it.
platform::Object& BuildComfortScreen(platform::Object& canvas, SettingsManager& settings);
// The comfort button in the settings card's top-left corner, opposite its close button.
void AddComfortButton(platform::Object& settingsPanel, platform::Object& comfortScreen);

}  // namespace game
