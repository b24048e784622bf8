#pragma once
// A local ad network that behaves like a real one without reaching any server: it loads
// instantly or after a short delay, shows full-screen ads with a real-time countdown and then a
// close button, shows a bottom banner strip, and fires the events in a real network's order:
//
//   rewarded, watched:   opened, started, [countdown] ended, rewarded, [close] closed
//   rewarded, skipped:   opened, started, [close before the end] closed
//   interstitial:        opened, show succeeded, [countdown] [close] closed
//   nothing to show:     show failed (rewarded or interstitial); a load with no fill: load failed
//
// What it shows is described by overlay() and banner(); the interface layer draws it and
// forwards the player's taps to PressClose() and PressAd().

#include <deque>
#include <functional>

#include "platform/sdk/ad_network.h"

namespace platform {

struct TestAdSettings {
  bool fill = true;             // false: nothing loads, nothing is available
  bool skipRewarded = false;    // the simulated player closes rewarded videos before the reward
  bool failShow = false;        // showing fails even with an ad loaded
  bool instant = false;         // whole show sequences complete at the next Poll (tests, autoplay)
  double rewardedSeconds = 5;   // countdown before the reward and the close button
  double interstitialSeconds = 3;
  double loadSeconds = 0.5;
};

enum class AdKind { None, Interstitial, Rewarded };

struct AdOverlay {
  AdKind kind = AdKind::None;
  std::string placement;
  double secondsLeft = 0;      // countdown shown on the card
  bool closeButton = false;    // the close button is shown (also for skipping a rewarded video)
};

struct BannerState {
  bool loading = false;  // requested, with fill: it arrives after the load time
  bool loaded = false;
  bool visible = false;
  BannerSize size = BannerSize::Adaptive;
  BannerPosition position = BannerPosition::Bottom;
};

class TestAdNetwork final : public AdNetwork {
 public:
  explicit TestAdNetwork(TestAdSettings settings = {}) : settings_(settings) {}

  TestAdSettings& settings() { return settings_; }

  void SetConsent(bool consent) override {
    consent_ = consent;
    consentSet_ = true;
  }
  void Init(std::string_view appKey) override;
  bool isInitialized() const override { return initialized_; }
  void ShouldTrackNetworkState(bool track) override { trackNetwork_ = track; }
  void ValidateIntegration() override;

  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial(std::string_view placement) override;

  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(std::string_view placement) override;

  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  void Poll(double realDt) override;

  // The player's taps on the shown ad.
  void PressClose();
  void PressAd();

  const AdOverlay& overlay() const { return overlay_; }
  const BannerState& banner() const { return banner_; }
  // Height of an adaptive banner for a screen this many density-independent pixels wide.
  static int AdaptiveBannerHeightDp(int screenWidthDp);

 private:
  void Queue(std::function<void()> fire) { pending_.push_back(std::move(fire)); }
  void FinishRewarded(bool watched);
  void CloseOverlay();

  TestAdSettings settings_;
  bool consent_ = false;
  bool consentSet_ = false;
  bool initialized_ = false;
  bool trackNetwork_ = false;
  std::string appKey_;

  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  double interstitialLoadLeft_ = 0;
  bool bannerLoading_ = false;
  double bannerLoadLeft_ = 0;
  bool bannerWanted_ = false;

  AdOverlay overlay_;
  bool rewardGiven_ = false;
  bool closing_ = false;  // the close event is queued; further taps do nothing
  BannerState banner_;
  std::deque<std::function<void()>> pending_;
};

}  // namespace platform
