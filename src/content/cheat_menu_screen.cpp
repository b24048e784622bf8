#include "content/cheat_menu_screen.h"

#include "content/screen_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/cheat_button.h"
#include "game/cheats.h"
#include "platform/core/engine.h"
#include "platform/ui/kit_inputs.h"
#include "platform/ui/screen_stack.h"
#include "services/screen_names.h"
#include "platform/core/check.h"

namespace game {

namespace {

namespace ui = platform::ui;
namespace palette = platform::ui::palette;
using platform::Object;

constexpr float kRowHeight = 150;
constexpr float kRowTop = -250;  // the first row's centre below the panel's top, under the title
const platform::Vec4 kAccent = palette::kPurple;
constexpr const char* kMinus = "\u2212";  // a sign, the same in every language

// A row: its word on the left, its control on the right.
ui::NodeDecl Row(const std::string& name, int index, const char* labelKey) {
  return {.desc = ui::GroupDesc{.name = name + "Row", .at = ui::Top(0, kRowTop - kRowHeight * static_cast<float>(index), 860, kRowHeight - 20)},
          .children = {{.desc = ui::TextDesc{.name = name + "Label", .at = ui::Left(0, 0, 330, 90), .text = labelKey, .size = 54,
                                             .color = palette::kInk, .look = ui::TextLook::Plain, .align = ui::HAlign::Left}}}};
}

// A number field with a minus and a plus button that step it by one.
ui::NodeDecl NumberRow(const std::string& name, int index, const char* labelKey, const char* placeholder, const std::string& names) {
  ui::NodeDecl row = Row(name, index, labelKey);
  row.children.push_back({.desc = ui::NumberFieldDesc{.name = name + "Field", .at = ui::Right(-150, 0, 240, 110), .placeholder = placeholder},
                          .field = names + "Field"});
  row.children.push_back({.desc = ui::ButtonDesc{.name = name + "Minus", .at = ui::Right(-400, 0, 110, 110), .label = kMinus, .color = kAccent},
                          .action = names + ".minus"});
  row.children.push_back({.desc = ui::ButtonDesc{.name = name + "Plus", .at = ui::Right(0, 0, 110, 110), .symbol = ui::VectorIcon::Shape::Plus,
                                                 .useSymbol = true, .color = kAccent},
                          .action = names + ".plus"});
  return row;
}

// A slider with the whole number it stands at beside it.
ui::NodeDecl SliderRow(const std::string& name, int index, const char* labelKey, float max, const std::string& names) {
  ui::NodeDecl row = Row(name, index, labelKey);
  row.children.push_back({.desc = ui::TextDesc{.name = name + "Shown", .at = ui::Right(0, 0, 90, 90), .size = 56, .color = palette::kInk,
                                               .look = ui::TextLook::Plain},
                          .value = names + "Shown"});
  row.children.push_back({.desc = ui::SliderDesc{.name = name + "Value", .at = ui::Right(-110, 0, 400, 80), .max = max, .color = kAccent},
                          .field = names + "Slider",
                          .action = names});
  return row;
}

ui::NodeDecl SwitchRow(const std::string& name, int index, const char* labelKey, const std::string& names) {
  ui::NodeDecl row = Row(name, index, labelKey);
  row.children.push_back({.desc = ui::ToggleDesc{.name = name + "Toggle", .at = ui::Right(0, 0, 180, 96), .onColor = kAccent},
                          .field = names + "Toggle"});
  return row;
}

// Returns the object's existing CheatButton or adds one, so asking twice for the same object does
// not give it two.
CheatButton& CheatButtonOn(Object& o) {
  auto* b = o.GetComponent<CheatButton>();
  return b ? *b : o.AddComponent<CheatButton>();
}

}  // namespace

ui::NodeDecl CheatMenuDeclaration() {
  // Names keep the fields' own names, which tests and the autoplayer tap. Whole on a wide
  // window too, as the settings card is.
  return {.desc = ui::ModalDesc{.name = "CheatMenu", .panel = ui::Center(0, 0, 960, 1560), .title = "dev_title", .accent = kAccent,
                                .fitMargin = {40, 80}},
          .field = "dev.menu",
          .action = "dev.close",
          .children = {NumberRow("LevelNumber", 0, "dev_level", "1", "dev.level"), NumberRow("AreaNumber", 1, "dev_area", "0", "dev.area"),
                       SliderRow("Color", 2, "dev_colour", 10, "dev.colour"),
                       SliderRow("Powerup", 3, "dev_power_ups", 7, "dev.powerUps"),  // the power-up tiers
                       SwitchRow("UiVisible", 4, "dev_interface", "dev.interface"), SwitchRow("Keys", 5, "dev_keys", "dev.keys"),
                       {.desc = ui::TextDesc{.name = "CheatHint", .at = ui::Bottom(0, 230, 860, 130), .size = 44, .color = palette::kRed,
                                             .look = ui::TextLook::Plain, .wrap = true, .enabled = false},
                        .field = "dev.hint"},
                       {.desc = ui::ButtonDesc{.name = "ResetCheats", .at = ui::BottomLeft(50, 50, 400, 150), .label = "dev_reset",
                                               .color = palette::kRed},
                        .action = "dev.reset"},
                       {.desc = ui::ButtonDesc{.name = "CloseCheats", .at = ui::BottomRight(-50, 50, 400, 150), .label = "dev_apply",
                                               .color = palette::kGreen},
                        .action = "dev.apply"}}};
}

ui::NodeDecl CheatButtonDeclaration(const ui::Place& at) {
  return {.desc = ui::ButtonDesc{.name = "CheatButton", .at = at, .label = "dev_version", .color = platform::Vec4(0.0f),
                                 .labelColor = palette::kGrey, .labelSize = 40},
          .field = "dev.button"};
}

void CheatMenuBuilt(Object& menu, Cheats& cheats) {
  cheats.cheatMenu = &menu;
  // Opened from the settings card, over it.
  ui::ScreenStack::Get().Register({.name = std::string(screens::kDeveloperMenu), .root = &menu, .covers = false});
  CheatButtonOn(menu);
}

void CheatButtonBuilt(Object& button) {
  // A line of small print, not a button a player would aim for.
  if (auto* face = button.GetComponent<ui::RoundedBox>()) face->shadowBlur = 0;
  // Its own counter takes the presses.
  platform::Ref<CheatButton> counter = &CheatButtonOn(button);
  button.GetComponent<platform::Button>()->onClick.AddListener([counter] {
    if (auto* c = counter.get()) c->OnCheatButtonPressed();
  });
}

void ApplyCheatMenu() {
  auto* cheats = Cheats::cheats;
  CHECK_OR_RETURN(cheats && cheats->cheatMenu, "the developer menu");
  CheatButtonOn(*cheats->cheatMenu).OnCheatMenuClose();
}

void StepCheatField(platform::InputField* field, int by) {
  if (!field) return;
  const std::string& s = field->text();
  long long v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  field->SetText(std::to_string(v + by));
}

void BuildCheatMenu(Cheats& cheats, Object& canvas) { BuildDeclared(canvas, "CheatMenu", {.cheats = &cheats}); }

}  // namespace game
