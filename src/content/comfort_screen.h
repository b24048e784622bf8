#pragma once
// The comfort panel: switches for reduced motion, the left-handed layout and larger text, and
// sliders for the music and effect volumes. It opens over the settings card from a row of the
// card, like its other rows.

#include "platform/core/object.h"
#include "platform/ui/kit.h"

namespace game {

class SettingsManager;

// The panel (inactive), on `canvas` after the settings screen so it opens over it.
platform::Object& BuildComfortScreen(platform::Object& canvas, SettingsManager& settings);
// The settings card's row that opens the panel, at `at` on the card.
void AddComfortRow(platform::Object& settingsPanel, const platform::ui::Place& at, platform::Object& comfortScreen);

}  // namespace game
