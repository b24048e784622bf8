#pragma once
// The comfort panel: switches for reduced motion, the left-handed layout and larger text, and
// sliders for the music and effect volumes. It opens over the settings card from a row of the
// card, like its other rows.

#include "game/comfort_options.h"
#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

class SettingsManager;

// The panel (inactive), its controls set as the options stand now; build it after the settings
// screen so it opens over it.
platform::ui::NodeDecl ComfortDeclaration(const SettingsManager* settings);
// The settings card's row that opens the panel, at `at` on the card.
platform::ui::NodeDecl ComfortRow(const platform::ui::Place& at);

// What the names of the panel do (see content/screen_table.cpp).
void ComfortPanelBuilt(platform::Object& panel);
void OpenComfortPanel();
void SetComfortSwitch(bool ComfortOptions::*field, bool value);
void SetComfortVolume(int ComfortOptions::*field, float value);

}  // namespace game
