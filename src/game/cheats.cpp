#include "game/cheats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "game/game_manager.h"
#include "game/nrbf/save_file.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/localization_manager.h"
#include "services/localized_text.h"

namespace game {

namespace {

// A text whose "{FROM}" and "{TO}" stand for the number entered and the one used.
std::string Became(const char* key, int64_t from, int64_t to) {
  std::string text = Localized(key);
  ReplaceAll(text, "{FROM}", std::to_string(from));
  ReplaceAll(text, "{TO}", std::to_string(to));
  return text;
}

// An entry of a number field: empty, a whole number, or text that is not one ("-").
struct Entry {
  bool empty = true;
  std::optional<int64_t> value;
};

Entry ReadField(const InputField* field) {
  Entry e;
  if (!field || field->text().empty()) return e;
  e.empty = false;
  const std::string& s = field->text();
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && end == s.data() + s.size()) e.value = v;
  return e;
}

int SliderWhole(const Slider* s) { return s ? static_cast<int>(std::trunc(s->value())) : 0; }

}  // namespace

void Cheats::ShowHint(const std::string& why) {
  if (auto* t = hintText.get()) {
    t->text = why;
    t->SetEnabled(!why.empty());
  }
  if (!why.empty()) platform::Log::Info("developer menu: " + why);
}

// Entries are checked before anything changes, so a refused menu leaves the game as it was.
// A level must be 0 or more and, up to the stage count, an index a stage level has; an area
// outside 0..3 is 0, as a larger one has always been.
bool Cheats::SaveCheats() {
  auto* levels = LevelManager::levelManager;
  const Entry level = ReadField(levelNumberField.get());
  const Entry area = ReadField(areaNumberField.get());
  if (!level.empty && !level.value) {
    ShowHint(Localized("dev_level_not_number"));
    return false;
  }
  if (!area.empty && !area.value) {
    ShowHint(Localized("dev_area_not_number"));
    return false;
  }
  std::string adjusted;
  int levelNumber = 0;
  if (level.value) {
    const int stageCount = levels ? static_cast<int>(levels->stageLevels.size()) : 0;
    const int64_t entered = *level.value;
    int64_t n = std::clamp<int64_t>(entered, 0, 99999999);
    if (stageCount > 0 && n == stageCount) n = stageCount - 1;  // no stage level has that index
    if (n != entered) adjusted = Became("dev_level_became", entered, n);
    levelNumber = static_cast<int>(n);
  }
  int areaNumber = 0;
  if (area.value) {
    const int64_t a = *area.value;
    areaNumber = (a >= 0 && a < 4) ? static_cast<int>(a) : 0;
    if (a != areaNumber) adjusted += (adjusted.empty() ? "" : "; ") + Became("dev_area_became", a, 0);
  }

  cheatsEnabled = true;
  adsVisible = false;
  if (auto* t = uiVisibleToggle.get()) uiVisible = t->isOn();
  if (auto* t = keysToggle.get()) keysActive = t->isOn();

  cheatsLevelNumber = levelNumber;
  if (levels) {
    // Up to the stage count both counters are the number entered; past it the levels are
    // procedural and the stage index is the one play would have reached, so it stays valid.
    const int stageCount = static_cast<int>(levels->stageLevels.size());
    levels->actualCurrentLevel = (stageCount > 0 && levelNumber > stageCount) ? (levelNumber - 1) % stageCount : levelNumber;
    levels->currentLevel = levelNumber;
  }
  cheatsAreaNumber = areaNumber;
  if (!area.empty) {
    if (auto* gm = GameManager::gameManager) gm->powerUpsUnlocked = SliderWhole(powerupValue.get());
    if (auto* colors = ColorManager::colorManager) colors->areaColorNumber = cheatsAreaNumber;
  }
  if (levels) levels->uiLevel = cheatsLevelNumber;
  cheatsColorNumber = SliderWhole(colorValue.get());
  cheatsPowerUpNumber = SliderWhole(powerupValue.get());

  CheatData d;
  d.savedCheatsEnabled = cheatsEnabled;
  d.savedUiCheatsActive = uiVisible;
  d.savedAdsCheatsActive = adsVisible;
  d.savedCheatsPowerupNumber = cheatsPowerUpNumber;
  d.savedCheatsLevelNumber = cheatsLevelNumber;
  d.savedCheatsAreaNumber = cheatsAreaNumber;
  d.savedCheatsColorNumber = cheatsColorNumber;
  d.savedCheatsUILevelNumber = cheatsUILevelNumber;
  d.savedKeysActive = keysActive;
  if (auto written = SaveRecord(CheatSavePath(), d); !written)
    platform::Log::Error("developer menu: cannot write " + CheatSavePath().string() + ": " + written.error);
  ShowHint(adjusted);
  return true;
}

// Of the menu's switches only the keys switch outlives a scene start; the interface and ads
// come back on every time.
void Cheats::LoadCheats() {
  auto outcome = LoadRecord<CheatData>(CheatSavePath());
  if (outcome.status == LoadStatus::Loaded) {
    const CheatData& d = outcome.record;
    cheatsEnabled = d.savedCheatsEnabled;
    uiVisible = d.savedUiCheatsActive;
    adsVisible = d.savedAdsCheatsActive;
    cheatsPowerUpNumber = d.savedCheatsPowerupNumber;
    cheatsAreaNumber = d.savedCheatsAreaNumber;
    cheatsUILevelNumber = d.savedCheatsUILevelNumber;
    cheatsColorNumber = d.savedCheatsColorNumber;
    keysActive = d.savedKeysActive;

    if (auto* t = uiVisibleToggle.get()) t->SetIsOnWithoutNotify(uiVisible);
    if (auto* t = keysToggle.get()) t->SetIsOnWithoutNotify(keysActive);
    if (auto* f = levelNumberField.get())
      f->SetText(std::to_string(LevelManager::levelManager ? LevelManager::levelManager->currentLevel : 0));
    if (auto* f = areaNumberField.get())
      f->SetText(std::to_string(ColorManager::colorManager ? ColorManager::colorManager->areaColorNumber : 0));
    if (auto* s = colorValue.get()) s->SetValueWithoutNotify(static_cast<float>(cheatsColorNumber));
    if (auto* s = powerupValue.get()) s->SetValueWithoutNotify(static_cast<float>(cheatsPowerUpNumber));

    cheatsEnabled = false;
    uiVisible = true;
    adsVisible = true;
  } else {
    adsVisible = true;
    cheatsEnabled = false;
    uiVisible = true;
    keysActive = true;
  }
  cheatsPowerUpNumber = 0;
}

// Only the menu's own file goes; the game record keeps what the menu applied.
void Cheats::ResetCheats() {
  std::error_code ec;
  if (!std::filesystem::exists(CheatSavePath(), ec)) return;
  if (!std::filesystem::remove(CheatSavePath(), ec))
    platform::Log::Error("developer menu: cannot delete " + CheatSavePath().string() + ": " + ec.message());
  platform::LoadScene(0);
}

void Cheats::LoadSceneAfterSave() { platform::LoadScene(0); }

}  // namespace game
