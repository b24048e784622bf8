#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

using namespace platform;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack, Ease::OutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
  }
  // Shape checks that tell the curves apart.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutSine, 0.5f), 0.5f);
  // A sine ease that starts slowly lies below the straight line at half time, and one that ends
  // slowly lies above it.
  EXPECT_LT(EaseValue(Ease::InSine, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutSine, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
  EXPECT_NEAR(EaseValue(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);  // first bounce touches the end
}

namespace {
struct TweenFixture : ::testing::Test {
  Object* o = nullptr;
  std::unique_ptr<TestApp> app;
  void SetUp() override {
    // The app's setup callback fills in o, so t() may be used only once SetUp has run.
    app = std::make_unique<TestApp>([this] { o = &CreateObject("o"); }, TestAppOptions{.frameTime = 0.02f});
  }
  Transform& t() { return o->transform(); }
};
}  // namespace

TEST_F(TweenFixture, MovesReachTheirEndAndRelativeAndDelayedOnesStartLate) {
  t().SetLocalPosition({1, 2, 3});
  // Timeline: 0.1 s of delay, then 0.2 s of motion. The start is read as y = 5 after the delay, so
  // a relative 10 ends at 15; reading it at creation would give 2 + 10 = 12.
  Tweens::LocalMoveY(t(), 10, 0.2f).SetRelative().SetDelay(0.1f);
  app->StepSeconds(0.1);
  EXPECT_FLOAT_EQ(t().localPosition().y, 2) << "nothing moves during the delay";
  t().SetLocalPosition({1, 5, 3});  // the relative start is read when the tween starts
  app->StepSeconds(0.1);
  EXPECT_GT(t().localPosition().y, 5);
  app->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(t().localPosition().y, 15);
  EXPECT_FLOAT_EQ(t().localPosition().x, 1);

  bool completed = false;
  Tweens::Move(t(), {0, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { completed = true; });
  app->StepSeconds(0.6);
  EXPECT_TRUE(completed);
  EXPECT_EQ(t().position(), Vec3(0, 0, 0));
}

TEST_F(TweenFixture, PunchShakesAndReturnsExactlyToTheStartScale) {
  t().SetLocalScale({0.3f, 0.7f, 1.1f});
  Tweens::PunchScale(t(), Vec3(0.25f), 0.5f, 10, 1);
  float furthest = 0;
  // 0.5 s is 25 frames of 0.02 s, so the last five of the 30 see the scale after the punch has
  // ended.
  for (int i = 0; i < 30; ++i) {
    app->Step();
    furthest = std::max(furthest, std::abs(t().localScale().x - 0.3f));
  }
  EXPECT_GT(furthest, 0.1f);
  EXPECT_EQ(t().localScale(), Vec3(0.3f, 0.7f, 1.1f));  // bit for bit
}

TEST_F(TweenFixture, TimeScaleZeroFreezesScaledTweensButNotRealTimeOnes) {
  Object& other = CreateObject("other");
  Tweens::LocalMoveX(t(), 1, 0.2f);
  Tweens::LocalMoveX(other.transform(), 1, 0.2f).SetUpdateRealtime();
  Time::timeScale = 0;
  app->StepSeconds(0.3);
  EXPECT_FLOAT_EQ(t().localPosition().x, 0);
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, 1);
}

TEST_F(TweenFixture, KillPauseAndDyingWithTheTarget) {
  auto tween = Tweens::LocalMoveX(t(), 1, 1.0f);
  app->StepSeconds(0.2);
  tween.Pause();
  const float paused = t().localPosition().x;
  app->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(t().localPosition().x, paused);
  tween.Play();
  // The return value counts the tweens killed. With complete set, the value jumps to its end, 1,
  // although only about a fifth of the second had played.
  EXPECT_EQ(Tweens::Kill(t(), /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(t().localPosition().x, 1);
  EXPECT_FALSE(tween.IsActive());

  Object& doomed = CreateObject("doomed");
  auto orphan = Tweens::Scale(doomed.transform(), 2.0f, 1.0f);
  Destroy(doomed);
  app->Step(2);  // must not touch the freed object
  EXPECT_FALSE(orphan.IsActive());
  // Zero covers both the tween killed above and the one whose target was destroyed.
  EXPECT_EQ(TweenModule::Get().activeCount(), 0u);
}

TEST_F(TweenFixture, RelativeRotationKeepsTurningPastHalfATurn) {
  Tweens::LocalRotate(t(), {0, 0, 270}, 0.2f).SetRelative();
  app->StepSeconds(0.3);
  const Vec3 right = t().right();
  EXPECT_NEAR(right.x, 0, 1e-5);
  EXPECT_NEAR(right.y, -1, 1e-5);  // +270 degrees about z takes +x to -y
}

namespace {
struct Sleeper : Component {
  Routine Nap(double seconds) { co_await Wait(seconds); }
  Routine Poll() {
    for (;;) co_await NextFrame();
  }
};
}  // namespace

// How long a still window may sleep: until the next timer (a routine's wait, a tween's delay, a
// delayed destroy), never while a tween moves, and not for scaled timers while the app is away.
// A routine that polls every frame does not keep the window awake.
TEST_F(TweenFixture, TheEngineSaysHowLongNothingNeedsAFrame) {
  Engine& engine = app->engine();
  auto& s = o->AddComponent<Sleeper>();
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0) << "its first-active call is due";
  app->Step(1);
  s.StartRoutine(s.Poll());
  EXPECT_EQ(engine.SecondsUntilNeeded(), EngineModule::kForever);
  s.StartRoutine(s.Nap(0.5));
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.5, 1e-6);
  Object& doomed = CreateObject("doomed");
  Destroy(doomed, 0.3f);
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.3, 1e-6);
  Tween delayed = Tweens::LocalMoveY(t(), 1, 0.2f).SetDelay(0.1f);
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.1, 1e-6);
  app->Step(6);  // past its delay: the tween moves
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);
  Time::appPaused = true;  // scaled time stands still: so do its timers
  EXPECT_EQ(engine.SecondsUntilNeeded(), EngineModule::kForever);
  Time::appPaused = false;
  delayed.Pause();
  EXPECT_NEAR(engine.SecondsUntilNeeded(), 0.18, 1e-5);  // the destroy, 0.3 s after it was asked
}

// Reduced motion: tweens run half their length and settle without an overshoot, punches do not
// swing at all (and are not counted as shown), and a tween that paces play keeps its length.
TEST_F(TweenFixture, ReducedMotionShortensSettlesAndDropsPunchesButKeepsPacedTweens) {
  struct Calm {
    Calm() { Comfort::reducedMotion = true; }
    ~Calm() { Comfort::reducedMotion = false; }
  } calm;
  Comfort::shown = {};
  Object& paced = CreateObject("paced");
  Tweens::LocalMoveX(t(), 10, 0.4f).SetEase(Ease::OutBack);
  Tweens::LocalMoveX(paced.transform(), 10, 0.4f).KeepPace();
  float furthest = 0;
  for (int i = 0; i < 10; ++i) {  // 0.2 s
    app->Step();
    furthest = std::max(furthest, t().localPosition().x);
  }
  EXPECT_FLOAT_EQ(t().localPosition().x, 10) << "done in half the time";
  EXPECT_LE(furthest, 10.0f) << "and never past the end";
  EXPECT_NEAR(paced.transform().localPosition().x, 5, 0.6f) << "the paced one is half way";

  t().SetLocalScale(Vec3(1));
  Tweens::PunchScale(t(), Vec3(0.5f), 0.5f);
  for (int i = 0; i < 5; ++i) {
    app->Step();
    EXPECT_EQ(t().localScale(), Vec3(1)) << "no swing at frame " << i;
  }
  EXPECT_EQ(Comfort::shown.punches, 0);
  Comfort::reducedMotion = false;
  Tweens::PunchScale(t(), Vec3(0.5f), 0.5f);
  app->Step(3);
  EXPECT_NE(t().localScale(), Vec3(1));
  EXPECT_EQ(Comfort::shown.punches, 1);
}
