// What the ball does with tagged volumes and colliders, and the catch with its points.

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/level_json.h"
#include "support/course.h"
#include "platform/storage/atomic_file.h"
#include "level/coin_ring.h"
#include "platform/render/mesh_renderer.h"
#include "game/scoring_system.h"
#include "level/smooth_follow.h"
#include "level/tween_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "ui/ui_manager.h"

namespace {
using platform::Vec3;
using testsupport::Course;
using testsupport::InFlight;
using testsupport::Volume;

TEST(Contacts, TrampolinesWithinATenthOfASecondLaunchOnce) {
  Course c;
  auto& p = c.player();
  InFlight(c, {3, -4, 0});
  // Both volumes share one place, and the test sends the trigger events itself instead of flying
  // the ball into them.
  auto& a = Volume("Trampoline", {-30, 30, 0});
  auto& b = Volume("Trampoline", {-30, 30, 0});
  p.OnTriggerEnter(a);
  const Vec3 v1 = p.ball->velocity();
  p.OnTriggerEnter(b);
  c.Step(1);
  // The launch replaces the vertical speed instead of adding to it: the -4 is lost and y equals
  // the force. Sideways the ball gains 2, so x becomes 5, and the second trampoline adds nothing
  // to either.
  EXPECT_NEAR(p.ball->velocity().y, p.trampolineForce, 1e-3f) << "downward speed dropped, one launch";
  EXPECT_NEAR(p.ball->velocity().x, 3 + 2, 1e-3f);
  (void)v1;
  // Longer than the 0.1 s in which a further trampoline is ignored.
  c.StepSeconds(0.15);
  p.ball->SetVelocity({3, -4, 0});
  p.OnTriggerEnter(a);
  c.Step(1);
  EXPECT_NEAR(p.ball->velocity().y, p.trampolineForce, 1e-3f) << "after 0.1 s a trampoline works again";
}

TEST(Contacts, OverlappingZeroGravityMultipliesAndAnyExitRestores) {
  Course c;
  auto& p = c.player();
  const float full = p.startGravity;
  auto& a = Volume("ZeroGravity", {-30, 30, 0});
  auto& b = Volume("ZeroGravity", {-30, 30, 0});
  p.OnTriggerEnter(a);
  p.OnTriggerEnter(b);
  // Each zone multiplies the current gravity, so two leave 0.35 * 0.35 = 0.1225 of it.
  EXPECT_FLOAT_EQ(p.ballGravity, full * 0.35f * 0.35f);
  p.OnTriggerExit(b);
  // Leaving one zone brings back the full value, although the ball has not left the other.
  EXPECT_FLOAT_EQ(p.ballGravity, full);
}

TEST(Contacts, PortalMovesToItsExitAndPushesAlongItsDirection) {
  Course c;
  auto& p = c.player();
  InFlight(c, {4, 0, 0});
  platform::Object& portal = platform::CreateObject("Portal");
  auto& entry = Volume("Portal", {-30, 30, 0}, &portal);
  // The portal finds its way through the object tree: the entry volume and the exit share a
  // parent, and the exit's own child gives the direction.
  platform::Object& exit = platform::CreateObject("Exit", &portal);
  exit.transform().SetPosition({-10, 25, 0});
  platform::CreateObject("Behind", &exit).transform().SetPosition({-11, 24, 0});  // exit − behind = (1, 1, 0)
  p.OnTriggerEnter(entry);
  EXPECT_EQ(p.transform().position(), Vec3(-10, 25, 0));
  EXPECT_FALSE(p.trailie->enabled()) << "no streak across the jump";
  c.Step(1);
  EXPECT_NEAR(p.ball->velocity().x, 4, 1e-3f) << "x of the direction is not used, velocity kept";
  // The direction (1, 1, 0) adds 12 upward to a ball that had no vertical speed.
  EXPECT_NEAR(p.ball->velocity().y, 12, 1e-3f);
}

TEST(Contacts, CoinsCountAlwaysAndRaiseThePitchUntilAPause) {
  Course c;
  auto& p = c.player();
  auto* levels = game::LevelManager::levelManager;
  const int before = levels->Coins();
  p.levelCompleted = true;  // a coin has no condition, also after the goal
  for (int i = 0; i < 10; ++i) {
    auto& coin = Volume("Coin", {-30, 30, 0});
    p.OnTriggerEnter(coin);
    EXPECT_FALSE(coin.object().activeSelf());
    c.Step(1);
  }
  EXPECT_EQ(levels->Coins(), before + 10);
  EXPECT_EQ(platform::Engine::Current().FindObject("CoinAmountText")->GetComponent<platform::Text>()->text, std::to_string(before + 10));
  EXPECT_NEAR(p.sfx_collectCoin->pitch, 1.25f, 1e-4f);
  c.StepSeconds(p.coinPitchMaxTime + 0.05);
  EXPECT_EQ(p.sfx_collectCoin->pitch, 1.0f);
}

TEST(Contacts, DeathVolumesEndTheAttemptButNotAfterTheGoal) {
  for (const char* tag : {"Death", "DeathEnd", "Water"}) {
    SCOPED_TRACE(tag);
    Course c;
    auto& p = c.player();
    // The finished level comes first, because `dead` would stay set after the other case and hide
    // a wrong result.
    p.levelCompleted = true;
    p.OnTriggerEnter(Volume(tag, {-30, 30, 0}));
    EXPECT_FALSE(p.dead);
    p.levelCompleted = false;
    p.OnTriggerEnter(Volume(tag, {-30, 30, 0}));
    EXPECT_TRUE(p.dead);
    EXPECT_FALSE(p.meshy->activeSelf());
  }
}

// On level 4 the goal is worth 20; the bursts only play for a ball that missed "Perfect".
TEST(Contacts, GoalScoresFiveTimesTheLevelOnce) {
  for (bool touchedPerfect : {false, true}) {
    SCOPED_TRACE(touchedPerfect ? "touched Perfect" : "clean");
    Course c;
    auto& p = c.player();
    auto* levels = game::LevelManager::levelManager;
    levels->currentLevel = 4;
    auto* score = game::ScoringSystem::scoringSystem;
    const int before = score->score;
    InFlight(c);
    platform::Collider& goal = *levels->goal->child(0)->GetComponent<platform::Collider>();
    // Sent before the goal, since the goal decides on the perfect bursts at the moment the ball
    // enters it.
    if (touchedPerfect) p.OnTriggerEnter(Volume("Perfect", {-30, 30, 0}));
    p.OnTriggerEnter(goal);
    // The second entry must add nothing: 4 * 5 = 20 is counted once.
    p.OnTriggerEnter(goal);
    EXPECT_EQ(score->score, before + 20);
    EXPECT_TRUE(p.levelCompleted);
    // Only x and z are frozen, so the ball can still drop inside the goal.
    EXPECT_EQ(p.ball->freezePosition(), glm::bvec3(true, false, true));
    EXPECT_EQ(p.perfectCelebrationBursts[0]->isPlaying(), !touchedPerfect);
    EXPECT_TRUE(p.celebrationBurst->isPlaying());
    c.StepSeconds(0.4);
    EXPECT_EQ(game::SmoothFollow::smoothFollow->target.get(), nullptr) << "the camera lets go";
    auto* ui = game::UI_Manager::uiManager;
    EXPECT_TRUE(ui->gameScreen->activeSelf());
    // 0.4 and 1.7 s make 2.1 s, just past the 2 s delay, while the check above falls well before
    // it.
    c.StepSeconds(1.7);
    EXPECT_FALSE(ui->gameScreen->activeSelf()) << "the end sequence follows 2 s later";
  }
}

TEST(Contacts, AMovingGoalStopsWhereItIsAndMovesOnAfterARetry) {
  Course c;
  auto& p = c.player();
  auto* goal = game::LevelManager::levelManager->goal.get();
  auto& motion = goal->AddComponent<game::TweenAnimation>();
  motion.Play();
  // Lets the goal move for a while, so it is caught on its way and not at its starting place.
  c.Step(20);
  InFlight(c);
  p.OnTriggerEnter(*goal->child(0)->GetComponent<platform::Collider>());
  const Vec3 caught = goal->transform().position();
  c.Step(20);
  EXPECT_EQ(goal->transform().position(), caught) << "the ball stays in a goal that stands still";
  // The reset starts a new attempt, and the goal's motion runs again with it.
  p.ResetDie();
  c.Step(5);
  EXPECT_NE(goal->transform().position(), caught);
}

TEST(Contacts, GoalBoxPasserZoneKeyAndWind) {
  Course c;
  auto& p = c.player();
  InFlight(c, {0, 0, 0});
  // The goal box softens the bounce and shows its marker until the ball leaves it.
  auto& box = Volume("GoodBox", {-30, 30, 0});
  // Bounciness is 0.2 inside the box and 0.7 outside. The marker checked here is the same child of
  // the goal that TheGoalKeepsTheBallAndRaisesItsFlag calls its flag.
  p.OnTriggerEnter(box);
  EXPECT_FLOAT_EQ(p.coly->material()->bounciness, 0.2f);
  EXPECT_TRUE(game::LevelManager::levelManager->goal->child(0)->child(2)->activeSelf());
  p.OnTriggerExit(box);
  EXPECT_FLOAT_EQ(p.coly->material()->bounciness, 0.7f);
  // A passer raises its hands while the ball is near.
  platform::Collider* found = nullptr;
  // Only direct children are searched. The null check after the loop ends the test before `found`
  // is used.
  for (int i = 0; i < c.bob(2).object().childCount(); ++i)
    if (c.bob(2).object().child(i)->name == "CatchZone") found = c.bob(2).object().child(i)->GetComponent<platform::Collider>();
  ASSERT_NE(found, nullptr);
  platform::Collider& zone = *found;
  ASSERT_EQ(zone.object().tag, "Bob");
  p.OnTriggerEnter(zone);
  EXPECT_TRUE(c.bob(2).animator->GetBool("Hold"));
  p.OnTriggerExit(zone);
  EXPECT_FALSE(c.bob(2).animator->GetBool("Hold"));
  // A key is taken once.
  auto* levels = game::LevelManager::levelManager;
  const int keys = levels->keyAmount;
  auto& key = Volume("Key", {-30, 30, 0});
  p.OnTriggerEnter(key);
  EXPECT_EQ(levels->keyAmount, keys + 1);
  EXPECT_FALSE(key.object().activeSelf());
  // Wind from below lifts, up to its speed limit.
  platform::Object& source = platform::CreateObject("Fan");
  source.transform().SetPosition({-30, 20, 0});
  auto& wind = Volume("Wind", {-30, 30, 0}, &source);
  // The fan stands 10 below the volume, so its push points straight up. The stay event is sent
  // once a step, as physics would for a ball inside, until the speed has settled at its limit.
  for (int i = 0; i < 100; ++i) {
    p.OnTriggerStay(wind);
    c.Step(1);
  }
  EXPECT_NEAR(p.ball->velocity().y, p.maxWindSpeed, 0.5f);
}

// Level 1 passers: an ordinary catch is worth 1, a long one 3 with the compliment.
TEST(Catch, PointsOnlyFromPassersThatHaveNotThrown) {
  Course c;
  auto& p = c.player();
  auto* score = game::ScoringSystem::scoringSystem;
  auto* ui = game::UI_Manager::uiManager;
  c.ThrowTo(c.CatchPoint(1), 10);
  ASSERT_EQ(p.currentBob.get(), &c.bob(1));
  EXPECT_EQ(score->score, 1);
  // The compliment counts as hidden if either its object is inactive or the text itself is
  // disabled.
  EXPECT_FALSE(ui->awesomeText->object().activeSelf() && ui->awesomeText->enabled());
  EXPECT_EQ(p.transform().position(), c.bob(1).transform().position() + Vec3(0.65f, 1.8f, 0.16f));
  // A held ball is kinematic with its collider off, so physics neither moves it nor lets it hit
  // the passer.
  EXPECT_TRUE(p.ball->isKinematic());
  EXPECT_FALSE(p.coly->enabled());

  // Back up and down into the same hands: Bob1 has thrown, so nothing.
  c.Drag(6, 8 / p.ballForceUp);  // the least rightward drag that throws
  // `hasShot` turns false at a catch, so the wait ends with a catch, a death or 600 steps,
  // whichever comes first. The next line tells them apart.
  c.app().StepUntil([&] { return !p.hasShot || p.dead; }, 600);
  ASSERT_EQ(p.currentBob.get(), &c.bob(1)) << "caught again by its thrower";
  EXPECT_EQ(score->score, 1);

  // A long pass to a fresh passer: perfect.
  p.perfectDistance = 5;
  // With the perfect distance lowered to 5 this pass counts as long and adds 3 to the 1 scored
  // before, 4 in all.
  c.ThrowTo(c.CatchPoint(2), 10);
  ASSERT_EQ(p.currentBob.get(), &c.bob(2));
  EXPECT_EQ(score->score, 1 + 3);
  // Bob1 was caught twice but is counted once.
  EXPECT_EQ(p.bobsHit.size(), 2u);
}

// Every ring in the shipped levels pays out when the ball flies through its middle: each one is
// built from its file into the course and flown through.
TEST(Contacts, TheBallCollectsTheCoinRingsItFliesThrough) {
  int rings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(platform::Paths::AssetPath() + "/levels")) {
    const auto text = platform::ReadFile(entry.path().string());
    // Parsing without exceptions turns a missing or broken file into a discarded value. That is
    // not an object, so the walk finds nothing and the file is passed over.
    const auto level = nlohmann::json::parse(text.value_or(""), nullptr, false);
    std::vector<nlohmann::json> found;
    // A std::function, because the lambda has to call itself for the children; it collects rings
    // at any depth of the level tree.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
      if (!n.is_object()) return;
      if (n.contains("components"))
        for (const auto& c : n["components"])
          if (c.value("type", "") == "CoinRing") found.push_back(n);
      if (n.contains("children"))
        for (const auto& c : n["children"]) walk(c);
    };
    walk(level);
    if (found.empty()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    Course c;
    auto& p = c.player();
    for (auto node : found) {
      // `node` is a copy, so the ring can be moved to a fixed place without changing the parsed
      // level.
      node["position"] = {-30, 30, 0};
      auto built = game::ParseLevelTemplate(node.dump());
      ASSERT_TRUE(built.tmpl) << built.error;
      platform::Object& ring = platform::Instantiate(*built.tmpl, {-30, 30, 0});
      InFlight(c, {10, 0, 0});
      // Starting 3 to the left at speed 10, the ball covers about 5 in the half second and so
      // passes right through the ring at -30.
      p.transform().SetPosition({-33, 30, 0});
      // The collider is off while a passer holds the ball, and without it no coin would be
      // touched.
      p.coly->SetEnabled(true);
      c.StepSeconds(0.5);
      bool shown = false;
      for (auto* r : ring.GetComponentsInChildren<platform::MeshRenderer>()) shown |= r->object().activeInHierarchy();
      EXPECT_FALSE(shown) << node.value("name", "") << " still shows its coins";
      // Each ring is built at the same place, so the old one has to be gone before the next
      // flight.
      platform::Destroy(ring);
      c.Step(1);
      ++rings;
    }
  }
  // Without this the test would also pass if the walk found no rings at all.
  EXPECT_GT(rings, 10);
}

// Passers stand facing back the way the ball comes, as a reset leaves them, and a catch puts
// the ball ahead of them, ready to be thrown on, before and after a reset alike.
TEST(Catch, TheBallSitsAheadOfThePasserBeforeAndAfterAReset) {
  Course c;
  auto& p = c.player();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "as placed" : "after a reset");
    // A half turn about the vertical axis points the passer's right side along -x, so this reads
    // -1; after the catch it reads 1.
    EXPECT_NEAR(c.bob(1).transform().right().x, -1, 1e-3f) << "stands turned round, (0, 180, 0)";
    c.ThrowTo(c.CatchPoint(1), 10);
    ASSERT_EQ(p.currentBob.get(), &c.bob(1));
    EXPECT_GT(p.transform().position().x, c.bob(1).transform().position().x + 0.5f);
    // The passer turns over some time after the catch, so the new direction is read half a second
    // later.
    c.StepSeconds(0.5);
    EXPECT_NEAR(c.bob(1).transform().right().x, 1, 1e-3f) << "turned to throw on, (0, 0, 0)";
    // The next throw leaves the passer cleanly instead of hitting its own body.
    c.ThrowTo(c.CatchPoint(2), 10);
    EXPECT_EQ(p.currentBob.get(), &c.bob(2));
    // Turns the passers back for the second round, which starts from the same checks.
    p.ResetDie();
    c.Step(2);
  }
}

// The goal holds the ball that scored, and its flag, hidden by each throw, rises again.
TEST(Contacts, TheGoalKeepsTheBallAndRaisesItsFlag) {
  Course c;
  auto& p = c.player();
  auto* goal = game::LevelManager::levelManager->goal.get();
  platform::Object* flag = goal->child(0)->child(2);
  c.ThrowTo(c.CatchPoint(1), 10);
  c.ThrowTo(c.CatchPoint(2), 10);
  EXPECT_FALSE(flag->activeSelf()) << "each throw hides the flag";
  c.ThrowTo(goal->child(0)->transform().position() + Vec3(0, 0.4f, 0), 10);
  ASSERT_TRUE(p.levelCompleted) << p.transform().position().x << "," << p.transform().position().y << " bob " << (p.currentBob.get() == &c.bob(2));
  EXPECT_TRUE(flag->activeSelf());
  // Time enough for a ball that is not held to drop well below the net.
  c.StepSeconds(1.5);
  const Vec3 net = goal->child(0)->transform().position();
  EXPECT_NEAR(p.transform().position().x, net.x, 0.8f);
  EXPECT_GT(p.transform().position().y, net.y - 1.5f) << "the ball fell out of the net";
}

TEST(Catch, TheFirstPasserNeverScores) {
  Course c;
  auto& p = c.player();
  c.Drag(6, 8 / p.ballForceUp);
  // Thrown with the least drag, the ball comes back to the passer it started from, and that catch
  // adds neither a point nor an entry in `bobsHit`.
  c.app().StepUntil([&] { return !p.hasShot || p.dead; }, 600);
  ASSERT_EQ(p.currentBob.get(), &c.bob(0));
  EXPECT_FALSE(p.hasShot);
  EXPECT_EQ(game::ScoringSystem::scoringSystem->score, 0);
  EXPECT_TRUE(p.bobsHit.empty());
}

}  // namespace
