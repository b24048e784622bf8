// The power-up balls and the pipes on the test course: each effect, and what a death or a
// reset gives back.

#include "support/course.h"
#include "level/level_manager.h"
#include "platform/physics/collider.h"

namespace {
using platform::Vec3;
using testsupport::Course;
using testsupport::InFlight;
using testsupport::Volume;

// Sets the tier first, because UnlockPowerups reads it from the game manager. Tiers add up: tier
// 2, for example, has the fire of tier 1 as well as its own digger.
void WithTier(Course& c, int tier) {
  game::GameManager::gameManager->powerUpsUnlocked = tier;
  game::GameManager::gameManager->hasPowerUp = true;
  c.player().UnlockPowerups();
}

TEST(PowerUps, FireSmashesOneObstacleAndAResetBringsItBack) {
  Course c;
  auto& p = c.player();
  WithTier(c, 1);
  // The ball is falling, which shows that the bump replaces the vertical speed: adding it to -3
  // would miss the 0.5 tolerance below.
  InFlight(c, {10, -3, 0});
  auto& first = Volume("Death", {-30, 30, 0});
  auto& second = Volume("Death", {-30, 30, 0});
  // The contact is reported by hand, so its moment and the speed at it are known exactly.
  p.OnTriggerEnter(first);
  EXPECT_FALSE(p.dead);
  EXPECT_FALSE(first.object().activeSelf());
  c.Step(1);
  // 10 * 0.8 = 8.
  EXPECT_NEAR(p.ball->velocity().x, 8, 1e-3f) << "keeps 80 % of its speed";
  EXPECT_NEAR(p.ball->velocity().y, p.bumpForceObstacle, 0.5f) << "bumped up";
  p.OnTriggerEnter(second);
  EXPECT_TRUE(p.dead) << "the fire is spent until the next catch";
  p.ResetDie();
  EXPECT_TRUE(first.object().activeSelf());
}

TEST(PowerUps, WaterBallBouncesTwiceAndDrownsAtTheThird) {
  Course c;
  auto& p = c.player();
  WithTier(c, 4);
  InFlight(c, {4, -6, 0});
  auto& water = Volume("Water", {-30, 30, 0});
  // With a limit of three, contacts 1 and 2 bounce and contact 3 kills.
  for (int contact = 1; contact <= p.maxWaterBounces; ++contact) {
    SCOPED_TRACE(contact);
    // Restores the same descent before each contact, so that a bounce is not measured on top of
    // the previous one.
    p.ball->SetVelocity({4, -6, 0});
    p.OnTriggerEnter(water);
    c.Step(1);
    if (contact < p.maxWaterBounces) {
      EXPECT_FALSE(p.dead);
      EXPECT_NEAR(p.ball->velocity().y, p.waterBounceForce, 1e-3f);
      EXPECT_NEAR(p.ball->velocity().x, 4, 1e-3f);
    } else {
      EXPECT_TRUE(p.dead);
    }
  }
  EXPECT_EQ(p.waterBounces, 0) << "a death starts the count again";
}

TEST(PowerUps, AWarpHappensOnceThenARestingBallDies) {
  Course c;
  auto& p = c.player();
  WithTier(c, 3);
  ASSERT_TRUE(p.hasWarp);
  platform::Object& floor = platform::CreateObject("Floor");
  floor.tag = "Platform";
  floor.transform().SetPosition({-8, 0, 0});
  floor.AddComponent<platform::BoxCollider>().SetSize({6, 1, 2});
  // Puts the ball down as thrown and at rest after three bounces, which is what the stuck-ball
  // rule looks for. The floor's top is at y = 0.5, and a centre at 0.86 sets the ball on it.
  auto rest = [&] {
    p.hasShot = true;
    p.bounces = 3;
    p.transform().SetPosition({-8, 0.86f, 0});
    p.ball->SetKinematic(false);
    p.ball->SetVelocity(Vec3(0.0f));
    p.coly->SetEnabled(true);
  };
  rest();
  // Ends on whichever comes first, so the checks below tell a warp from a death.
  c.app().StepUntil([&] { return p.isWarping || p.dead; }, 300);
  EXPECT_TRUE(p.isWarping);
  EXPECT_FALSE(p.dead);
  EXPECT_FALSE(p.hasWarp);
  // Both flags must clear: the warp has finished and the ball is held again. Calling rest()
  // earlier would disturb the warp under way.
  c.app().StepUntil([&] { return !p.hasShot && !p.isWarping; }, 300);
  EXPECT_EQ(p.currentBob.get(), &c.bob(0)) << "back in the hands that threw it";
  EXPECT_EQ(p.shotAmount, 0) << "the warp costs no shot";
  rest();
  c.app().StepUntil([&] { return p.dead; }, 300);
  EXPECT_TRUE(p.dead) << "one warp per power-up";
}

TEST(PowerUps, AMagnetCoinCountsAFractionOfASecondLaterEvenIfTheBallDied) {
  Course c;
  auto& p = c.player();
  WithTier(c, 5);
  auto* levels = game::LevelManager::levelManager;
  const int before = levels->Coins();
  InFlight(c, {3, 0, 0});
  auto& coin = Volume("Coin", {-28, 30, 0});
  p.OnTriggerEnter(coin);
  EXPECT_FALSE(coin.object().activeSelf());
  EXPECT_EQ(levels->Coins(), before) << "not yet: the coin is on its way";
  p.StartRoutine(p.Die());
  c.StepSeconds(0.2);
  EXPECT_EQ(levels->Coins(), before + 1);
}

TEST(PowerUps, AMagnetReachesCoinsTheBallWouldMiss) {
  Course c;
  WithTier(c, 5);
  auto* levels = game::LevelManager::levelManager;
  const int before = levels->Coins();
  InFlight(c, {6, 0, 0});
  auto& coin = Volume("Coin", {-27, 31.2f, 0});  // 1.2 above the line the ball flies along
  c.StepSeconds(1.0);
  EXPECT_FALSE(coin.object().activeSelf());
  EXPECT_EQ(levels->Coins(), before + 1);
}

TEST(PowerUps, APipeOfTenPointsDeliversInHalfASecondBlownToTheRight) {
  Course c;
  auto& p = c.player();
  // Enters moving left and up, so the exit speed of 18 to the right and 0 upwards cannot be a
  // remainder of the entry speed.
  InFlight(c, {-5, 7, 0});
  auto& mouth = Volume("Pipe", {-30, 30, 0});
  platform::Object& path = platform::CreateObject("Path", &mouth.object());
  // Ten points one unit apart, from y = 31 to y = 40, made in the order of travel; the ball should
  // come out at the last.
  for (int i = 1; i <= 10; ++i) platform::CreateObject("P", &path).transform().SetPosition({-30, 30.0f + i, 0});
  p.OnTriggerEnter(mouth);
  EXPECT_TRUE(p.inPipe);
  // Still inside at 0.45 s and out at 0.55 s: half a second for ten points, or 0.05 s a point.
  c.StepSeconds(0.45);
  EXPECT_TRUE(p.inPipe);
  c.StepSeconds(0.1);
  EXPECT_FALSE(p.inPipe);
  EXPECT_NEAR(p.transform().position().y, 40, 0.2f);
  EXPECT_NEAR(p.ball->velocity().x, 18, 0.5f);
  EXPECT_NEAR(p.ball->velocity().y, 0, 0.5f);
}

}  // namespace
