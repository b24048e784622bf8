#include "content/language_screen.h"

#include <string>
#include <vector>

#include "content/settings_row.h"
#include "platform/storage/device_locale.h"
#include "services/language.h"
#include "services/localization_manager.h"
#include "services/localized_text.h"

namespace game {

namespace {

namespace ui = platform::ui;
namespace palette = platform::ui::palette;
using platform::Object;
using platform::Ref;

// Each language's own name, the same in every file, so a player finds theirs whatever is shown.
std::string NameKey(int index) { return std::string("language_") + kLanguageCodes[static_cast<std::size_t>(index)]; }

constexpr float kButtonW = 400, kButtonH = 140, kStep = 164;
const platform::Vec2 kListSize{920, 1480};

struct Choice {
  Ref<platform::Button> button;
  int index;  // -1: the device's language
};

void Recolour(const std::vector<Choice>& choices) {
  const int stored = ChosenLanguageSetting();
  for (const Choice& c : choices) {
    if (auto* b = c.button.get()) {
      if (auto* face = b->GetComponent<ui::RoundedBox>()) face->color = c.index == stored ? palette::kGreen : palette::kBlue;
    }
  }
}

}  // namespace

void AddLanguageRow(Object& settingsPanel, const ui::Place& at, Object& overlay) {
  ui::ModalLayer& list = ui::MakeModal(overlay, {.name = "LanguageScreen",
                                                 .panel = ui::Center(0, 0, kListSize.x, kListSize.y),
                                                 .title = " ",
                                                 .accent = palette::kBlue});
  if (Object* title = list.panel().Find("LanguageScreenTitleText")) {
    if (auto* t = title->GetComponent<platform::Text>()) Localize(*t, "settings_language");
  }
  // Whole on a wide window too: the pop-in scales the panel, so the fit scales a group around it.
  Object& fit = ui::MakeGroup(list.object(), {.name = "LanguageScreenFit"});
  list.panel().transform().SetParent(&fit.transform(), false);
  fit.AddComponent<ui::FitToCanvas>().size = kListSize + platform::Vec2(80, 2 * 80);

  auto choices = std::make_shared<std::vector<Choice>>();
  Ref<Object> listObject = &list.object();
  auto pick = [choices, listObject](int index) {
    StoreLanguageSetting(index);
    // The player's own choice now outweighs a language the run was started with.
    platform::DeviceLocale::SetChosen("");
    if (auto* manager = LocalizationManager::localizationManager) manager->SetLanguage(CurrentLanguageIndex());
    Recolour(*choices);
    platform::SetActive(listObject, false);
  };
  Object& panel = list.panel();
  const float top = kListSize.y * 0.5f - 150 - kButtonH * 0.5f;
  platform::Button& device = ui::MakeButton(panel, {.name = "LanguageDevice", .at = ui::Center(0, top, 2 * kButtonW + 40, kButtonH),
                                                    .label = " ", .icon = ui::Icon("\U0001F4F1"), .color = palette::kBlue,
                                                    .onClick = [pick] { pick(-1); }});
  if (auto* label = device.label()) Localize(*label, "language_device");
  choices->push_back({&device, -1});
  for (int i = 0; i < kLanguageCount; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kButtonW * 0.5f + 20);
    const float y = top - kStep * static_cast<float>(1 + i / 2);
    platform::Button& b = ui::MakeButton(panel, {.name = "Language_" + std::string(kLanguageCodes[static_cast<std::size_t>(i)]),
                                                 .at = ui::Center(x, y, kButtonW, kButtonH), .label = " ", .color = palette::kBlue,
                                                 .onClick = [pick, i] { pick(i); }});
    if (auto* label = b.label()) Localize(*label, NameKey(i));
    choices->push_back({&b, i});
  }
  Recolour(*choices);

  // The row: a globe and the language spoken now, in its own words.
  platform::Button& row = ui::MakeButton(settingsPanel, {.name = "LanguageButton", .at = at, .label = " ", .icon = ui::Icon("\U0001F310"),
                                                         .labelSize = 72, .iconScale = 0.78f, .onClick = [listObject, choices] {
                                                           Recolour(*choices);
                                                           platform::SetActive(listObject, true);
                                                         }});
  if (auto* label = row.label()) Localize(*label, "language_name");
  AlignSettingsRowLabel(row, false);
}

}  // namespace game
