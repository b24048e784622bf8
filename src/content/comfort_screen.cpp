#include "content/comfort_screen.h"

#include <functional>
#include <string>

#include "content/settings_row.h"
#include "game/game_manager.h"
#include "game/settings_manager.h"
#include "platform/core/ref.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_inputs.h"
#include "player/player.h"
#include "services/localized_text.h"

namespace game {

namespace {
using platform::Object;
using platform::Ref;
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

Text& Label(Object& panel, const std::string& name, const std::string& key, float y, float width) {
  return Localize(ui::MakeText(panel, {.name = name, .at = ui::Left(70, y, width, 110), .size = 62, .color = palette::kInk,
                                       .look = ui::TextLook::Plain, .align = ui::HAlign::Left}),
                  key);
}

// A volume dragged about is applied as it moves and written once, when the panel closes.
class SaveOnClose : public platform::Component {
 public:
  void OnDisable() override {
    if (SettingsManager* s = SettingsManager::settingsManager) s->comfort.Save();
  }
};
}  // namespace

Object& BuildComfortScreen(Object& canvas, SettingsManager& settings) {
  ui::ModalLayer& modal = ui::MakeModal(canvas, {.name = "ComfortScreen", .panel = ui::Center(0, 0, 900, 1040), .title = " ",
                                                 .accent = palette::kPurple});
  Object& panel = modal.panel();
  if (Object* title = panel.Find("ComfortScreenTitleText")) title->AddComponent<LocalizedText>().key = "comfort_title";
  modal.object().AddComponent<SaveOnClose>();

  const ComfortOptions& now = settings.comfort;
  auto toggle = [&](const std::string& name, const std::string& key, float y, bool on, bool ComfortOptions::*field) {
    Label(panel, name + "Label", key, y, 480);
    ui::MakeToggle(panel, {.name = name, .at = ui::Right(-70, y, 200, 110), .isOn = on, .onChanged = [field](bool value) {
                             Change([&](ComfortOptions& o) { o.*field = value; }, true);
                             Player::PlayClick();
                           }});
  };
  toggle("ReducedMotionToggle", "comfort_reduced_motion", 300, now.reducedMotion, &ComfortOptions::reducedMotion);
  toggle("LeftHandedToggle", "comfort_left_handed", 150, now.leftHanded, &ComfortOptions::leftHanded);
  toggle("LargerTextToggle", "comfort_larger_text", 0, now.largerText, &ComfortOptions::largerText);

  auto slider = [&](const std::string& name, const std::string& key, float y, int value, int ComfortOptions::*field,
                    platform::Vec4 color) {
    Label(panel, name + "Label", key, y, 280);
    ui::MakeSlider(panel, {.name = name, .at = ui::Right(-70, y, 430, 110), .min = 0, .max = 100, .value = static_cast<float>(value),
                           .color = color, .onChanged = [field](float v) {
                             Change([&](ComfortOptions& o) { o.*field = static_cast<int>(v + 0.5f); }, false);
                           }});
  };
  slider("MusicVolume", "comfort_music", -170, now.musicVolume, &ComfortOptions::musicVolume, palette::kPurple);
  slider("EffectsVolume", "comfort_effects", -320, now.effectsVolume, &ComfortOptions::effectsVolume, palette::kBlue);
  return modal.object();
}

void AddComfortRow(Object& settingsPanel, const ui::Place& at, Object& comfortScreen) {
  Ref<Object> screen = &comfortScreen;
  platform::Button& row = ui::MakeButton(settingsPanel, {.name = "ComfortButton", .at = at, .label = " ", .icon = ui::Icon("\u267F"),
                                               .color = palette::kPurple, .labelSize = 72, .iconScale = 0.78f, .onClick = [screen] {
                                                 if (screen) screen->SetActive(true);
                                                 Player::PlayClick();
                                               }});
  if (Text* label = row.label()) label->object().AddComponent<LocalizedText>().key = "comfort_title";
  AlignSettingsRowLabel(row, false);
}

}  // namespace game
