#include "content/comfort_screen.h"

#include <functional>
#include <string>

#include "game/settings_manager.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_inputs.h"
#include "platform/ui/screen_stack.h"
#include "player/player.h"
#include "services/screen_names.h"

namespace game {

namespace {
using platform::Object;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

// The options as they stand, changed by one control.
void Change(const std::function<void(ComfortOptions&)>& edit, bool save) {
  SettingsManager* settings = SettingsManager::settingsManager;
  if (settings == nullptr) return;
  ComfortOptions o = settings->comfort;
  edit(o);
  settings->SetComfort(o, save);
}

ui::NodeDecl Label(const std::string& name, const char* key, float y, float width) {
  return {.desc = ui::TextDesc{.name = name, .at = ui::Left(70, y, width, 110), .text = key, .size = 62, .color = palette::kInk,
                               .look = ui::TextLook::Plain, .align = ui::HAlign::Left}};
}

// A volume dragged about is applied as it moves and written once, when the panel closes.
class SaveOnClose : public platform::Component {
 public:
  void OnDisable() override {
    if (SettingsManager* s = SettingsManager::settingsManager) s->comfort.Save();
  }
};
}  // namespace

ui::NodeDecl ComfortDeclaration(const SettingsManager* settings) {
  const ComfortOptions now = settings ? settings->comfort : ComfortOptions{};
  ui::NodeDecl panel{.desc = ui::ModalDesc{.name = "ComfortScreen", .panel = ui::Center(0, 0, 900, 1040), .title = "comfort_title",
                                           .accent = palette::kPurple},
                     .field = "comfort.screen"};
  auto toggle = [&](const std::string& name, const char* key, float y, bool on, const char* action) {
    panel.children.push_back(Label(name + "Label", key, y, 480));
    panel.children.push_back({.desc = ui::ToggleDesc{.name = name, .at = ui::Right(-70, y, 200, 110), .isOn = on}, .action = action});
  };
  toggle("ReducedMotionToggle", "comfort_reduced_motion", 300, now.reducedMotion, "comfort.reducedMotion");
  toggle("LeftHandedToggle", "comfort_left_handed", 150, now.leftHanded, "comfort.leftHanded");
  toggle("LargerTextToggle", "comfort_larger_text", 0, now.largerText, "comfort.largerText");
  auto slider = [&](const std::string& name, const char* key, float y, int value, platform::Vec4 color, const char* action) {
    panel.children.push_back(Label(name + "Label", key, y, 280));
    panel.children.push_back({.desc = ui::SliderDesc{.name = name, .at = ui::Right(-70, y, 430, 110), .min = 0, .max = 100,
                                                     .value = static_cast<float>(value), .color = color},
                              .action = action});
  };
  slider("MusicVolume", "comfort_music", -170, now.musicVolume, palette::kPurple, "comfort.music");
  slider("EffectsVolume", "comfort_effects", -320, now.effectsVolume, palette::kBlue, "comfort.effects");
  return panel;
}

ui::NodeDecl ComfortRow(const ui::Place& at) {
  return {.desc = ui::ButtonDesc{.name = "ComfortButton", .at = at, .label = "comfort_title", .icon = ui::Icon("\u267F"),
                                 .color = palette::kPurple, .labelSize = 72, .iconScale = 0.78f, .labelAlign = ui::HAlign::Left},
          .action = "comfort.open"};
}

void ComfortPanelBuilt(Object& panel) {
  panel.AddComponent<SaveOnClose>();
  // A layer of the stack over the settings card; its close button and Back take it away.
  ui::ScreenStack::Get().Register({.name = std::string(screens::kComfort), .root = &panel, .covers = false});
}

void OpenComfortPanel() {
  screens::Show(screens::kComfort);
  Player::PlayClick();
}

void SetComfortSwitch(bool ComfortOptions::*field, bool value) {
  Change([&](ComfortOptions& o) { o.*field = value; }, true);
  Player::PlayClick();
}

void SetComfortVolume(int ComfortOptions::*field, float value) {
  Change([&](ComfortOptions& o) { o.*field = static_cast<int>(value + 0.5f); }, false);
}

}  // namespace game
