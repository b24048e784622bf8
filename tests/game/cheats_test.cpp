// The developer options at scene start: only the keys switch outlives a scene load.

#include <gtest/gtest.h>

#include "game/cheats.h"
#include "game/nrbf/cheat_data.h"
#include "game/nrbf/save_file.h"
#include "support/game_scene.h"
#include "level/level_manager.h"

namespace {

using game::Cheats;
using testsupport::GameScene;

TEST(Cheats, WithoutAFileEverySwitchIsOn) {
  GameScene scene;
  auto* c = Cheats::cheats;
  EXPECT_TRUE(c->uiVisible);
  EXPECT_TRUE(c->adsVisible);
  EXPECT_TRUE(c->keysActive);
  EXPECT_FALSE(c->cheatsEnabled);
  EXPECT_EQ(c->cheatsPowerUpNumber, 0);
}

TEST(Cheats, AStoredMenuKeepsOnlyTheKeysSwitchAndRefreshesTheMenu) {
  game::CheatData stored;
  stored.savedCheatsEnabled = true;
  stored.savedUiCheatsActive = false;
  stored.savedAdsCheatsActive = false;
  stored.savedKeysActive = false;
  stored.savedCheatsPowerupNumber = 3;
  stored.savedCheatsColorNumber = 4;
  stored.savedCheatsAreaNumber = 2;
  testsupport::SceneOptions options;
  // Both files are written before the scene is built, so the stored options are picked up by the
  // scene start itself and not by a call in the test.
  options.before = [stored](const std::string& dir) {
    game::SaveRecord(dir + game::kCheatSaveFileName, stored);
    game::SaveRecord(dir + game::kGameSaveFileName, testsupport::SavedAt(2));
  };
  GameScene scene(options);
  auto* c = Cheats::cheats;
  EXPECT_FALSE(c->keysActive);
  // The UI and ad switches were stored as false yet read true here, and the stored power-up number
  // 3 reads 0. The area number does come through: 2 stored, 2 read.
  EXPECT_TRUE(c->uiVisible);
  EXPECT_TRUE(c->adsVisible);
  EXPECT_FALSE(c->cheatsEnabled);
  EXPECT_EQ(c->cheatsPowerUpNumber, 0);
  EXPECT_EQ(c->cheatsAreaNumber, 2);
  EXPECT_FALSE(c->keysToggle->isOn());
  // The widgets show the stored values even where the live option did not take them: uiVisible is
  // true while its toggle is off, and the slider stands at 3 while cheatsPowerUpNumber is 0.
  EXPECT_FALSE(c->uiVisibleToggle->isOn());
  EXPECT_EQ(c->levelNumberField->text(), "2");
  EXPECT_EQ(c->colorValue->value(), 4.0f);
  EXPECT_EQ(c->powerupValue->value(), 3.0f);
}

}  // namespace
