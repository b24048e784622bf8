// The HUD in the game scene: score texts, the main menu, the pop-ups, and scoring.

#include <gtest/gtest.h>

#include "game/cheats.h"
#include "game/game_manager.h"
#include "game/scoring_system.h"
#include "support/game_scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/kit.h"
#include "services/screen_names.h"
#include "ui/ui_manager.h"

namespace {

using game::ScoringSystem;
using game::UI_Manager;
using testsupport::GameScene;

TEST(Hud, ScoreTextsReadAsTheirLabelsSay) {
  GameScene scene;
  auto* ui = UI_Manager::uiManager;
  // A row pairs an update method with the text member it should change, both as member pointers,
  // so one loop covers all three labels.
  struct Case {
    void (UI_Manager::*update)(int);
    int value;
    platform::Ref<game::Text> UI_Manager::*text;
    const char* shows;
  };
  for (const Case c : {Case{&UI_Manager::UpdateHighScoreText, 42, &UI_Manager::highScoreText, "Best: 42"},
                       Case{&UI_Manager::UpdatePreviousScoreText, 0, &UI_Manager::previousScoreText, "Score: 0"},
                       Case{&UI_Manager::UpdateScoreText, 7, &UI_Manager::scoreText, "7"},
                       Case{&UI_Manager::UpdateScoreText, -12, &UI_Manager::scoreText, "-12"},
                       Case{&UI_Manager::UpdateHighScoreText, 1234567, &UI_Manager::highScoreText, "Best: 1234567"}}) {
    (ui->*c.update)(c.value);
    EXPECT_EQ((ui->*c.text)->text, c.shows);
  }
}

TEST(Hud, PopUpsShowForTheirTimeAndAnOverlapEndsWithTheFirst) {
  GameScene scene;
  auto* ui = UI_Manager::uiManager;
  game::Text& plus = *ui->plusScoreText;
  ui->AnimatePlusScore(15);
  EXPECT_EQ(plus.text, "+15");
  EXPECT_TRUE(plus.enabled());
  scene.app().StepSeconds(0.2);
  // The check below comes at 0.35 s, when this second pop-up is 0.15 s old. It is hidden with the
  // first, but its text stays.
  ui->AnimatePlusScore(3);  // a second pop-up within the first one's time
  scene.app().StepSeconds(0.15);
  EXPECT_FALSE(plus.enabled()) << "the first pop-up's time is up";
  EXPECT_EQ(plus.text, "+3");

  game::Text& swish = *ui->perfectSwish;
  ui->ShowPerfectSwish();
  // With the scale at 0, thirty frames pass without any game time, so the banner must still be up.
  // The scale is shared by the whole program and has to return to 1 before the 2.1 s wait can run
  // the display out.
  platform::Time::timeScale = 0;  // the banner's punch runs in real time, its display in game time
  scene.Step(30);
  EXPECT_TRUE(swish.enabled());
  platform::Time::timeScale = 1;
  scene.app().StepSeconds(2.1);
  EXPECT_FALSE(swish.enabled());
}

TEST(Hud, AwesomeTextPopsAboveTheCatcherAndFades) {
  GameScene scene;
  auto* ui = UI_Manager::uiManager;
  game::Text& awesome = *ui->awesomeText;
  // A leftover alpha from an earlier fade; showing the text has to bring it back to 1.
  awesome.color.a = 0.2f;
  ui->ShowAwesomeText({5, 2, 0});
  EXPECT_TRUE(awesome.enabled());
  EXPECT_EQ(awesome.color.a, 1.0f);
  // Over the catcher on screen, not at the world position read as canvas units.
  auto* anchor = awesome.GetComponent<platform::ui::WorldAnchor>();
  ASSERT_NE(anchor, nullptr);
  // The anchor sits at an offset of (1, 4, -1.5) from the position passed in: {5, 2, 0} becomes
  // {6, 6, -1.5}.
  EXPECT_EQ(anchor->worldPosition, platform::Vec3(6, 6, -1.5f));
  const platform::Vec3 seen = platform::Camera::main()->WorldToScreenPoint({6, 6, -1.5f});
  // Less than one pixel between the text's centre and the projected anchor point.
  EXPECT_LT(glm::distance(awesome.rectTransform()->ScreenRect().center(), platform::Vec2(seen)), 1.0f);
  scene.app().StepSeconds(1.05);
  EXPECT_FALSE(awesome.enabled());
  EXPECT_NEAR(awesome.color.a, 0.0f, 1e-4f);
}

TEST(Hud, HiddenInterfaceKeepsThePopUpsAndTheMenuAway) {
  GameScene scene;
  auto* ui = UI_Manager::uiManager;
  game::Cheats::cheats->uiVisible = false;
  const platform::Vec3 before = ui->awesomeText->GetComponent<platform::ui::WorldAnchor>()->worldPosition;
  ui->ShowAwesomeText({5, 2, 0});
  ui->ShowPerfectSwish();
  scene.Step(1);
  EXPECT_FALSE(ui->awesomeText->enabled());
  EXPECT_FALSE(ui->perfectSwish->enabled());
  EXPECT_EQ(ui->awesomeText->GetComponent<platform::ui::WorldAnchor>()->worldPosition, before);

  game::GameManager::gameManager->StartGame();
  ScoringSystem::scoringSystem->ResetScore();
  EXPECT_FALSE(ui->mainMenu->activeSelf());

  // Starting over leaves the game screen closed on the stack while hidden, shown once not.
  ui->RestartEndScreen();
  EXPECT_FALSE(ui->gameScreen->activeSelf());
  EXPECT_FALSE(game::screens::IsShown(game::screens::kGame));
  game::Cheats::cheats->uiVisible = true;
  ui->RestartEndScreen();
  EXPECT_TRUE(ui->gameScreen->activeSelf());
  EXPECT_TRUE(game::screens::IsShown(game::screens::kGame));
}

TEST(Scoring, AFailedRunBanksABetterScoreAndStartsAgain) {
  GameScene scene;
  auto* scoring = ScoringSystem::scoringSystem;
  auto* ui = UI_Manager::uiManager;
  scoring->AddScore(4);
  // 4 + 12 = 16, which beats the best score of the new scene, so the reset below has to update
  // both the best and the previous score before it clears the current one.
  scoring->AddScore(12);  // a perfect catch on level 4
  EXPECT_EQ(ui->scoreText->text, "16");
  scoring->ResetScore();
  EXPECT_EQ(scoring->highScore, 16);
  EXPECT_EQ(ui->highScoreText->text, "Best: 16");
  EXPECT_EQ(ui->previousScoreText->text, "Score: 16");
  EXPECT_EQ(scoring->score, 0);
  EXPECT_EQ(ui->scoreText->text, "0");
  EXPECT_TRUE(scene.saveExists());
  EXPECT_EQ(scene.ReadSave().savedLevelScore, 16) << "the failed run's score is saved before it resets";

  // Equal to the best: the best-score text is left alone.
  ui->highScoreText->text = "untouched";
  scoring->AddScore(16);
  scoring->ResetScore();
  EXPECT_EQ(ui->highScoreText->text, "untouched");
}

}  // namespace
