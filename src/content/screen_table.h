#pragma once
// The one table of the names declared screens use (platform/ui/kit_screen.h): every field, action
// and value a declaration may name, and what it means in the game. Actions reach the scene's
// singletons at the press, as the scene is rebuilt for every level; "show.<screen>" puts a
// screen of the stack on top.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

class Cheats;
class DailyVideoManager;
class LevelManager;
class PauseScreen;
class Shop;
class SettingsManager;
class UI_Manager;

// The scene's parts a screen's fields are filled on: they are made before their screens, and
// their own singletons are set only once the scene starts.
struct ScreenParts {
  PauseScreen* pause = nullptr;
  SettingsManager* settings = nullptr;
  DailyVideoManager* daily = nullptr;
  Shop* shop = nullptr;
  Cheats* cheats = nullptr;
  UI_Manager* hud = nullptr;
  LevelManager* levels = nullptr;
};

// The table for a scene with `parts`, read as each name is used (so a part may be given after
// the table is made; `parts` outlives the table). A field of a part not given is logged then.
platform::ui::ScreenBindings ScreenTable(const ScreenParts& parts);

// A declaration by name, remade at each build (pictures are made per launch; a control may
// start as the part it shows stands).
struct DeclaredScreen {
  std::string name;  // its root's name
  std::function<platform::ui::NodeDecl(const ScreenParts&)> declare;
  bool inGameScene = true;  // false: a scene of its own builds it (the screen of a broken install)
};
// Every screen the game builds from a declaration.
const std::vector<DeclaredScreen>& DeclaredScreens();

// Builds the declared screen `name` under `parent` with the scene load's one table, `parts`
// added to the parts it has been given so far; its root.
platform::Object& BuildDeclared(platform::Object& parent, const std::string& name, const ScreenParts& parts = {});

}  // namespace game
