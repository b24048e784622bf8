// The screens a player meets first, as a person sees them: laid out on every window shape,
// settings that keep (or lose) their state by the save rules, Back, and haptics.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/settings_manager.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/haptic_manager.h"
#include "platform/ui/kit.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/ui_query.h"
#include "player/player.h"
#include "services/cross_promo.h"
#include "services/ios_haptic_controller.h"
#include "support/game_scene.h"
#include "support/layout_check.h"
#include "ui/ui_manager.h"

namespace {

using platform::ui::UiElement;
using platform::ui::UiSnapshot;
using testsupport::GameScene;
using testsupport::SceneOptions;

using testsupport::Overlap;

void ExpectSoundLayout(const UiSnapshot& s, const std::string& where) { testsupport::ExpectLayoutHolds(s, where); }

TEST(Screens, HoldTogetherOnEveryWindowShape) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1080, 1920}, Size{1440, 3120}, Size{1536, 2048}, Size{1920, 1080}}) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    GameScene scene(SceneOptions{.screenWidth = size.w, .screenHeight = size.h});
    auto& app = scene.app();
    app.StepSeconds(2);  // the splash takes every touch while it is up
    const UiSnapshot menu = platform::ui::QueryUi();
    ExpectSoundLayout(menu, name + " menu");
    for (const char* hud : {"SettingsButton", "ScoreText", "CoinAmountText", "CurrentLevelText", "NextLevelText", "LevelMedalAmount2"}) {
      EXPECT_TRUE(std::any_of(menu.elements.begin(), menu.elements.end(), [&](const UiElement& e) { return e.name == hud; }))
          << name << ": " << hud << " is not on screen";
    }
    // The tutorial's finger strokes clear of the hint text beside it, all the way; between
    // strokes it lifts away (faded out) for a moment.
    int lifted = 0;
    for (int step = 0; step < 12; ++step) {
      app.StepSeconds(0.15);
      const UiSnapshot now = platform::ui::QueryUi();
      auto find = [&](const char* n) {
        auto it = std::find_if(now.elements.begin(), now.elements.end(), [&](const UiElement& e) { return e.name == n; });
        return it == now.elements.end() ? nullptr : &*it;
      };
      const UiElement *finger = find("Finger"), *hint = find("DragHint");
      ASSERT_TRUE(hint) << name << ": the first level shows the hint";
      if (!finger) {
        ++lifted;
        continue;
      }
      EXPECT_FALSE(Overlap(finger->rect, hint->rect)) << name << ": the finger covers the hint at step " << step;
    }
    EXPECT_LE(lifted, 4) << name << ": the finger shows most of the time";

    // In play, after a death: the retry button joins the HUD.
    game::GameManager::gameManager->StartGame();
    game::GameManager::gameManager->Die();
    app.Step(2);
    ExpectSoundLayout(platform::ui::QueryUi(), name + " after a retry");
    EXPECT_TRUE(platform::ui::TapPoint("InGameResetButton")) << name;

    ASSERT_TRUE(app.TapControl("SettingsButton")) << name;
    app.StepSeconds(0.5);
    ExpectSoundLayout(platform::ui::QueryUi(), name + " settings");
    EXPECT_FALSE(platform::ui::TapPoint("InGameResetButton")) << name << ": the settings screen takes the touches";
    EXPECT_TRUE(app.TapControl("SettingsScreenClose")) << name;
    app.StepSeconds(0.3);
    EXPECT_EQ(platform::ui::ModalLayer::Topmost(), nullptr);
  }
}

// Reads the word shown beside a switch by adding "State" to its name, so "SoundToggle" looks for
// "SoundToggleState". With the settings closed there is no such element, and "(hidden)" then shows
// up in the failure message instead of an empty string.
std::string StateWord(const char* toggle) {
  const UiSnapshot s = platform::ui::QueryUi();
  for (const UiElement& e : s.elements)
    if (e.name == std::string(toggle) + "State") return e.text;
  return "(hidden)";
}

TEST(Screens, SoundSwitchedOffStaysOffOnceSavedAndOnlyThen) {
  // Declared outside the blocks so the save outlives the first scene. The braces end that scene
  // before the relaunch is built.
  game::GameData saved;
  {
    GameScene scene;
    auto& app = scene.app();
    app.StepSeconds(2);
    ASSERT_TRUE(app.TapControl("SettingsButton"));
    app.StepSeconds(0.5);
    EXPECT_EQ(StateWord("SoundToggle"), "ON");
    ASSERT_TRUE(app.TapControl("SoundToggle"));
    app.Step();
    // The manager is reached through a static pointer, so it is read again after each launch
    // rather than kept from the previous scene.
    auto* settings = game::SettingsManager::settingsManager;
    EXPECT_FALSE(settings->isSoundOn);
    // The flag, the icon, the word and the mixer are checked separately, since any one of them
    // could fall out of step with the others.
    EXPECT_EQ(settings->soundIcon->sprite, settings->soundToggleOff);
    EXPECT_EQ(StateWord("SoundToggle"), "OFF");
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().muted()) << "what plays already goes quiet too";
    // A won level saves on the way to the next (its next-level button runs this).
    game::GameManager::gameManager->NextLevelButton();
    app.Step(2);
    ASSERT_TRUE(scene.saveExists());
    saved = scene.ReadSave();
    EXPECT_FALSE(saved.savedIsSoundOn);
  }
  {
    GameScene relaunch(SceneOptions{.before = testsupport::WithSave(saved)});
    auto& app = relaunch.app();
    app.StepSeconds(2);
    auto* settings = game::SettingsManager::settingsManager;
    // Checked before the settings screen is opened, which shows that the launch itself restores
    // the switch and the mute.
    EXPECT_FALSE(settings->isSoundOn);
    EXPECT_EQ(settings->soundIcon->sprite, settings->soundToggleOff);
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().muted());
    ASSERT_TRUE(app.TapControl("SettingsButton"));
    app.StepSeconds(0.5);
    EXPECT_EQ(StateWord("SoundToggle"), "OFF");
  }

  // Switched off and quit before anything saved: the next launch has it on again.
  const game::GameData before = testsupport::SavedAt(2);
  {
    GameScene scene(SceneOptions{.before = testsupport::WithSave(before)});
    auto& app = scene.app();
    app.StepSeconds(2);
    ASSERT_TRUE(app.TapControl("SettingsButton"));
    app.StepSeconds(0.5);
    ASSERT_TRUE(app.TapControl("SoundToggle"));
    EXPECT_FALSE(game::SettingsManager::settingsManager->isSoundOn);
    // The flag in memory is off while the file still says on. That is why the relaunch below can
    // start from the same data and stand for quitting at this point.
    EXPECT_TRUE(scene.ReadSave().savedIsSoundOn) << "nothing saved the switch";
  }
  GameScene relaunch(SceneOptions{.before = testsupport::WithSave(before)});
  relaunch.app().StepSeconds(2);
  EXPECT_TRUE(game::SettingsManager::settingsManager->isSoundOn);
  EXPECT_FALSE(platform::AudioModule::Find()->mixer().muted());
}

TEST(Screens, AButtonWhoseControllerIsMissingSaysSoWithWhereItWasMade) {
  GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  auto* kept = game::GameManager::gameManager;
  game::GameManager::gameManager = nullptr;
  platform::LogCapture log;
  const bool tapped = app.TapControl("SettingsButton");
  game::GameManager::gameManager = kept;
  ASSERT_TRUE(tapped);
  EXPECT_TRUE(log.Contains("missing: the game manager, for a button made here")) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains("content/screen_table.cpp:")) << ::testing::PrintToString(log.lines());
}

// The cross-promotion tile stays hidden, and so untappable, until its game's clip plays; then its
// face and caption show on the menu and a tap reaches the promotion.
TEST(Screens, ThePromotionTileShowsOnlyOnceItsClipPlays) {
  GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  auto shown = [](const char* name) {
    const UiSnapshot s = platform::ui::QueryUi();
    return std::any_of(s.elements.begin(), s.elements.end(), [&](const UiElement& e) { return e.name == name; });
  };
  EXPECT_FALSE(shown("CrossPromoButton"));
  EXPECT_FALSE(shown("CrossPromoCaption"));
  platform::Object* tile = platform::Engine::Current().FindObject("CrossPromo");
  ASSERT_NE(tile, nullptr);
  auto* promo = tile->GetComponent<game::CrossPromo>();
  ASSERT_NE(promo, nullptr);
  promo->onShown.Invoke();
  app.Step(2);
  EXPECT_TRUE(shown("CrossPromoButton"));
  EXPECT_TRUE(shown("CrossPromoCaption"));
  platform::LogCapture log;
  EXPECT_TRUE(app.TapControl("CrossPromoButton"));
  EXPECT_FALSE(log.Contains("missing:")) << ::testing::PrintToString(log.lines());
}

TEST(Screens, BackClosesTheTopScreenAndOnTheMenuAsksToQuit) {
  GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  ASSERT_TRUE(app.TapControl("SettingsButton"));
  app.StepSeconds(0.5);
  app.PressBack();
  EXPECT_FALSE(platform::ui::TapPoint("SoundToggle")) << "Back closed the settings";
  // One press must do one thing: closing the settings may not also raise the quit question.
  EXPECT_FALSE(platform::ui::TapPoint("QuitConfirm"));

  app.PressBack();
  app.StepSeconds(0.5);
  EXPECT_TRUE(platform::ui::TapPoint("QuitConfirm")) << "on the main menu Back asks whether to quit";
  app.PressBack();
  app.StepSeconds(0.3);
  EXPECT_FALSE(platform::ui::TapPoint("QuitConfirm")) << "and Back again takes the question away";
  // Dismissing the question with Back must not count as an answer to it.
  EXPECT_FALSE(app.engine().quitRequested());

  // The question is raised twice more, once for each button: staying leaves the quit flag clear,
  // and only confirming sets it.
  app.PressBack();
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("QuitStay"));
  EXPECT_FALSE(app.engine().quitRequested());
  app.PressBack();
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("QuitConfirm"));
  EXPECT_TRUE(app.engine().quitRequested());
}

// The cards the settings card opens are screens of the stack over it: the stack knows they are
// up, and Back leaves the settings card on top (the developer menu's way out starts the level
// again, with its changes).
TEST(Screens, TheCardsOverTheSettingsAreScreensOfTheStack) {
  struct Card {
    const char* screen;
    const char* tap;
    int taps;
    bool backToSettings;
  } cards[] = {{"Comfort", "ComfortButton", 1, true}, {"Language", "LanguageButton", 1, true}, {"DeveloperMenu", "CheatButton", 7, false}};
  for (const Card& c : cards) {
    SCOPED_TRACE(c.screen);
    GameScene scene;
    auto& app = scene.app();
    app.StepSeconds(2);
    ASSERT_TRUE(app.TapControl("SettingsButton"));
    app.StepSeconds(0.5);
    for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(app.TapControl(c.tap));
    app.StepSeconds(0.5);
    auto* stack = platform::ui::ScreenStack::Find();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->top(), c.screen);
    const std::vector<std::string> names = stack->names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "Settings") << "over the settings card";
    if (!c.backToSettings) continue;
    app.PressBack();
    app.StepSeconds(0.5);
    EXPECT_EQ(stack->top(), "Settings") << "Back took the card away";
    EXPECT_TRUE(platform::ui::TapPoint("SoundToggle")) << "and the settings card is there to use";
  }
}

TEST(Screens, HapticsRumbleOnlyWhileTheSwitchIsOn) {
  std::vector<float> rumbles;
  // Stands in for the device and records the strength of each rumble. Returning true reports the
  // rumble as played.
  platform::HapticManager::SetBackend([&](float strength, int) {
    rumbles.push_back(strength);
    return true;
  });
  GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  ASSERT_TRUE(app.TapControl("SettingsButton"));
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("HapticToggle"));
  EXPECT_EQ(StateWord("HapticToggle"), "OFF");
  auto* haptics = game::iOSHapticController::instance;
  haptics->TriggerImpactHeavy();
  haptics->TriggerImpactLight();
  EXPECT_TRUE(rumbles.empty()) << "switched off";
  ASSERT_TRUE(app.TapControl("HapticToggle"));
  // Comparing the whole list proves two things at once: the calls made while off left nothing
  // behind, and switching on added exactly one rumble at full strength.
  EXPECT_EQ(rumbles, std::vector<float>{1.0f}) << "switching on plays a heavy impact";
  haptics->TriggerImpactLight();
  EXPECT_EQ(rumbles.size(), 2u);
  // The light impact must stay under half the strength of the heavy one, which was 1.0.
  EXPECT_LT(rumbles.back(), 0.5f);
  platform::HapticManager::SetBackend(nullptr);
}

}  // namespace
