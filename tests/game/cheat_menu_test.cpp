// The developer menu as a tester uses it: the hidden button, typed numbers, sliders and
// switches, then close, which applies everything and starts the scene again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/cheats.h"
#include "game/game_manager.h"
#include "game/nrbf/save_file.h"
#include "support/game_scene.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"

namespace {

using game::Cheats;
using game::LevelManager;
using testsupport::GameScene;

// Past the splash, the gear on the main menu.
void OpenSettings(GameScene& scene) {
  ASSERT_TRUE(scene.app().StepUntil([] { return platform::ui::TapPoint("SettingsButton").has_value(); }, 600));
  ASSERT_TRUE(scene.app().TapControl("SettingsButton"));
}

class CheatMenu {
 public:
  explicit CheatMenu(GameScene& scene) : scene_(scene) {}

  // The hidden button is the version line on the settings screen.
  void Open() {
    auto* c = Cheats::cheats;
    OpenSettings(scene_);
    for (int i = 0; i < c->buttonPressesToUnlock; ++i) ASSERT_TRUE(scene_.app().TapControl("CheatButton"));
    ASSERT_TRUE(c->cheatMenu->activeInHierarchy());
  }
  void Type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(scene_.app().TapControl(field));
    auto* input = dynamic_cast<platform::InputField*>(platform::ui::FindVisibleControl(field));
    ASSERT_NE(input, nullptr);
    while (!input->text().empty()) platform::EventSystem::FeedKey(platform::EventSystem::Key::Backspace);
    platform::EventSystem::FeedText(text);
    platform::EventSystem::FeedKey(platform::EventSystem::Key::Enter);
    scene_.Step();
  }
  // A tap along the slider's track where the value lies.
  void Slide(const std::string& slider, float value) {
    auto* s = dynamic_cast<platform::Slider*>(platform::ui::FindVisibleControl(slider));
    ASSERT_NE(s, nullptr);
    for (const auto& e : platform::ui::QueryUi().elements) {
      if (e.control != s) continue;
      const float t = (value - s->minValue) / (s->maxValue - s->minValue);
      scene_.app().Tap({e.rect.min.x + e.rect.size.x * t, e.rect.min.y + e.rect.size.y * 0.5f});
      ASSERT_EQ(s->value(), value);
      return;
    }
    FAIL() << slider << " is not on screen";
  }
  void Close() {
    ASSERT_TRUE(scene_.app().TapControl("CloseCheats"));
    scene_.Step(3);
  }

 private:
  GameScene& scene_;
};

TEST(CheatMenu, OpensOnlyAfterEnoughPressesOnTheHiddenButton) {
  GameScene scene;
  auto* c = Cheats::cheats;
  OpenSettings(scene);
  for (int i = 1; i < c->buttonPressesToUnlock; ++i) ASSERT_TRUE(scene.app().TapControl("CheatButton"));
  EXPECT_FALSE(c->cheatMenu->activeInHierarchy());
  ASSERT_TRUE(scene.app().TapControl("CheatButton"));
  EXPECT_TRUE(c->cheatMenu->activeInHierarchy());
}

TEST(CheatMenu, LevelAreaAndPowerUpsEnteredAreTheNextScene) {
  GameScene scene;
  CheatMenu menu(scene);
  menu.Open();
  menu.Type("LevelNumberField", "12");
  menu.Type("AreaNumberField", "2");
  menu.Slide("PowerupValue", 3);
  menu.Close();

  auto* levels = LevelManager::levelManager;
  EXPECT_EQ(levels->currentLevel, 12);
  EXPECT_EQ(levels->actualCurrentLevel, 12);
  EXPECT_EQ(levels->uiLevel, 12);
  EXPECT_EQ(levels->level->name, "Stage 13");  // the stage level at index 12
  EXPECT_EQ(game::ColorManager::colorManager->areaColorNumber, 2);
  EXPECT_EQ(game::GameManager::gameManager->powerUpsUnlocked, 3);
  EXPECT_EQ(scene.ReadSave().savedCurrentLevel, 12);
}

TEST(CheatMenu, AnEmptyLevelFieldStartsAgainAtLevelOne) {
  game::GameData saved = testsupport::SavedAt(6);
  saved.savedPowerUpsUnlocked = 2;  // past the gift levels, so no gift screen covers the menu
  GameScene scene({.before = testsupport::WithSave(saved)});
  CheatMenu menu(scene);
  menu.Open();
  menu.Type("LevelNumberField", "");
  menu.Close();
  auto* levels = LevelManager::levelManager;
  EXPECT_EQ(levels->currentLevel, 1);
  EXPECT_EQ(levels->actualCurrentLevel, 0);
}

// Entries the menu cannot apply as typed: the nearest valid value with a hint, or a refusal
// that keeps the menu open and writes nothing.
TEST(CheatMenu, EntriesOutsideTheirRangeAreMendedOrRefused) {
  struct Case {
    std::string level, area;
    bool applied;
    int currentLevel, area_;
  };
  const Case cases[] = {
      {"-4", "1", true, 1, 1},     // a negative level is level 0, restored as level 1
      {"40", "1", true, 39, 1},    // index 40 has no stage level: the last one
      {"45", "1", true, 45, 1},    // past the stage levels: procedural, as played
      {"7", "9", true, 7, 0},      // an area of 4 or more is 0
      {"7", "-2", true, 7, 0},     // so is a negative one
      {"-", "1", false, 0, 0},     // not a number: refused
      {"7", "-", false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("level '" + k.level + "', area '" + k.area + "'");
    GameScene scene;
    CheatMenu menu(scene);
    menu.Open();
    menu.Type("LevelNumberField", k.level);
    menu.Type("AreaNumberField", k.area);
    menu.Close();
    if (k.applied) {
      EXPECT_EQ(LevelManager::levelManager->currentLevel, k.currentLevel);
      EXPECT_EQ(game::ColorManager::colorManager->areaColorNumber, k.area_);
      EXPECT_FALSE(Cheats::cheats->cheatMenu->activeInHierarchy());
    } else {
      EXPECT_TRUE(Cheats::cheats->cheatMenu->activeInHierarchy());
      EXPECT_FALSE(Cheats::cheats->hintText->text.empty());
      EXPECT_FALSE(std::filesystem::exists(scene.app().dataDir() + game::kCheatSaveFileName));
    }
  }
}

TEST(CheatMenu, KeysSwitchedOffStayOffAcrossARelaunch) {
  std::string cheatBytes, saveBytes;
  {
    GameScene scene;
    CheatMenu menu(scene);
    menu.Open();
    ASSERT_TRUE(Cheats::cheats->keysToggle->isOn());
    ASSERT_TRUE(scene.app().TapControl("KeysToggle"));
    menu.Close();
    EXPECT_FALSE(Cheats::cheats->keysActive);
    cheatBytes = platform::ReadFile(scene.app().dataDir() + game::kCheatSaveFileName).value_or("");
    saveBytes = scene.ReadSaveBytes();
  }
  ASSERT_FALSE(cheatBytes.empty());
  GameScene relaunched({.before = [&](const std::string& dir) {
    platform::WriteFileAtomic(dir + game::kCheatSaveFileName, cheatBytes);
    platform::WriteFileAtomic(dir + game::kGameSaveFileName, saveBytes);
  }});
  EXPECT_FALSE(Cheats::cheats->keysActive);
  EXPECT_FALSE(Cheats::cheats->keysToggle->isOn());
}

TEST(CheatMenu, ResetDeletesOnlyTheMenuFile) {
  GameScene scene;
  CheatMenu menu(scene);
  menu.Open();
  menu.Type("LevelNumberField", "9");
  menu.Type("AreaNumberField", "1");
  menu.Slide("PowerupValue", 2);
  menu.Close();
  const std::string cheatFile = scene.app().dataDir() + game::kCheatSaveFileName;
  ASSERT_TRUE(std::filesystem::exists(cheatFile));
  menu.Open();
  ASSERT_TRUE(scene.app().TapControl("ResetCheats"));
  scene.Step(3);
  EXPECT_FALSE(std::filesystem::exists(cheatFile));
  EXPECT_TRUE(scene.saveExists());
  EXPECT_EQ(scene.ReadSave().savedCurrentLevel, 9);
  EXPECT_EQ(LevelManager::levelManager->currentLevel, 9);
}

}  // namespace
