// The ad and rating screens driven the way a player drives them: by taps through the interface.

#include "platform/sdk/service_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/net/open_url.h"
#include "platform/sdk/app_rating.h"
#include "platform/sdk/services_module.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/storage/settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

namespace {

// Runs a whole app with the services module installed on top of a test ad network. The tests start
// an ad or the rating prompt directly, let frames pass so that the screens catch up, and answer by
// tapping.
class ServiceScreensTest : public ::testing::Test {
 protected:
  // Not owned: the network belongs to AdNetwork from SetUp on, so this must not be used after
  // TearDown has replaced it.
  TestAdNetwork* ads = nullptr;
  std::vector<std::string> events;
  std::vector<AdEvent<>::Subscription> subs;
  std::vector<std::string> opened;
  std::unique_ptr<TestApp> app;

  void SetUp() override {
    auto network = std::make_unique<TestAdNetwork>(TestAdSettings{.rewardedSeconds = 2, .interstitialSeconds = 1, .loadSeconds = 0});
    // Taken before the move, which leaves the unique_ptr empty.
    ads = network.get();
    AdNetwork::Set(std::move(network));
    ads->Init("test-key");
    // Builds a handler that notes one name. Both ad kinds log "closed", so a test that expects a
    // single "closed" also proves that the other kind stayed silent.
    auto log = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
    subs.push_back(ads->events.rewardedClosed.Scoped(log("closed")));
    subs.push_back(ads->events.rewardedEnded.Scoped(log("ended")));
    subs.push_back(ads->events.interstitialClicked.Scoped(log("clicked")));
    subs.push_back(ads->events.interstitialClosed.Scoped(log("closed")));
    // Collects the addresses instead of opening them, and reports success to the caller.
    OpenUrl::SetOpenerForTests([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    TestAppOptions o;
    o.setup = [](Engine& e) { ServicesModule::Install(e); };
    app = std::make_unique<TestApp>([] { CreateObject("game"); }, o);
    app->Step();
    Settings::ReloadForTests();
    AppRating::ResetSessionForTests();
  }
  void TearDown() override {
    // The time scale is global, and the rewarded test sets it to 0; left that way, later tests
    // would run with game time stopped.
    Time::timeScale = 1;
    // The app goes first, since its screens use the network. The subscriptions follow while the
    // events they are attached to still exist, and the network goes last.
    app.reset();
    subs.clear();
    AdNetwork::Set(nullptr);
    OpenUrl::SetOpenerForTests(nullptr);
    AppRating::ResetSessionForTests();
  }

  ServiceScreens& screens() { return *app->engine().GetModule<ServicesModule>()->screens(); }
  // Takes null as not shown, and an object under an inactive parent counts as hidden too.
  static bool Shown(Object* o) { return o && o->activeInHierarchy(); }
  // Touches the middle of the control on screen, so the tap has to find its way through the
  // interface as a player's would. The asserts leave only this helper: after a failure the calling
  // test still runs on.
  void Tap(Component* c) {
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isActiveAndEnabled());
    app->Tap(c->GetComponent<RectTransform>()->ScreenRect().center());
  }
};

}  // namespace

TEST_F(ServiceScreensTest, RewardedCardCountsDownInRealTimeAndCloseSkipsIt) {
  app->Step();
  EXPECT_FALSE(Shown(screens().adCard()));
  ads->ShowRewardedVideo("continue_levelfail");
  Time::timeScale = 0;  // the game pauses under an ad; the countdown does not
  app->Step();
  ASSERT_TRUE(Shown(screens().adCard()));
  EXPECT_EQ(screens().placementText(), "Rewarded video") << "a placement with no title shows its kind, never its id";
  screens().texts.titles["continue_levelfail"] = "Continue your run";
  app->Step();
  EXPECT_EQ(screens().placementText(), "Continue your run");
  EXPECT_EQ(screens().countdownText(), "Reward in 2");
  app->StepSeconds(1.2);
  EXPECT_EQ(screens().countdownText(), "Reward in 1");
  // The close button skips before the reward.
  Tap(screens().closeButton());
  app->Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(Shown(screens().adCard()));
}

TEST_F(ServiceScreensTest, InterstitialShowsCloseOnlyAfterItsCountdownAndPassesClicks) {
  ads->LoadInterstitial();
  // Even with a load time of 0 the ad becomes ready only when a frame polls the network.
  app->Step(2);
  ASSERT_TRUE(ads->IsInterstitialReady());
  ads->ShowInterstitial("level complete");
  app->Step();
  ASSERT_TRUE(Shown(screens().adCard()));
  // Unlike the rewarded card, which can be closed early, this one offers no way out until the
  // second is over.
  EXPECT_FALSE(Shown(&screens().closeButton()->object()));
  EXPECT_EQ(screens().countdownText(), "Close in 1");
  // Taps on the backdrop do nothing, and do not reach the game.
  app->TouchDown({40, 40});
  app->Step();
  // The card claims the touch, which keeps it from the game, while the event list below shows that
  // it was not taken as a click.
  EXPECT_TRUE(EventSystem::IsPointerOverControl(0));
  app->TouchUp({40, 40});
  app->Step();
  Tap(screens().learnMoreButton());
  // Just over the one second countdown, so the close button has had time to appear.
  app->StepSeconds(1.1);
  ASSERT_TRUE(Shown(&screens().closeButton()->object()));
  Tap(screens().closeButton());
  app->Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"clicked", "closed"}));
  EXPECT_FALSE(Shown(screens().adCard()));
}

TEST_F(ServiceScreensTest, BannerStripSitsAtTheBottomAtTheAdaptiveHeightAndTakesNoTaps) {
  ads->LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
  ads->DisplayBanner();
  // The strip is drawn from the banner state, so it needs frames after the request.
  app->Step(2);
  ASSERT_TRUE(Shown(screens().bannerStrip()));
  // Screen coordinates grow upwards, so a strip at the bottom edge starts at y = 0.
  const ui::Rect r = screens().bannerStrip()->GetComponent<RectTransform>()->ScreenRect();
  // 1080 px at 160 dpi is 1080 dp wide: the adaptive height caps at 90 dp.
  EXPECT_NEAR(r.min.y, 0.0f, 0.5f);
  EXPECT_NEAR(r.size.y, 90.0f, 0.5f);
  EXPECT_NEAR(r.size.x, 1080.0f, 0.5f);
  app->TouchDown(r.center());
  app->Step();
  // The opposite of the ad card: a touch on the strip is left for the game underneath.
  EXPECT_FALSE(EventSystem::IsPointerOverControl(0));
  app->TouchUp(r.center());
  ads->HideBanner();
  app->Step();
  EXPECT_FALSE(Shown(screens().bannerStrip()));
}

TEST_F(ServiceScreensTest, OnATallPhoneTheBannerSitsInsideTheBottomMarginAndScreensKeepClearOfBoth) {
  app.reset();
  TestAppOptions o;
  o.screenWidth = 1440;
  o.screenHeight = 3120;
  o.setup = [](Engine& e) { ServicesModule::Install(e); };
  app = std::make_unique<TestApp>([] { CreateObject("game"); }, o);
  app->Step();
  ads->LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
  ads->DisplayBanner();
  app->Step(2);
  ASSERT_TRUE(Shown(screens().bannerStrip()));
  const ui::Rect r = screens().bannerStrip()->GetComponent<RectTransform>()->ScreenRect();
  ui::SafeArea::reserved = Vec4(0.0f);
  const float margin = ui::SafeArea::Edges({1440, 3120}).y;
  ASSERT_GT(margin, 0.0f) << "a phone taller than 9:16 keeps its gesture bar clear";
  EXPECT_NEAR(r.min.y, margin, 0.5f) << "the banner stands on the margin, not under it";
  EXPECT_NEAR(r.size.x, 1440.0f, 0.5f);
  app->Step();
  EXPECT_NEAR(ui::SafeArea::Edges({1440, 3120}).y, r.min.y + r.size.y, 0.5f) << "screens keep clear of the margin and the banner";
}

TEST_F(ServiceScreensTest, RatingModalAnswersThroughItsButtons) {
  AppRating::SetStoreId("com.example.game");
  struct Case {
    bool rate;
    size_t opens;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.rate);
    // Clears the answer of the previous round, which would otherwise silence the prompt for good.
    // Ten launches are past the first three quiet ones, and a last showing at time 0 is more than
    // 30 days ago.
    Settings::SetInt(AppRating::kDoneKey, 0);
    Settings::SetInt(AppRating::kLaunchesKey, 10);
    Settings::SetInt(AppRating::kLastShownKey, 0);
    opened.clear();
    ASSERT_TRUE(AppRating::TryShow());
    // TryShow only marks the prompt as showing; the modal appears with the next frame.
    app->Step();
    ASSERT_TRUE(Shown(screens().ratingModal()));
    Tap(c.rate ? screens().rateButton() : screens().declineButton());
    EXPECT_FALSE(AppRating::isShowing());
    EXPECT_FALSE(Shown(screens().ratingModal()));
    // Declining opens nothing, and rating opens exactly one address.
    EXPECT_EQ(opened.size(), c.opens);
    EXPECT_FALSE(AppRating::TryShow()) << "answered once, never again";
  }
}
