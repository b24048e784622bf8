#pragma once
// The screens seen most: the HUD during play, the main menu, the settings screen and the quit
// question, laid out with the interface kit by anchors so they hold on every window shape.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"
#include "ui/widgets.h"

namespace game {

class LevelManager;
class SettingsManager;
class UI_Manager;

// The HUD, the coin panel and the main menu, wired into the registry. Returns the top bar
// (inside the safe area) that the level progress joins.
platform::Object& BuildHud(platform::Object& canvas, UI_Manager& ui, LevelManager& levels);
// Current and next level badges with the level slider between them, and the area's progress
// marks above, at the top centre.
void BuildLevelProgress(platform::Object& topBar, UI_Manager& ui, LevelManager& levels);
platform::ui::NodeDecl GameScreenDeclaration();
platform::ui::NodeDecl TopBarDeclaration();
platform::ui::NodeDecl MainMenuDeclaration();
platform::ui::NodeDecl LevelProgressDeclaration();
// What the HUD's and the menu's nodes add once built: the title keeping clear of the passers,
// the compliment over its catcher, the level track's slider.
void MenuTitleBuilt(platform::Object& title);
void ComplimentBuilt(platform::Object& text, UI_Manager& hud);
Slider& LevelSliderBuilt(platform::Object& track);
// The game's name, as the menu and the splash show it in every language.
const platform::ui::Observed<std::string>& GameTitle();
// The settings screen (inactive): the sound and haptic toggles and a close button.
platform::Object& BuildSettingsScreen(platform::Object& canvas, SettingsManager& settings);
// "Quit the game?" with quit and stay buttons (inactive); Back opens it on the main menu.
platform::Object& BuildQuitScreen(platform::Object& canvas);
platform::ui::NodeDecl QuitDeclaration();
platform::ui::NodeDecl SettingsDeclaration(const SettingsManager* settings);
// A switch row of the settings card, built: its look follows the state the settings publish.
void SettingsSwitchRowBuilt(platform::Object& row, const platform::ui::Observed<bool>& on, SpritePtr onIcon, SpritePtr offIcon,
                            platform::Ref<Image>& iconField);

}  // namespace game
