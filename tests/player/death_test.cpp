// Failed attempts: the death routine, the reset back to the first passer, and the continue.

#include "support/course.h"
#include "economy/daily_video_manager.h"
#include "game/game_timer.h"
#include "game/scoring_system.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/ui/controls.h"
#include "ui/ui_manager.h"

namespace {
using platform::Vec3;
using testsupport::Course;

// The local network with interstitials but, as before the rewarded-video flow, no video.
class NoVideoNetwork : public platform::AdNetwork {
 public:
  explicit NoVideoNetwork(platform::TestAdSettings s) : inner(s) {}
  // Public because the test reads overlay() and calls PressClose() on it, and this wrapper
  // forwards neither.
  platform::TestAdNetwork inner;

  void SetConsent(bool consent) override { inner.SetConsent(consent); }
  void Init(std::string_view appKey) override { inner.Init(appKey); }
  bool isInitialized() const override { return inner.isInitialized(); }
  void ShouldTrackNetworkState(bool track) override { inner.ShouldTrackNetworkState(track); }
  void ValidateIntegration() override { inner.ValidateIntegration(); }
  void LoadInterstitial() override { inner.LoadInterstitial(); }
  bool IsInterstitialReady() const override { return inner.IsInterstitialReady(); }
  void ShowInterstitial(std::string_view placement) override { inner.ShowInterstitial(placement); }
  // The one answer not taken from inner; the other overrides pass straight through. With no video
  // to offer, a death leads to the reset instead of the continue screen.
  bool IsRewardedVideoAvailable() const override { return false; }
  void ShowRewardedVideo(std::string_view placement) override { inner.ShowRewardedVideo(placement); }
  void LoadBanner(platform::BannerSize size, platform::BannerPosition position) override { inner.LoadBanner(size, position); }
  void DisplayBanner() override { inner.DisplayBanner(); }
  void HideBanner() override { inner.HideBanner(); }
  void DestroyBanner() override { inner.DestroyBanner(); }
  void Poll(double realDt) override { inner.Poll(realDt); }
};

// Puts the network in place of the current one and hands over ownership. The reference is taken
// before the move, since net is null afterwards, and it is good for as long as this network stays
// installed.
NoVideoNetwork& InstallNoVideoNetwork() {
  platform::TestAdSettings s;
  // A short load, so that an interstitial can be ready when the level resets more than a second
  // after the death.
  s.loadSeconds = 0.1;
  auto net = std::make_unique<NoVideoNetwork>(s);
  net->Init("test");
  auto& ref = *net;
  platform::AdNetwork::Set(std::move(net));
  return ref;
}

// Flat and fast, past the end of the passer's platform, into the death zone below.
void ThrowIntoTheGround(Course& c) {
  // 100 pixels to the right and 10 down. The wait ends after 300 frames at the latest, 5 s at 60
  // frames a second, and does not fail by itself, so callers check the outcome.
  c.Drag(100, -10);
  c.app().StepUntil([&] { return c.player().dead; }, 300);
}

TEST(Death, WithoutAVideoTheLevelStartsOverAndPassersScoreAgain) {
  Course c;
  auto& net = InstallNoVideoNetwork();
  auto& p = c.player();
  auto* levels = game::LevelManager::levelManager;
  levels->currentLevel = 5;  // past the levels without interstitials
  // High enough that the wait between interstitials does not hold back the one expected after the
  // reset.
  game::GameTimer::gameTimer->interstitialTimer = 1000;
  auto* score = game::ScoringSystem::scoringSystem;
  // A copy from before the throw, so the later comparison also catches a reset that changes
  // startPosition itself.
  const Vec3 start = p.startPosition;

  c.ThrowTo(c.CatchPoint(1), 10);
  ASSERT_EQ(p.currentBob.get(), &c.bob(1));
  ASSERT_EQ(score->score, 5);
  ThrowIntoTheGround(c);
  ASSERT_TRUE(p.dead);
  // While the broken ball waits, its model is hidden and its body is kinematic, so physics cannot
  // carry it on.
  EXPECT_FALSE(p.meshy->activeSelf());
  EXPECT_TRUE(p.ball->isKinematic());
  // The two steps bracket the wait: 1.1 s is just short of 1.2 s, and 1.1 + 0.2 = 1.3 s is just
  // past it.
  c.StepSeconds(1.1);
  EXPECT_TRUE(p.dead) << "the broken ball waits 1.2 s";
  c.StepSeconds(0.2);

  EXPECT_FALSE(p.dead);
  EXPECT_TRUE(p.meshy->activeSelf());
  EXPECT_EQ(p.transform().position(), start);
  EXPECT_EQ(p.currentBob.get(), &c.bob(0));
  EXPECT_EQ(p.shotAmount, 0);
  EXPECT_FALSE(p.hasShot);
  // The old attempt leaves traces on both sides, in the ball's list and in the passer's own flag,
  // and both have to go before the next throw.
  EXPECT_TRUE(p.bobsHit.empty());
  EXPECT_FALSE(c.bob(1).hasThrown);
  // The dot product of two unit quaternions is 1 when they are equal, so this compares with a half
  // turn about y. The negated quaternion means the same rotation but gives -1 and would fail here.
  EXPECT_NEAR(glm::dot(c.bob(1).transform().rotation(), platform::EulerDegrees({0, 180, 0})), 1.0f, 1e-4f)
      << "passers that caught turn back";
  EXPECT_EQ(score->score, 0);
  EXPECT_FALSE(game::GameManager::gameManager->gameHasStarted);
  EXPECT_EQ(net.inner.overlay().kind, platform::AdKind::Interstitial);
  EXPECT_EQ(net.inner.overlay().placement, "level fail");
  // The interstitial is still up at this point, so it is closed before the next drag begins.
  net.inner.PressClose();
  c.Step(2);

  c.ThrowTo(c.CatchPoint(1), 10);
  ASSERT_EQ(p.currentBob.get(), &c.bob(1));
  EXPECT_EQ(score->score, 5) << "the same passer scores again in the new attempt";
}

TEST(Death, AVideoOffersOneContinueThatKeepsTheShots) {
  Course c;  // the local network has a video ready
  auto& p = c.player();
  auto* ui = game::UI_Manager::uiManager;
  c.ThrowTo(c.CatchPoint(1), 10);
  ThrowIntoTheGround(c);
  c.StepSeconds(1.3);
  EXPECT_TRUE(p.dead);
  EXPECT_TRUE(ui->continueScreen->activeSelf());
  EXPECT_FALSE(p.meshy->activeSelf());

  // The video's outcome is played by hand: flag first, then the screen, then the player. The flag
  // is not cleared here, and the second death below depends on that.
  game::LevelManager::levelManager->isRevived = true;  // what the continue video does
  ui->continueScreen->SetActive(false);
  p.EnablePlayerAfterContinueButton();
  EXPECT_FALSE(p.dead);
  EXPECT_TRUE(p.meshy->activeSelf());
  // The ball goes back to Bob 1, who caught it last, and not to the first passer as after a reset.
  EXPECT_EQ(p.transform().position(), c.bob(1).holdPoint()->transform().position());
  // One shot for the throw to Bob 1 and one for the throw into the ground; the continue neither
  // refunds nor adds any.
  EXPECT_EQ(p.shotAmount, 2);

  c.Step(2);
  ThrowIntoTheGround(c);
  c.StepSeconds(1.3);
  EXPECT_FALSE(p.dead) << "a level is continued once; the next death resets";
  EXPECT_FALSE(ui->continueScreen->activeSelf());
  EXPECT_EQ(p.shotAmount, 0);
}

TEST(Death, DecliningTheContinueStartsTheLevelOver) {
  Course c;
  auto& p = c.player();
  c.ThrowTo(c.CatchPoint(1), 10);
  ThrowIntoTheGround(c);
  c.StepSeconds(1.3);
  ASSERT_TRUE(game::UI_Manager::uiManager->continueScreen->activeSelf());
  EXPECT_FALSE(c.app().TapControl("ContinueNoThanks")) << "the restart arms after a moment";
  c.StepSeconds(1.6);
  ASSERT_TRUE(c.app().TapControl("ContinueNoThanks"));
  c.Step(2);
  EXPECT_FALSE(p.dead);
  EXPECT_FALSE(game::UI_Manager::uiManager->continueScreen->activeSelf());
  EXPECT_EQ(p.transform().position(), p.startPosition);
  EXPECT_EQ(p.shotAmount, 0);
}

TEST(Death, RetryFromTheLoseScreenResets) {
  Course c;
  auto& p = c.player();
  c.ThrowTo(c.CatchPoint(1), 10);
  p.levelCompleted = true;
  // Called directly on a living ball. The checks follow without a frame in between, so the reset
  // must do all of this at once.
  p.ResetDie();
  EXPECT_FALSE(p.levelCompleted);
  EXPECT_EQ(p.transform().position(), p.startPosition);
  EXPECT_EQ(p.shotAmount, 0);
  // Movement is free in x and y and locked in z, which keeps the flight in one plane.
  EXPECT_EQ(p.ball->freezePosition(), glm::bvec3(false, false, true));
  EXPECT_FALSE(p.trailie->enabled());
}

TEST(Death, OnTheDailyGiftLevelTheFireComesBackASecondAfterAReset) {
  auto d = testsupport::SavedAt(3);
  d.savedPowerUpsUnlocked = 1;
  testsupport::SceneOptions o;
  // The save has to be in place before the scene starts, hence the hook and not a change after the
  // Course is built.
  o.before = testsupport::WithSave(d);
  Course c(o);
  auto& p = c.player();
  ASSERT_TRUE(game::DailyVideoManager::dailyVideoManager->isDailyReward);
  auto& fire = *p.fireTrailsTrails[0];
  ASSERT_TRUE(fire.isPlaying()) << "the gift level arms the fire ball";
  p.ResetDie();
  EXPECT_FALSE(fire.isPlaying());
  // 0.9 s is before the fire returns and 0.9 + 0.2 = 1.1 s is after it, which pins the delay to
  // about one second.
  c.StepSeconds(0.9);
  EXPECT_FALSE(fire.isPlaying());
  c.StepSeconds(0.2);
  EXPECT_TRUE(fire.isPlaying());
}

}  // namespace
