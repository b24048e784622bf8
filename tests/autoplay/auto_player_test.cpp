// The autoplayer on the real game scene: it wins the designed test course only through touches,
// and its report agrees with the game's own counters.

#include <gtest/gtest.h>

#include "autoplay/auto_player.h"
#include "support/course.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "player/contact_tags.h"

namespace {

TEST(AutoPlayer, WinsTheTestCourseThroughTouchesAndReportsIt) {
  testsupport::Course c;
  auto& p = c.player();
  bot::AutoPlayerOptions o;
  o.advance = false;
  o.touchOrigin = {300, 1000};
  auto& autoplayer = c.app().engine().AddModule(std::make_unique<bot::AutoPlayer>(o));
  ASSERT_TRUE(c.app().StepUntil([&] { return autoplayer.done(); }, 60 * 120));

  ASSERT_EQ(autoplayer.reports().size(), 1u);
  const auto& r = autoplayer.reports()[0];
  EXPECT_TRUE(p.levelCompleted);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.name, "Test Course");
  EXPECT_EQ(r.kind, "stage");
  EXPECT_EQ(r.throws, p.shotAmount);
  EXPECT_GE(r.throws, 1);
  EXPECT_LE(r.totalThrows, r.bronzeLimit) << bot::FormatReport(autoplayer.reports());
  const auto& goals = game::LevelManager::levelManager->m_CurrentLevel->medalGoalAmounts;
  EXPECT_EQ(r.bronzeLimit, goals[0]);
  const int medal = r.throws <= goals[2] ? 3 : r.throws <= goals[1] ? 2 : 1;
  EXPECT_EQ(r.medal, medal);
  EXPECT_EQ(r.coins, game::LevelManager::levelManager->coinsAmountCollectedInLevel);
}

TEST(AutoPlayer, PlansOnlyDragsThePlayerAcceptsAndClearOnesFirst) {
  testsupport::Course c;
  auto& p = c.player();
  const auto plans = bot::PlanThrows();
  ASSERT_FALSE(plans.empty());
  for (const auto& t : plans) {
    EXPECT_GT(t.drag.x, 5.0f);
    EXPECT_LE(t.drag.x, p.maxX);
    EXPECT_LE(t.drag.y, p.maxY);
    EXPECT_GT(t.target.x, p.transform().position().x);
  }
  // The first choice, thrown by hand, is caught or scores: the prediction matches the flight.
  c.Drag(plans[0].drag.x, plans[0].drag.y);
  c.app().StepUntil([&] { return (!p.hasShot && p.shotAmount == 1) || p.levelCompleted || p.dead; }, 600);
  EXPECT_FALSE(p.dead);
  EXPECT_EQ(p.shotAmount, 1);
  EXPECT_TRUE(p.levelCompleted || p.currentBob.get() != &c.bob(0));
}

// The two routes: the careful one is caught by the nearest passer, the far one gets farther.
TEST(AutoPlayer, TheNearestRouteThrowsToTheNextPasserTheFarRouteBeyond) {
  for (const bot::Route route : {bot::Route::Next, bot::Route::Far}) {
    testsupport::Course c;
    auto& p = c.player();
    bot::PlanOptions o;
    o.route = route;
    const auto plans = bot::PlanThrows(o);
    ASSERT_FALSE(plans.empty());
    ASSERT_TRUE(plans[0].confirmed);
    c.Drag(plans[0].drag.x, plans[0].drag.y);
    c.app().StepUntil([&] { return (!p.hasShot && p.shotAmount == 1) || p.levelCompleted || p.dead; }, 600);
    ASSERT_FALSE(p.dead) << bot::RouteName(route);
    if (route == bot::Route::Next) EXPECT_EQ(p.currentBob.get(), &c.bob(1));
    else EXPECT_TRUE(p.levelCompleted || p.currentBob.get() == &c.bob(2));
  }
}

// A player after the chests aims through a key standing off the plain route, and the key the
// simulation counted is the one the game then gives.
TEST(AutoPlayer, APlayerAfterTheChestsThrowsThroughAKey) {
  testsupport::Course c;
  auto& p = c.player();
  const platform::Vec3 from = p.transform().position(), next = c.CatchPoint(1);
  testsupport::Volume(std::string(game::tags::kKey), {(from.x + next.x) / 2, from.y + 4.5f, from.z});
  for (const bool seek : {false, true}) {
    bot::PlanOptions o;
    o.route = bot::Route::Next;
    o.seekKeys = seek;
    const auto plans = bot::PlanThrows(o);
    ASSERT_FALSE(plans.empty());
    EXPECT_EQ(plans[0].keys > 0, seek) << "the careful throw passes under the key";
    if (!seek) continue;
    const int keys = game::LevelManager::levelManager->keyAmount;
    c.Drag(plans[0].drag.x, plans[0].drag.y);
    c.app().StepUntil([&] { return (!p.hasShot && p.shotAmount == 1) || p.levelCompleted || p.dead; }, 600);
    EXPECT_FALSE(p.dead);
    EXPECT_EQ(game::LevelManager::levelManager->keyAmount, keys + 1);
  }
}

// A person's aim: the same seed plays the same game, and the aim error costs throws against
// the exact aim over a few seeds, without ever leaving the level unplayed.
TEST(AutoPlayer, AimErrorIsSeededAndCostsThrows) {
  const auto play = [](double sigma, uint64_t seed) {
    testsupport::Course c;
    bot::AutoPlayerOptions o;
    o.advance = false;
    o.touchOrigin = {300, 1000};
    o.aimError = sigma;
    o.aimSeed = seed;
    o.route = bot::Route::Next;
    auto& autoplayer = c.app().engine().AddModule(std::make_unique<bot::AutoPlayer>(o));
    EXPECT_TRUE(c.app().StepUntil([&] { return autoplayer.done(); }, 60 * 300));
    return autoplayer.reports().empty() ? bot::LevelReport{} : autoplayer.reports()[0];
  };
  const auto a = play(0.10, 7), b = play(0.10, 7);
  EXPECT_EQ(a.totalThrows, b.totalThrows);
  EXPECT_EQ(a.tries, b.tries);
  int exact = play(0, 1).totalThrows, noisy = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) noisy += play(0.10, seed).totalThrows;
  EXPECT_GT(noisy, 4 * exact);
}

}  // namespace
