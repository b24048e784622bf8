// The player's set-up: the ball model, the first passer, and the power-up tiers.

#include "course.h"
#include "game/nrbf/game_data.h"
#include "ui/coin_reward.h"

namespace {
using testsupport::Course;

TEST(Setup, ShowsOnlyTheSavedBallAndStartsInTheFirstPassersHands) {
  auto d = testsupport::SavedAt(1);
  game::BoolList balls;
  // The first four of twelve balls are owned. The selection counts from zero, so 3 is the fourth
  // and last owned one.
  balls.values = {true, true, true, true, false, false, false, false, false, false, false, false};
  d.savedUnlockedBalls = balls;
  d.savedCurrentSelectedBallNumber = 3;
  testsupport::SceneOptions o;
  o.before = testsupport::WithSave(d);
  Course c(o);
  auto& p = c.player();
  for (int i = 0; i < p.meshy->childCount(); ++i) EXPECT_EQ(p.meshy->child(i)->activeSelf(), i == 3) << i;
  EXPECT_EQ(p.ballSelected.get(), p.meshy->child(3));
  EXPECT_EQ(p.startBob.get(), &c.bob(0));
  EXPECT_EQ(p.currentBob.get(), &c.bob(0));
  EXPECT_EQ(p.startPosition, c.bob(0).holdPoint()->transform().position());
  // A held ball has its collider off and its body kinematic, so that neither contacts nor gravity
  // move it out of the hands.
  EXPECT_FALSE(p.coly->enabled());
  EXPECT_TRUE(p.ball->isKinematic());
  EXPECT_EQ(p.startGravity, p.ballGravity);
}

TEST(Setup, PowerUpTiers) {
  Course c;
  auto& p = c.player();
  auto* gm = game::GameManager::gameManager;
  auto* coins = game::CoinReward::coinReward;
  struct Flags {
    bool digger, warp, water, magnet, flappy, doubled, fire;
    bool operator==(const Flags&) const = default;
  };
  // Reads the flags afresh on each call. Coin doubling lives in CoinReward and fire is judged by
  // its particles, so the tiers are checked beyond the player's own fields.
  auto now = [&] {
    return Flags{p.hasDiggerCoin, p.hasWarp,           p.hasWaterBall, p.hasMagnet, p.hasFlappy,
                 coins->canDoubleCoin, p.fireTrailsTrails[0]->isPlaying()};
  };
  gm->powerUpsUnlocked = 2;
  p.UnlockPowerups();
  EXPECT_EQ(now(), (Flags{true, false, false, false, false, false, true}));
  gm->powerUpsUnlocked = 7;
  p.UnlockPowerups();
  // The second call must change nothing, even though the wings have already been detached from
  // their parent.
  p.UnlockPowerups();
  EXPECT_EQ(now(), (Flags{true, true, true, true, true, true, true}));
  EXPECT_TRUE(p.magnetGroup->activeSelf());
  EXPECT_EQ(p.flappyGroup->transform().parent(), nullptr) << "the wings follow without spinning";
  // Going down must switch off what a higher tier left on, and the plain trail returns.
  gm->powerUpsUnlocked = 0;
  p.UnlockPowerups();
  EXPECT_EQ(now(), (Flags{false, false, false, false, false, false, false}));
  EXPECT_TRUE(p.trailie->enabled());
}

TEST(Setup, FlapsCostShotsAtMostEveryThirdOfASecondAndTheCeilingKills) {
  Course c;
  auto& p = c.player();
  p.hasFlappy = true;
  c.ThrowTo(c.CatchPoint(1), 10);  // a run under way, ball held by Bob1
  c.Drag(150, 300, 12);
  // The throw comes a moment after the release, and the ball stays kinematic until then. Counting
  // shots after this wait keeps the throw's own shot out of the comparison.
  c.app().StepUntil([&] { return !p.ball->isKinematic(); }, 30);
  const int shots = p.shotAmount;
  c.app().Tap({100, 300});
  c.app().Tap({100, 300});
  EXPECT_EQ(p.shotAmount, shots + 1) << "the second tap came within 0.3 s";
  // 0.35 s is just over the 0.3 s between flaps, so the next tap counts again.
  c.StepSeconds(0.35);
  c.app().Tap({100, 300});
  EXPECT_EQ(p.shotAmount, shots + 2);
  // Placed by hand above the ceiling; a single frame must be enough to kill.
  p.transform().SetPosition({20, 71, 0});
  c.Step(1);
  EXPECT_TRUE(p.dead);
}

}  // namespace
