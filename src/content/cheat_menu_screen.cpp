#include "content/cheat_menu_screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/cheat_button.h"
#include "game/cheats.h"
#include "platform/core/engine.h"
#include "platform/ui/kit_inputs.h"
#include "services/localized_text.h"

namespace game {

namespace {

namespace ui = platform::ui;
namespace palette = platform::ui::palette;
using platform::Object;

constexpr float kRowHeight = 150;
constexpr float kRowTop = -250;  // the first row's centre below the panel's top, under the title
const platform::Vec4 kAccent = palette::kPurple;

Object& Row(Object& panel, const std::string& name, int index, const std::string& labelKey) {
  Object& row = ui::MakeGroup(panel, {.name = name + "Row", .at = ui::Top(0, kRowTop - kRowHeight * index, 860, kRowHeight - 20)});
  Localize(ui::MakeText(row, {.name = name + "Label",
                              .at = ui::Left(0, 0, 330, 90),
                              .size = 54,
                              .color = palette::kInk,
                              .look = ui::TextLook::Plain,
                              .align = platform::ui::HAlign::Left}),
           labelKey);
  return row;
}

// Steps a number field by one; an empty field counts as 0.
void Step(platform::InputField* field, int by) {
  if (!field) return;
  const std::string& s = field->text();
  long long v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  field->SetText(std::to_string(v + by));
}

void NumberRow(Object& panel, const std::string& name, int index, const std::string& labelKey,
               platform::Ref<platform::InputField>& slot, const std::string& placeholder) {
  Object& row = Row(panel, name, index, labelKey);
  platform::InputField& field = ui::MakeNumberField(row, {.name = name + "Field",
                                                          .at = ui::Right(-150, 0, 240, 110),
                                                          .placeholder = placeholder});
  slot = &field;
  platform::Ref<platform::InputField> ref = &field;
  auto stepper = [&](const std::string& n, float x, platform::ui::VectorIcon::Shape shape, int by) {
    ui::MakeButton(row, {.name = name + n,
                         .at = ui::Right(x, 0, 110, 110),
                         .label = by > 0 ? "" : "\u2212",
                         .symbol = shape,
                         .useSymbol = by > 0,
                         .color = kAccent,
                         .onClick = [ref, by] { Step(ref.get(), by); }});
  };
  stepper("Minus", -400, platform::ui::VectorIcon::Shape::Cross, -1);
  stepper("Plus", 0, platform::ui::VectorIcon::Shape::Plus, 1);
}

void SliderRow(Object& panel, const std::string& name, int index, const std::string& labelKey, float max,
               platform::Ref<platform::Slider>& slot) {
  Object& row = Row(panel, name, index, labelKey);
  platform::Text& shown = ui::MakeText(row, {.name = name + "Shown",
                                             .at = ui::Right(0, 0, 90, 90),
                                             .text = "0",
                                             .size = 56,
                                             .color = palette::kInk,
                                             .look = ui::TextLook::Plain});
  platform::Ref<platform::Text> shownRef = &shown;
  platform::Slider& s = ui::MakeSlider(row, {.name = name + "Value",
                                             .at = ui::Right(-110, 0, 400, 80),
                                             .max = max,
                                             .color = kAccent,
                                             .onChanged = [shownRef](float v) {
                                               if (auto* t = shownRef.get()) t->text = std::to_string(static_cast<int>(std::trunc(v)));
                                             }});
  slot = &s;
}

void SwitchRow(Object& panel, const std::string& name, int index, const std::string& labelKey,
               platform::Ref<platform::Toggle>& slot) {
  Object& row = Row(panel, name, index, labelKey);
  slot = &ui::MakeToggle(row, {.name = name + "Toggle", .at = ui::Right(0, 0, 180, 96), .onColor = kAccent});
}

CheatButton& CheatButtonOn(Object& o) {
  auto* b = o.GetComponent<CheatButton>();
  return b ? *b : o.AddComponent<CheatButton>();
}

}  // namespace

void BuildCheatMenu(Cheats& cheats, Object& canvas) {
  platform::Ref<Cheats> ref = &cheats;
  ui::ModalLayer& menu = ui::MakeModal(canvas, {.name = "CheatMenu",
                                                .panel = ui::Center(0, 0, 960, 1560),
                                                .title = " ",
                                                .accent = kAccent,
                                                .onClose = [ref] {
                                                  if (auto* c = ref.get()) c->LoadSceneAfterSave();
                                                }});
  Object& panel = menu.panel();
  if (Object* title = panel.Find("CheatMenuTitleText")) Localize(*title->GetComponent<platform::Text>(), "dev_title");
  cheats.cheatMenu = &menu.object();
  CheatButton& closer = CheatButtonOn(menu.object());

  // Names keep the fields' own names, which tests and the autoplayer tap.
  NumberRow(panel, "LevelNumber", 0, "dev_level", cheats.levelNumberField, "1");
  NumberRow(panel, "AreaNumber", 1, "dev_area", cheats.areaNumberField, "0");
  SliderRow(panel, "Color", 2, "dev_colour", 10, cheats.colorValue);
  SliderRow(panel, "Powerup", 3, "dev_power_ups", 7, cheats.powerupValue);  // the power-up tiers
  SwitchRow(panel, "UiVisible", 4, "dev_interface", cheats.uiVisibleToggle);
  SwitchRow(panel, "Keys", 5, "dev_keys", cheats.keysToggle);

  platform::Text& hint = ui::MakeText(panel, {.name = "CheatHint",
                                              .at = ui::Bottom(0, 230, 860, 130),
                                              .size = 44,
                                              .color = palette::kRed,
                                              .look = ui::TextLook::Plain,
                                              .wrap = true,
                                              .enabled = false});
  cheats.hintText = &hint;

  Localize(*ui::MakeButton(panel, {.name = "ResetCheats",
                                   .at = ui::BottomLeft(50, 50, 400, 150),
                                   .label = " ",
                                   .color = palette::kRed,
                                   .onClick = [ref] {
                                     if (auto* c = ref.get()) c->ResetCheats();
                                   }})
                 .label(),
           "dev_reset");
  platform::Ref<CheatButton> closeRef = &closer;
  Localize(*ui::MakeButton(panel, {.name = "CloseCheats",
                                   .at = ui::BottomRight(-50, 50, 400, 150),
                                   .label = " ",
                                   .color = palette::kGreen,
                                   .onClick = [closeRef] {
                                     if (auto* b = closeRef.get()) b->OnCheatMenuClose();
                                   }})
                 .label(),
           "dev_apply");
}

void AddCheatButton(Object& parent, const ui::Place& at) {
  platform::Button& b = ui::MakeButton(parent, {.name = "CheatButton",
                                                .at = at,
                                                .label = " ",
                                                .color = platform::Vec4(0.0f),
                                                .labelColor = palette::kGrey,
                                                .labelSize = 40});
  Localize(*b.label(), "dev_version");
  // A line of small print, not a button a player would aim for.
  if (auto* face = b.object().GetComponent<ui::RoundedBox>()) face->shadowBlur = 0;
  CheatButton& counter = CheatButtonOn(b.object());
  platform::Ref<CheatButton> ref = &counter;
  b.onClick.AddListener([ref] {
    if (auto* c = ref.get()) c->OnCheatButtonPressed();
  });
}

}  // namespace game
