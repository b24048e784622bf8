#include "content/screen_table.h"

#include <source_location>

#include "content/actions.h"
#include "content/hud.h"
#include "content/pause_screen.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/localized_text.h"
#include "services/screen_names.h"

namespace game {

namespace {
namespace ui = platform::ui;

// A field of a part, filled with the built object; a part not given is said.
template <class T>
std::function<void(platform::Object&)> Fills(T* part, platform::Ref<platform::Object> T::*field, const char* what,
                                             std::source_location made = std::source_location::current()) {
  return [part, field, what, made](platform::Object& o) {
    if (part) {
      part->*field = &o;
      return;
    }
    platform::Missing(std::string(what) + ", for a screen field bound here", made.file_name(), made.function_name(), made.line());
  };
}

template <class T>
std::function<void()> On(T* const* singleton, void (T::*op)(), const char* what,
                         std::source_location made = std::source_location::current()) {
  return Calls(singleton, op, what, made);
}

}  // namespace

ui::ScreenBindings ScreenTable(const ScreenParts& parts) {
  ui::ScreenBindings t;
  t.words = [](platform::Text& text, const std::string& key) { Localize(text, key); };

  t.fields["pause.screen"] = Fills(parts.pause, &PauseScreen::screen, "the pause screen");
  t.actions["pause.resume"] = On(&PauseScreen::pauseScreen, &PauseScreen::Resume, "the pause screen");
  t.actions["pause.restart"] = On(&PauseScreen::pauseScreen, &PauseScreen::Restart, "the pause screen");
  t.actions["pause.settings"] = On(&PauseScreen::pauseScreen, &PauseScreen::OpenSettings, "the pause screen");
  t.actions["pause.home"] = On(&PauseScreen::pauseScreen, &PauseScreen::Home, "the pause screen");

  // The topmost modal layer closes, as Back would close it.
  t.actions["layer.close"] = [] { ui::ModalLayer::CloseTopmost(); };
  t.actions["app.quit"] = [] { platform::Engine::Current().RequestQuit(); };

  // Placements: a screen of the stack on top.
  for (std::string_view name : {screens::kShop, screens::kSettings, screens::kDailyPowerUp, screens::kPause})
    t.actions["show." + std::string(name)] = [name] { screens::Show(name); };
  return t;
}

const std::vector<DeclaredScreen>& DeclaredScreens() {
  static const std::vector<DeclaredScreen> screens{
      {"PauseScreen", PauseDeclaration},
      {"QuitScreen", QuitDeclaration},
  };
  return screens;
}

platform::Object& BuildDeclared(platform::Object& parent, const std::string& name, const ScreenParts& parts) {
  for (const DeclaredScreen& s : DeclaredScreens()) {
    if (s.name == name) return *ui::BuildScreen(parent, s.declare(), ScreenTable(parts)).root;
  }
  // A programming error: every caller names a screen of the list above.
  platform::Log::Error("no declared screen named " + name);
  PLATFORM_ASSERT(false, "a declared screen is built by a name of DeclaredScreens()");
  return parent;
}

}  // namespace game
