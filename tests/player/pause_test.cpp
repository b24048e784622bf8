// The app in the background or the player pausing: a flight stops where it is and goes on as
// if nothing happened once play resumes.

#include <gtest/gtest.h>

#include "support/course.h"
#include "platform/app/app_focus.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui_query.h"
#include "level/level_manager.h"
#include "ui/ui_manager.h"

namespace {

using platform::Vec3;

struct Flight {
  Vec3 position, velocity;
};

// Throws the held ball forward and up, and flies it for `frames` frames with `pause` frames
// of lost focus after the first `before`.
Flight Fly(int before, int pause, int after) {
  testsupport::Course c;
  c.Drag(260, 220);
  c.Step(before);
  const double end = platform::Time::timeSinceSceneLoad + after * c.app().frameTime();
  auto& p = c.player();
  EXPECT_TRUE(p.hasShot);
  auto* body = p.GetComponent<platform::RigidBody>();
  if (pause > 0) {
    const Vec3 at = p.transform().position();
    platform::SetAppFocused(false);
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().paused());
    c.Step(pause);
    EXPECT_EQ(p.transform().position(), at) << "the ball stops where it is";
    platform::SetAppFocused(true);
    // Back in focus the run waits on the pause screen until the player resumes it.
    c.Step(2);
    EXPECT_EQ(p.transform().position(), at);
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().paused());
    EXPECT_TRUE(c.app().TapControl("PauseResume"));
    EXPECT_FALSE(platform::AudioModule::Find()->mixer().paused());
  }
  // To the same moment of the level's own clock: a pause costs the flight none of it.
  c.app().StepUntil([&] { return platform::Time::timeSinceSceneLoad >= end - 1e-6; }, 100);
  return {p.transform().position(), body ? body->velocity() : Vec3(0.0f)};
}

TEST(Pause, LosingFocusMidFlightHoldsTheBallAndResumingContinuesTheSameFlight) {
  const Flight paused = Fly(12, 90, 10);
  const Flight straight = Fly(12, 0, 10);
  EXPECT_LT(glm::distance(paused.position, straight.position), 1e-3f);
  EXPECT_LT(glm::distance(paused.velocity, straight.velocity), 1e-3f);
  EXPECT_GT(glm::length(straight.velocity), 0.5f) << "still in flight when compared";
}

}  // namespace

namespace {

using platform::Vec3;

bool Visible(const char* name) { return platform::ui::FindVisibleControl(name) != nullptr; }

// A run under way: one throw from the first passer, flying.
void Throw(testsupport::Course& c) {
  c.Drag(260, 220);
  c.Step(12);
  ASSERT_TRUE(c.player().hasShot);
}

// How the player pauses, mid-flight.
enum class How { Button, Back, FocusLost };

TEST(PauseScreen, EveryWayInStopsTimePhysicsAndSoundAndResumeGoesOnWithTheSameFlight) {
  for (const How how : {How::Button, How::Back, How::FocusLost}) {
    SCOPED_TRACE(static_cast<int>(how));
    testsupport::Course c;
    EXPECT_FALSE(Visible("PauseButton")) << "no pause on the menu, before the run";
    Throw(c);
    EXPECT_TRUE(Visible("PauseButton"));
    auto& p = c.player();
    if (how == How::Button) {
      ASSERT_TRUE(c.app().TapControl("PauseButton"));
    } else if (how == How::Back) {
      c.app().PressBack();
    } else {
      platform::SetAppFocused(false);
      c.Step(2);
      platform::SetAppFocused(true);
    }
    c.Step(2);
    ASSERT_TRUE(Visible("PauseResume")) << "the pause screen is up";
    EXPECT_FALSE(Visible("QuitConfirm")) << "Back mid-run pauses, it does not ask to quit";
    const Vec3 at = p.transform().position();
    const double clock = platform::Time::time;
    c.StepSeconds(2);
    EXPECT_EQ(p.transform().position(), at) << "the ball stands where it was";
    EXPECT_EQ(platform::Time::time, clock) << "scaled time stands still";
    EXPECT_TRUE(platform::AudioModule::Find()->mixer().paused());
    EXPECT_FALSE(platform::ui::TapPoint("PauseButton")) << "the screen takes the touches";
    if (how == How::Back) {
      c.app().PressBack();  // Back is Resume
    } else {
      ASSERT_TRUE(c.app().TapControl("PauseResume"));
    }
    c.Step(2);
    EXPECT_FALSE(Visible("PauseResume"));
    EXPECT_FALSE(platform::AudioModule::Find()->mixer().paused());
    c.Step(5);
    EXPECT_NE(p.transform().position(), at) << "the flight goes on";
  }
}

TEST(PauseScreen, ResumingGivesTheFlightItWouldHaveHad) {
  auto fly = [](bool pause) {
    testsupport::Course c;
    Throw(c);
    if (pause) {
      c.app().PressBack();
      c.StepSeconds(1.5);
      EXPECT_TRUE(c.app().TapControl("PauseResume"));
    }
    // The same moment of the level's own clock either way: the paused run lost none of it.
    c.app().StepUntil([&] { return platform::Time::timeSinceSceneLoad >= 3.0; }, 400);
    return c.player().transform().position();
  };
  EXPECT_LT(glm::distance(fly(true), fly(false)), 0.05f);
}

// The button is there exactly while a run is under way, told as the run changes: gone when
// the ball is lost, back with a revive, gone at the goal; never refreshed in between.
TEST(PauseScreen, TheButtonShowsOnlyWhileARunIsUnderWay) {
  testsupport::Course c;
  auto& p = c.player();
  Throw(c);
  ASSERT_TRUE(Visible("PauseButton"));
  p.StartRoutine(p.Die());
  EXPECT_FALSE(Visible("PauseButton")) << "the ball is lost";
  p.EnablePlayerAfterContinueButton();
  EXPECT_TRUE(Visible("PauseButton")) << "revived, the run goes on";

  // Switched off by hand, the button stays off until the run next changes: nothing polls it.
  platform::Object& button = *platform::Engine::Current().FindObject("PauseButton");
  button.SetActive(false);
  c.Step(10);
  EXPECT_FALSE(button.activeSelf());

  p.SetLevelCompleted(true);
  EXPECT_FALSE(button.activeSelf()) << "in the goal";
  p.ResetDie();
  EXPECT_FALSE(Visible("PauseButton")) << "the level starts over, before its first throw";
  Throw(c);
  EXPECT_TRUE(Visible("PauseButton"));
}

TEST(PauseScreen, RestartPutsTheBallBackAndHomeStartsTheLevelOverFromTheMenu) {
  testsupport::Course c;
  const Vec3 start = c.player().transform().position();
  Throw(c);
  c.app().PressBack();
  c.Step(2);
  ASSERT_TRUE(c.app().TapControl("PauseRestart"));
  c.Step(2);
  EXPECT_FALSE(platform::PlayPaused());
  EXPECT_FALSE(c.player().hasShot);
  EXPECT_EQ(c.player().transform().position(), start);
  EXPECT_EQ(c.player().shotAmount, 0);

  Throw(c);
  const int level = game::LevelManager::levelManager->currentLevel;
  c.app().PressBack();
  c.Step(2);
  ASSERT_TRUE(c.app().TapControl("PauseSettings"));
  c.StepSeconds(0.5);
  EXPECT_TRUE(Visible("SoundToggle")) << "settings open over the pause";
  c.app().PressBack();
  c.StepSeconds(0.5);
  EXPECT_TRUE(Visible("PauseHome")) << "Back from settings returns to the pause screen";
  ASSERT_TRUE(c.app().TapControl("PauseHome"));
  c.Step(3);
  c.StepSeconds(1);
  EXPECT_FALSE(platform::PlayPaused());
  EXPECT_EQ(game::LevelManager::levelManager->currentLevel, level);
  EXPECT_TRUE(game::UI_Manager::uiManager->mainMenu->activeInHierarchy());
  EXPECT_FALSE(game::GameManager::gameManager->gameHasStarted);
}

}  // namespace
