#include "game/cheats.h"

#include <string>

#include "game/nrbf/save_file.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "ui/ui_manager.h"

namespace game {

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
    if (auto* ui = UI_Manager::uiManager) {
      if (auto* o = ui->gameScreen.get()) o->SetActive(true);
      if (auto* o = ui->coinPanel.get()) o->SetActive(true);
    }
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

}  // namespace game
