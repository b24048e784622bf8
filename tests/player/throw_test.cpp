// Aiming and throwing through touches on the test course.

#include <optional>

#include "content/player_values.h"
#include "course.h"
#include "level/the_level.h"
#include "level/tutorial.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_query.h"
#include "ui/ui_manager.h"

namespace {
using platform::Vec2;
using platform::Vec3;
using testsupport::Course;

TEST(Throw, ReleasesThatAreNotThrowsKeepTheBallInTheHands) {
  struct Case {
    const char* name;
    Vec2 drag;
    int frames;
  } cases[] = {
      {"tap held still", {0, 0}, 40},
      {"drag to the left", {-200, 150}, 20},
      {"straight up", {0, 200}, 20},
      {"under 5 pixels right", {4, 100}, 20},
      {"too quick", {200, 200}, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Course c;
    auto& p = c.player();
    const Vec3 hands = p.transform().position();
    c.Drag(k.drag.x, k.drag.y, k.frames);
    c.Step(20);
    EXPECT_FALSE(p.hasShot);
    EXPECT_EQ(p.shotAmount, 0);
    EXPECT_EQ(p.canShootTimer, 0.0f);
    EXPECT_EQ(p.transform().position(), hands);
    EXPECT_FALSE(game::GameManager::gameManager->gameHasStarted);
    if (k.drag.x <= 0) {
      EXPECT_EQ(p.ballShootDirection, Vec3(0.0f)) << "a drag that is not rightwards aims nothing";
    }
  }
}

TEST(Throw, ATouchThatBeginsOnAButtonOpensNoAim) {
  Course c;
  auto& p = c.player();
  const std::optional<platform::Vec2> gear = platform::ui::TapPoint("SettingsButton");  // the main menu's
  ASSERT_TRUE(gear);
  c.app().Drag(*gear, *gear + platform::Vec2(200, -200), 20);
  c.Step(10);
  EXPECT_FALSE(p.touched);
  EXPECT_FALSE(p.hasShot);
  EXPECT_EQ(p.shotAmount, 0);
}

TEST(Throw, DragIsCappedAndMayAimDownwards) {
  Course c;
  auto& p = c.player();
  p.maxX = 200;
  p.maxY = 250;
  auto& app = c.app();
  app.TouchDown({100, 800});
  app.Step(1);
  ASSERT_TRUE(p.touched);
  EXPECT_TRUE(p.trajectory->isShown());
  app.TouchMove({600, 1100});
  app.Step(2);
  EXPECT_EQ(p.ballShootDirection, Vec3(200 * p.ballForceForward, 250 * p.ballForceUp, 0));
  app.TouchMove({250, 700});
  app.Step(10);
  EXPECT_EQ(p.ballShootDirection, Vec3(150 * p.ballForceForward, -100 * p.ballForceUp, 0));
  app.TouchUp({250, 700});
  app.Step(1);
  app.StepSeconds(0.15);
  ASSERT_TRUE(p.hasShot);
  EXPECT_LT(p.ball->velocity().y, 0.0f) << "a drag down and right throws downwards";
}

// The aim line is the promise of the throw: the ball must fly along it until it first touches.
TEST(Throw, TheBallFliesAlongThePredictedLine) {
  Course c;
  auto& p = c.player();
  auto& app = c.app();
  app.TouchDown({100, 800});
  for (int i = 1; i <= 12; ++i) {
    app.TouchMove({100.0f + 15 * i, 800.0f + 14 * i});
    app.Step(1);
  }
  const std::vector<glm::vec3> predicted = p.trajectory->trajectory().points;
  ASSERT_GT(predicted.size(), 5u);
  app.TouchUp({280, 968});
  app.StepUntil([&] { return !p.ball->isKinematic(); }, 30);
  // Sample the flight every physics step and compare with the line at the same moment.
  const int stepsPerPoint = p.trajectory->params.stepsPerPoint;
  std::vector<Vec3> flown;
  for (int i = 0; i < 40 && p.hasShot && p.bounces == 0; ++i) {
    flown.push_back(p.transform().position());
    app.Step(1);
  }
  ASSERT_GT(flown.size(), 10u);
  // Frames are 1/60 s and steps 1/50 s: match by time, before the first contact.
  const double frame = app.frameTime(), point = stepsPerPoint * platform::Time::fixedDeltaTime;
  int compared = 0;
  for (std::size_t i = 1; i + 1 < predicted.size() && compared < 8; ++i) {
    const double t = i * point;
    const std::size_t f = static_cast<std::size_t>(std::lround(t / frame));
    if (f >= flown.size() || std::fabs(f * frame - t) > 1e-6) continue;
    // Depth is not drawn: the ball leaves the hands for its passer's plane as it is thrown.
    EXPECT_NEAR(flown[f].x, predicted[i].x, 0.03f) << "at t=" << t;
    EXPECT_NEAR(flown[f].y, predicted[i].y, 0.03f) << "at t=" << t;
    ++compared;
  }
  EXPECT_GT(compared, 2);
}

TEST(Throw, TheFirstValidThrowStartsTheRunOnce) {
  Course c;
  auto* gm = game::GameManager::gameManager;
  const int runs = gm->runsPlayed;
  c.ThrowTo(c.CatchPoint(1), 10);
  ASSERT_EQ(c.player().currentBob.get(), &c.bob(1));
  EXPECT_TRUE(gm->gameHasStarted);
  c.ThrowTo(c.CatchPoint(2), 10);
  ASSERT_EQ(c.player().currentBob.get(), &c.bob(2));
  EXPECT_EQ(gm->runsPlayed, runs + 1);
  EXPECT_EQ(c.player().shotAmount, 2);
  EXPECT_TRUE(c.bob(0).hasThrown);
  EXPECT_TRUE(c.bob(1).hasThrown);
  EXPECT_FALSE(c.bob(1).hasBall);
  EXPECT_TRUE(c.bob(2).hasBall);
}

TEST(Throw, MedalMarkersFallAtTheFirstShotBeyondEachLimit) {
  Course c;
  auto& p = c.player();
  auto* ui = game::UI_Manager::uiManager;
  game::LevelManager::levelManager->level->GetComponent<game::TheLevel>()->medalGoalAmounts = {11, 8, 5};
  auto shown = [](const std::vector<platform::Ref<platform::Object>>& v, int i) { return v[i]->activeSelf(); };
  EXPECT_FALSE(ui->shotsText->enabled());
  for (int shot = 1; shot <= 12; ++shot) {
    p.IncreaseShots();
    SCOPED_TRACE("shot " + std::to_string(shot));
    EXPECT_TRUE(ui->shotsText->enabled());
    EXPECT_EQ(ui->shotsText->text, std::to_string(shot));
    EXPECT_EQ(shown(ui->levelCheckMarks, 2), shot < 6);
    EXPECT_EQ(shown(ui->levelXs, 2), shot >= 6);
    EXPECT_EQ(shown(ui->levelCheckMarks, 1), shot < 9);
    EXPECT_EQ(shown(ui->levelCheckMarks, 0), shot < 12);
    if (shot == 6) {
      EXPECT_TRUE(shown(ui->progressionMedals, 1));
    }
    if (shot == 9) {
      EXPECT_TRUE(shown(ui->progressionMedals, 0));
    }
    if (shot == 12) {
      EXPECT_FALSE(shown(ui->progressionMedals, 0));
    }
  }
}

// A thrown ball put down by hand: resting, after `bounces` ground contacts, moving at `v`.
void Loose(Course& c, Vec3 at, Vec3 v, int bounces) {
  auto& p = c.player();
  p.hasShot = true;
  p.bounces = bounces;
  p.deathTimeMax = 0.1f;
  p.transform().SetPosition(at);
  p.ball->SetKinematic(false);
  p.ball->SetVelocity(v);
  p.coly->SetEnabled(true);
}

TEST(Throw, StuckBallRule) {
  // A floor of its own, left of the course: its top is at y = 0.5.
  const Vec3 onStand{-8, 0.86f, 0};
  struct Case {
    const char* name;
    Vec3 at, v;
    int bounces;
    bool perfect, wall, dies;
  } cases[] = {
      {"rests after three bounces", onStand, {0, 0, 0}, 3, false, false, true},
      {"fewer than three bounces, for now", onStand, {0, 0, 0}, 1, false, false, false},
      {"not while touching Perfect", onStand, {0, 0, 0}, 3, true, false, false},
      {"never in mid-air", {-5, 20, 0}, {0, 0, 0}, 3, false, false, false},
      {"against a wall, still sliding", onStand, {1.2f, 0, 0}, 3, false, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Course c;
    auto& p = c.player();
    platform::Object& floor = platform::CreateObject("Floor");
    floor.tag = "Platform";
    floor.transform().SetPosition({-8, 0, 0});
    floor.AddComponent<platform::BoxCollider>().SetSize({6, 1, 2});
    if (k.wall) {
      platform::Object& wall = platform::CreateObject("Wall");
      wall.tag = "Platform";
      wall.transform().SetPosition(k.at + Vec3(-1.2f, 0.5f, 0));
      wall.AddComponent<platform::BoxCollider>().SetSize({0.4f, 2, 2});
    }
    if (k.dies == false && k.at.y > 10) p.ballGravity = 0;
    Loose(c, k.at, k.v, k.bounces);
    p.goodBoxIsHit = k.perfect;
    for (int i = 0; i < 12; ++i) {
      if (k.v.x != 0) p.ball->SetVelocity(k.v);  // keeps it sliding along the wall
      c.Step(1);
    }
    EXPECT_EQ(p.dead, k.dies) << "bounces " << p.bounces;
  }
}

// Whatever the stuck-ball rule cannot see still ends the throw within a few seconds: a player is
// never left watching a ball that will not move on.
TEST(Throw, EveryRestingOrEndlessBallEndsTheAttempt) {
  struct Case {
    const char* name;
    Vec3 at;
    int bounces;
    bool gap;  // the ball sits in a narrow gap between two floors, over nothing
  } cases[] = {
      {"rests after a single bounce", {-8, 0.86f, 0}, 1, false},
      {"wedged in a gap over nothing", {-8, 0.7f, 0}, 3, true},
      {"falls out of the level", {-150, -10, 0}, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Course c;
    auto& p = c.player();
    auto floor = [](Vec3 at, Vec3 size) {
      platform::Object& f = platform::CreateObject("Floor");
      f.tag = "Platform";
      f.transform().SetPosition(at);
      f.AddComponent<platform::BoxCollider>().SetSize(size);
    };
    if (k.gap) {
      floor({-10.2f, 0, 0}, {4, 1, 2});  // right edge at x = -8.2
      floor({-5.8f, 0, 0}, {4, 1, 2});   // left edge at x = -7.8: a 0.4 gap
    } else if (k.at.y > 0) {
      floor({-8, 0, 0}, {6, 1, 2});
    }
    Loose(c, k.at, Vec3(0.0f), k.bounces);
    p.deathTimeMax = game::player_values::kDeathTimeMax;
    c.app().StepUntil([&] { return p.dead; }, 60 * 6);
    EXPECT_TRUE(p.dead) << "at " << p.transform().position().x << ", " << p.transform().position().y;
  }
}

// The throw is given 0.1 s after the release; a retry in between keeps the ball in the hands.
TEST(Throw, ARetryDuringTheWindUpThrowsNothing) {
  Course c;
  auto& p = c.player();
  c.ThrowTo(c.CatchPoint(1), 10);  // a run is under way, so the retry button acts
  ASSERT_EQ(p.currentBob.get(), &c.bob(1));
  const Vec2 d = c.DragTo(c.CatchPoint(2), 10);
  c.Drag(d.x, d.y);
  ASSERT_TRUE(p.hasShot);
  const int shots = p.shotAmount;
  // The handler itself: on a first run the retry button is not on screen yet.
  game::GameManager::gameManager->RetryButtonInGame();
  c.StepSeconds(0.5);
  EXPECT_TRUE(p.ball->isKinematic()) << "the dead ball was thrown";
  EXPECT_EQ(p.ball->velocity(), Vec3(0.0f));
  EXPECT_EQ(p.shotAmount, shots);
  EXPECT_FALSE(c.bob(2).hasBall) << "a dead ball caught";
}

// A screen point over a HUD control while the ball is held.
std::optional<Vec2> OverAControl() {
  for (float y = 1900; y > 1000; y -= 20)
    for (float x = 20; x < 1080; x += 20)
      if (platform::EventSystem::Raycast({x, y})) return Vec2(x, y);
  return std::nullopt;
}

TEST(Throw, AReleaseOverAControlClosesTheAim) {
  Course c;
  auto& p = c.player();
  const auto control = OverAControl();
  ASSERT_TRUE(control);
  auto& app = c.app();
  app.TouchDown({200, 600});
  for (int i = 1; i <= 20; ++i) {
    app.TouchMove(glm::mix(Vec2(200, 600), *control, i / 20.0f));
    app.Step(1);
  }
  app.TouchUp(*control);
  app.Step(2);
  EXPECT_FALSE(p.touched);
  EXPECT_FALSE(p.trajectory->isShown());
  // A still tap later throws nothing, wherever it is.
  app.TouchDown({500, 700});
  app.Step(20);
  app.TouchUp({500, 700});
  app.StepSeconds(0.3);
  EXPECT_FALSE(p.hasShot);
  EXPECT_EQ(p.shotAmount, 0);
}

TEST(Throw, TheAimLineShowsOnlyTheAimUnderWay) {
  Course c;
  auto& p = c.player();
  auto& app = c.app();
  c.ThrowTo(c.CatchPoint(1), 10);
  ASSERT_EQ(p.currentBob.get(), &c.bob(1));
  const auto& line = p.trajectory->trajectory().points;
  // A new aim starts empty: nothing of the last throw from the last passer.
  app.TouchDown({300, 900});
  app.Step(1);
  EXPECT_TRUE(line.empty());
  app.TouchMove({400, 1000});
  app.Step(3);
  ASSERT_FALSE(line.empty());
  EXPECT_LT(glm::length(line.front() - p.transform().position()), 0.01f) << "drawn from the ball in hand";
  // Back to the left: no aim, no line.
  app.TouchMove({200, 1000});
  app.Step(3);
  EXPECT_TRUE(line.empty());
  // Released there: refused, and the line goes.
  app.TouchUp({200, 1000});
  app.Step(1);
  EXPECT_FALSE(p.hasShot);
  EXPECT_FALSE(p.trajectory->isShown());
}

}  // namespace

namespace {

TEST(Tutorial, TheDragHintShowsOnTheFirstLevelsLetsTheDragThroughAndGoesWithTheFirstThrow) {
  {
    Course c;
    auto* tutorial = game::Tutorial::tutorial;
    ASSERT_NE(tutorial, nullptr);
    platform::Object* hint = tutorial->tutNormal.get();
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "level 1 starts with the hint";
    auto* finger = hint->GetComponentsInChildren<platform::Image>().front();
    EXPECT_TRUE(finger->enabled());

    // A drag that begins right on the finger still throws.
    const Vec2 onFinger(finger->transform().position());
    EXPECT_EQ(platform::EventSystem::Raycast(onFinger), nullptr);
    const Vec2 d = c.DragTo(c.CatchPoint(1), 6);
    c.app().Drag(onFinger, onFinger + d, 15);
    c.app().StepUntil([&] { return !c.player().hasShot; }, 600);
    EXPECT_EQ(c.player().shotAmount, 1);
    EXPECT_FALSE(tutorial->object().activeSelf()) << "the first throw puts the hint away";
  }
  // Past the first levels the overlay still comes, but draws nothing.
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    testsupport::SceneOptions later;
    later.before = testsupport::WithSave(testsupport::SavedAt(level));
    Course again(later);
    const auto images = game::Tutorial::tutorial->tutNormal->GetComponentsInChildren<platform::Image>(true);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images.front()->enabled(), level <= 2);
  }
}

}  // namespace
