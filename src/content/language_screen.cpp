#include "content/language_screen.h"

#include <string>
#include <vector>

#include "platform/storage/device_locale.h"
#include "platform/ui/screen_stack.h"
#include "services/language.h"
#include "services/localization_manager.h"
#include "services/screen_names.h"

namespace game {

namespace {

namespace ui = platform::ui;
namespace palette = platform::ui::palette;
using platform::Object;
using platform::Ref;

// Each language's own name, the same in every file, so a player finds theirs whatever is shown.
std::string NameKey(int index) { return std::string("language_") + kLanguageCodes[static_cast<std::size_t>(index)]; }
std::string ChoiceName(int index) { return "Language_" + std::string(kLanguageCodes[static_cast<std::size_t>(index)]); }

constexpr float kButtonW = 400, kButtonH = 140, kStep = 164;
const platform::Vec2 kListSize{920, 1480};

struct Choice {
  Ref<platform::Button> button;
  int index;  // -1: the device's language
};

// The scene's list and its buttons, for the row and the picks.
struct Shown {
  Ref<Object> list;
  std::vector<Choice> choices;
};
Shown shown;

void Recolour() {
  const int stored = ChosenLanguageSetting();
  for (const Choice& c : shown.choices) {
    if (auto* b = c.button.get()) {
      if (auto* face = b->GetComponent<ui::RoundedBox>()) face->color = c.index == stored ? palette::kGreen : palette::kBlue;
    }
  }
}

}  // namespace

ui::NodeDecl LanguageDeclaration() {
  ui::NodeDecl list{.desc = ui::ModalDesc{.name = "LanguageScreen", .panel = ui::Center(0, 0, kListSize.x, kListSize.y),
                                          .title = "settings_language", .accent = palette::kBlue, .fitMargin = {40, 80}},
                    .field = "language.list"};
  const float top = kListSize.y * 0.5f - 150 - kButtonH * 0.5f;
  list.children.push_back({.desc = ui::ButtonDesc{.name = "LanguageDevice", .at = ui::Center(0, top, 2 * kButtonW + 40, kButtonH),
                                                  .label = "language_device", .icon = ui::Icon("\U0001F4F1"), .color = palette::kBlue},
                           .action = "language.device"});
  for (int i = 0; i < kLanguageCount; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kButtonW * 0.5f + 20);
    const float y = top - kStep * static_cast<float>(1 + i / 2);
    list.children.push_back({.desc = ui::ButtonDesc{.name = ChoiceName(i), .at = ui::Center(x, y, kButtonW, kButtonH), .label = NameKey(i),
                                                    .color = palette::kBlue},
                             .action = "language." + std::string(kLanguageCodes[static_cast<std::size_t>(i)])});
  }
  return list;
}

ui::NodeDecl LanguageRow(const ui::Place& at) {
  // A globe and the language spoken now, in its own words.
  return {.desc = ui::ButtonDesc{.name = "LanguageButton", .at = at, .label = "language_name", .icon = ui::Icon("\U0001F310"),
                                 .labelSize = 72, .iconScale = 0.78f, .labelAlign = ui::HAlign::Left},
          .action = "language.open"};
}

void LanguageListBuilt(Object& list) {
  shown = {.list = &list};
  if (Object* device = list.GetComponent<ui::ModalLayer>()->panel().Find("LanguageDevice"))
    shown.choices.push_back({device->GetComponent<platform::Button>(), -1});
  for (int i = 0; i < kLanguageCount; ++i) {
    if (Object* b = list.GetComponent<ui::ModalLayer>()->panel().Find(ChoiceName(i)))
      shown.choices.push_back({b->GetComponent<platform::Button>(), i});
  }
  Recolour();
  // A layer of the stack over the settings card.
  ui::ScreenStack::Get().Register({.name = std::string(screens::kLanguage), .root = &list, .covers = false});
}

void OpenLanguageList() {
  Recolour();
  screens::Show(screens::kLanguage);
}

void PickLanguage(int index) {
  StoreLanguageSetting(index);
  // The player's own choice now outweighs a language the run was started with.
  platform::DeviceLocale::SetChosen("");
  if (auto* manager = LocalizationManager::localizationManager) manager->SetLanguage(CurrentLanguageIndex());
  Recolour();
  screens::Close(screens::kLanguage);
}

}  // namespace game
