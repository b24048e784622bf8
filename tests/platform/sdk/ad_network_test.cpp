/*
 * Drives the simulated ad network through its load, show and banner calls and checks which events
 * come out and at which point. A request by itself calls no handler: the network answers inside
 * Poll, whose argument is the number of seconds that have passed. Most tests make a request, poll,
 * and compare the names a Recorder collected with an exact list, so a missing, extra or reordered
 * event fails. With instant settings one Poll(0) plays an ad from opening to closing, while the
 * countdown test hands out the seconds itself.
 */
#include "platform/sdk/test_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using Names = std::vector<std::string>;

namespace {

// Subscribes to every event and records them in order of arrival.
struct Recorder {
  Names seen;
  // A handler stays subscribed only while its handle lives, so these lists are what keeps the
  // recorder listening.
  std::vector<AdEvent<>::Subscription> plain;
  AdEvent<const AdPlacementInfo&>::Subscription reward;
  std::vector<AdEvent<const AdError&>::Subscription> errors;

  // The handlers capture this, so a recorder must stay where it was built: a copied or moved one
  // would leave them writing into the old object.
  explicit Recorder(AdEvents& e) {
    auto on = [&](AdEvent<>& ev, const char* name) { plain.push_back(ev.Scoped([this, name] { seen.push_back(name); })); };
    auto onError = [&](AdEvent<const AdError&>& ev, const char* name) {
      // The error text becomes part of the recorded name, as in "is load failed:no fill", so the
      // expected lists check the reason too.
      errors.push_back(ev.Scoped([this, name](const AdError& err) { seen.push_back(std::string(name) + ":" + err.description); }));
    };
    on(e.rewardedOpened, "rv opened");
    on(e.rewardedStarted, "rv started");
    on(e.rewardedEnded, "rv ended");
    on(e.rewardedClosed, "rv closed");
    reward = e.rewardedRewarded.Scoped([this](const AdPlacementInfo& p) { seen.push_back("rv rewarded:" + p.name); });
    onError(e.rewardedShowFailed, "rv show failed");
    on(e.interstitialReady, "is ready");
    on(e.interstitialShowSucceeded, "is show succeeded");
    on(e.interstitialClicked, "is clicked");
    on(e.interstitialOpened, "is opened");
    on(e.interstitialClosed, "is closed");
    onError(e.interstitialLoadFailed, "is load failed");
    onError(e.interstitialShowFailed, "is show failed");
  }
  // Hands over the names and leaves the list empty, so each call returns only what arrived since
  // the last one.
  Names Take() { return std::exchange(seen, {}); }
};

TestAdSettings Instant() {
  TestAdSettings s;
  s.instant = true;
  return s;
}

}  // namespace

TEST(TestAdNetwork, EventOrderOfEachShowPath) {
  struct Case {
    const char* name;
    bool fill, skip, failShow;
    // A skipped video still opens, starts and closes, but has neither "ended" nor "rewarded"; a
    // failed show yields the single failure event and never opens.
    Names expected;
  } cases[] = {
      {"watched", true, false, false,
       {"rv opened", "rv started", "rv ended", "rv rewarded:continue_levelfail", "rv closed"}},
      {"skipped", true, true, false, {"rv opened", "rv started", "rv closed"}},
      {"show failure", true, false, true, {"rv show failed:show failed"}},
      {"no fill", false, false, false, {"rv show failed:no fill"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetwork ads(Instant());
    ads.settings().fill = c.fill;
    ads.settings().skipRewarded = c.skip;
    ads.settings().failShow = c.failShow;
    ads.SetConsent(true);
    ads.Init("e3a7f214");
    Recorder rec(ads.events);
    // Availability follows fill alone: the "show failure" case reports a video as available and
    // fails only when it is shown.
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.fill);
    ads.ShowRewardedVideo("continue_levelfail");
    EXPECT_TRUE(rec.seen.empty()) << "events arrive only inside Poll";
    ads.Poll(0);
    EXPECT_EQ(rec.Take(), c.expected);
    // A second poll shows that the ad is over and that no event is delivered twice.
    ads.Poll(0);
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_EQ(ads.overlay().kind, AdKind::None);
  }
}

TEST(TestAdNetwork, InterstitialLoadsOnceAndShowsOnce) {
  TestAdNetwork ads(Instant());
  Recorder rec(ads.events);
  // A load before Init is answered with an error event rather than dropped, which is why the
  // recorder subscribes before Init here.
  ads.LoadInterstitial();
  ads.Poll(0);
  EXPECT_EQ(rec.Take(), Names{"is load failed:not initialised"});

  ads.Init("e3a7f214");
  // The show comes before any load and so fails, yet it does not spoil the load after it. Both
  // answers arrive in the same poll, in the order of the requests.
  ads.ShowInterstitial("level complete");
  ads.LoadInterstitial();
  ads.Poll(0);
  EXPECT_EQ(rec.Take(), (Names{"is show failed:no interstitial loaded", "is ready"}));
  EXPECT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial("level complete");
  ads.Poll(0);
  EXPECT_EQ(rec.Take(), (Names{"is opened", "is show succeeded", "is closed"}));
  EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown interstitial must be loaded again";

  // Settings are read while the network runs: a change after Init already decides the next load.
  ads.settings().fill = false;
  ads.LoadInterstitial();
  ads.Poll(0);
  EXPECT_EQ(rec.Take(), Names{"is load failed:no fill"});
}

TEST(TestAdNetwork, RealTimeCountdownAndTaps) {
  TestAdSettings s;
  s.rewardedSeconds = 5;
  s.interstitialSeconds = 3;
  TestAdNetwork ads(s);
  ads.Init("e3a7f214");
  Recorder rec(ads.events);

  ads.ShowRewardedVideo("powerup");
  // Four of the five seconds pass, so 5 - 4 = 1.0 is left and the video has not ended yet.
  for (int i = 0; i < 4; ++i) ads.Poll(1.0);
  EXPECT_EQ(rec.Take(), (Names{"rv opened", "rv started"}));
  EXPECT_EQ(ads.overlay().placement, "powerup");
  EXPECT_DOUBLE_EQ(ads.overlay().secondsLeft, 1.0);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one full-screen ad at a time";
  // The fifth second ends the countdown, which brings "ended" and the reward but not "closed".
  ads.Poll(1.0);
  ads.Poll(10.0);  // the card waits for the close tap
  EXPECT_EQ(rec.Take(), (Names{"rv ended", "rv rewarded:powerup"}));
  ads.PressClose();
  // The second tap must not produce a second "closed".
  ads.PressClose();
  ads.Poll(0.016);
  EXPECT_EQ(rec.Take(), Names{"rv closed"});

  // Closing early is a skip: no reward.
  ads.ShowRewardedVideo("more_keys");
  // Only 2 of the 5 seconds are watched before the close, so "ended" is missing as well as the
  // reward.
  ads.Poll(2.0);
  ads.PressClose();
  ads.Poll(0.016);
  EXPECT_EQ(rec.Take(), (Names{"rv opened", "rv started", "rv closed"}));

  // An interstitial's close button appears only after its countdown; a tap on the card clicks.
  ads.LoadInterstitial();
  ads.Poll(1.0);
  ads.ShowInterstitial("level fail");
  ads.Poll(1.0);
  // One of three seconds has passed, so this tap has no effect. If it counted, "is closed" would
  // come before "is clicked" in the list below.
  ads.PressClose();
  ads.PressAd();
  ads.Poll(1.0);
  EXPECT_FALSE(ads.overlay().closeButton);
  ads.Poll(1.0);
  EXPECT_TRUE(ads.overlay().closeButton);
  ads.PressClose();
  ads.Poll(0.016);
  EXPECT_EQ(rec.Take(), (Names{"is ready", "is opened", "is show succeeded", "is clicked", "is closed"}));
}

TEST(TestAdNetwork, SubscribersAreCalledOnceAndNotAfterTheyGo) {
  TestAdNetwork ads(Instant());
  ads.Init("e3a7f214");
  int first = 0, second = 0;
  auto keep = ads.events.rewardedClosed.Scoped([&] { ++first; });
  {
    auto gone = ads.events.rewardedClosed.Scoped([&] { ++second; });
  }
  // A handler that unsubscribes another during the same event stops it from being called.
  AdEvent<>::Subscription victim;
  // The killer is subscribed before the victim; were the victim called first, second would be 1.
  auto killer = ads.events.rewardedOpened.Scoped([&] { victim.Reset(); });
  victim = ads.events.rewardedOpened.Scoped([&] { ++second; });
  ads.ShowRewardedVideo("powerup");
  ads.Poll(0);
  EXPECT_EQ(first, 1);
  // Both the handler whose scope ended and the victim count into second, so zero covers the two
  // cases at once.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(ads.events.rewardedClosed.subscriberCount(), 1u);
}

TEST(TestAdNetwork, BannerShowsOnceLoaded) {
  TestAdSettings s;
  s.loadSeconds = 0.5;
  TestAdNetwork ads(s);
  ads.Init("e3a7f214");
  ads.LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
  // Asked for before the 0.5 second load is over, the banner stays hidden, but the wish is kept:
  // after 0.6 seconds it appears without another call.
  ads.DisplayBanner();
  EXPECT_FALSE(ads.banner().visible);
  ads.Poll(0.6);
  EXPECT_TRUE(ads.banner().visible);
  EXPECT_EQ(ads.banner().position, BannerPosition::Bottom);
  ads.HideBanner();
  // Hiding takes effect at once, with no poll in between.
  EXPECT_FALSE(ads.banner().visible);
  EXPECT_EQ(TestAdNetwork::AdaptiveBannerHeightDp(320), 50);
  EXPECT_EQ(TestAdNetwork::AdaptiveBannerHeightDp(1200), 90);
}
