#include "platform/sdk/test_ad_network.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Back end in use

namespace {
std::unique_ptr<AdNetwork>& Installed() {
  static std::unique_ptr<AdNetwork> network;
  return network;
}

// Checks the form only: 1 to 64 characters, each a visible ASCII one, so spaces, control
// characters and bytes above 0x7e are refused.
bool PlausibleKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  return std::all_of(key.begin(), key.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}
}  // namespace

// Creates a test network on first use, and again after Set() was given null, so callers always get
// a network.
AdNetwork& AdNetwork::Get() {
  auto& n = Installed();
  if (!n) n = std::make_unique<TestAdNetwork>();
  return *n;
}

// Destroys the previous network along with events it had not delivered; references from an earlier
// Get() end here.
void AdNetwork::Set(std::unique_ptr<AdNetwork> network) { Installed() = std::move(network); }

// ---------------------------------------------------------------------------------------------
// Set-up

void TestAdNetwork::Init(std::string_view appKey) {
  if (!PlausibleKey(appKey)) {
    Log::Error("ads: refused app key; the network stays uninitialised");
    return;
  }
  appKey_ = appKey;
  initialized_ = true;
}

void TestAdNetwork::ValidateIntegration() {
  Log::Info(std::string("ads: test network, ") + (initialized_ ? "initialised with app key " + appKey_ : "NOT initialised") +
            ", consent " + (consentSet_ ? (consent_ ? "given" : "refused") : "not set") + ", network tracking " +
            (trackNetwork_ ? "on" : "off") + ", fill " + (settings_.fill ? "on" : "off"));
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void TestAdNetwork::LoadInterstitial() {
  if (!initialized_) {
    Queue([this] { events.interstitialLoadFailed.Fire(AdError{1, "not initialised"}); });
    return;
  }
  // A repeated request neither restarts the timer nor causes a second ready event.
  if (interstitialReady_ || interstitialLoading_) return;
  interstitialLoading_ = true;
  // Even with 0 left the load finishes in Poll(), so the ready event still comes after this call
  // returns.
  interstitialLoadLeft_ = settings_.instant ? 0 : settings_.loadSeconds;
}

// Initialisation needs no check of its own, since an ad becomes ready only through a load that
// required it. A refused show leaves a loaded ad ready for another try.
void TestAdNetwork::ShowInterstitial(std::string_view placement) {
  AdError error;
  if (overlay_.kind != AdKind::None) error = {3, "an ad is already showing"};
  else if (!interstitialReady_) error = {4, "no interstitial loaded"};
  else if (settings_.failShow) error = {5, "show failed"};
  if (error.code) {
    Queue([this, error] { events.interstitialShowFailed.Fire(error); });
    return;
  }
  interstitialReady_ = false;  // one load, one show
  overlay_ = {AdKind::Interstitial, std::string(placement), settings_.interstitialSeconds, false};
  Queue([this] { events.interstitialOpened.Fire(); });
  Queue([this] { events.interstitialShowSucceeded.Fire(); });
  if (settings_.instant) CloseOverlay();
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

bool TestAdNetwork::IsRewardedVideoAvailable() const {
  // Rewarded videos have no load step; availability follows from the settings and from no other ad
  // being up.
  return initialized_ && settings_.fill && overlay_.kind == AdKind::None;
}

void TestAdNetwork::ShowRewardedVideo(std::string_view placement) {
  AdError error;
  if (!initialized_) error = {1, "not initialised"};
  else if (overlay_.kind != AdKind::None) error = {3, "an ad is already showing"};
  else if (!settings_.fill) error = {2, "no fill"};
  else if (settings_.failShow) error = {5, "show failed"};
  if (error.code) {
    Queue([this, error] { events.rewardedShowFailed.Fire(error); });
    return;
  }
  // The close button is there from the start because a rewarded video may be skipped; an
  // interstitial gets its button when the countdown ends.
  overlay_ = {AdKind::Rewarded, std::string(placement), settings_.rewardedSeconds, true};
  rewardGiven_ = false;
  Queue([this] { events.rewardedOpened.Fire(); });
  Queue([this] { events.rewardedStarted.Fire(); });
  if (settings_.instant) FinishRewarded(!settings_.skipRewarded);
}

// Grants the reward at most once per show. After a full watch the card stays up until the player
// closes it; a skip or instant mode closes it right away.
void TestAdNetwork::FinishRewarded(bool watched) {
  if (watched && !rewardGiven_) {
    rewardGiven_ = true;
    overlay_.secondsLeft = 0;
    // The event carries its own copy of the placement, so it does not depend on the overlay at
    // delivery.
    AdPlacementInfo info{overlay_.placement};
    Queue([this] { events.rewardedEnded.Fire(); });
    Queue([this, info] { events.rewardedRewarded.Fire(info); });
  }
  if (settings_.instant || !watched) CloseOverlay();
}

// `closing_` lets only one close event into the queue per show, however often the button is
// pressed.
void TestAdNetwork::CloseOverlay() {
  if (closing_) return;
  closing_ = true;
  const AdKind kind = overlay_.kind;
  // The card stays up (and blocks other shows) until the close event is handed out.
  Queue([this, kind] {
    // State is cleared before the event fires, so a closed handler can show the next ad straight
    // away.
    overlay_ = {};
    closing_ = false;
    if (kind == AdKind::Rewarded) events.rewardedClosed.Fire();
    else events.interstitialClosed.Fire();
  });
}

// For a rewarded video the outcome depends on timing: before the reward it is a skip, afterwards a
// plain close. An interstitial ignores the press until its button is shown.
void TestAdNetwork::PressClose() {
  if (closing_) return;
  if (overlay_.kind == AdKind::Rewarded) {
    if (!rewardGiven_) FinishRewarded(false);  // skipped before the end: no reward
    else CloseOverlay();
  } else if (overlay_.kind == AdKind::Interstitial && overlay_.closeButton) {
    CloseOverlay();
  }
}

void TestAdNetwork::PressAd() {
  if (overlay_.kind == AdKind::Interstitial) Queue([this] { events.interstitialClicked.Fire(); });
}

// ---------------------------------------------------------------------------------------------
// Banner

void TestAdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
  if (!initialized_) {
    Log::Warn("ads: banner requested before initialisation");
    return;
  }
  banner_.size = size;
  banner_.position = position;
  if (!settings_.fill) return;
  bannerLoading_ = banner_.loading = true;
  bannerLoadLeft_ = settings_.instant ? 0 : settings_.loadSeconds;
}

void TestAdNetwork::DisplayBanner() {
  // The wish is remembered, so calling this before the load finishes makes the banner appear once
  // it is loaded.
  bannerWanted_ = true;
  banner_.visible = banner_.loaded;
}

// The banner stays loaded, so DisplayBanner() can bring it back without another load.
void TestAdNetwork::HideBanner() {
  bannerWanted_ = false;
  banner_.visible = false;
}

void TestAdNetwork::DestroyBanner() {
  // Also cancels a load in progress, which would otherwise bring the banner back as loaded.
  bannerWanted_ = bannerLoading_ = false;
  banner_ = {};
}

int TestAdNetwork::AdaptiveBannerHeightDp(int screenWidthDp) {
  // Integer arithmetic: 360 gives 56, while 240 gives 37 and is raised to 50, and 600 gives 93 and
  // is cut to 90.
  return std::clamp(screenWidthDp * 50 / 320, 50, 90);
}

// ---------------------------------------------------------------------------------------------
// Frame step

void TestAdNetwork::Poll(double realDt) {
  const double dt = std::max(0.0, realDt);
  if (interstitialLoading_ && (interstitialLoadLeft_ -= dt) <= 0) {
    interstitialLoading_ = false;
    if (settings_.fill) {
      interstitialReady_ = true;
      Queue([this] { events.interstitialReady.Fire(); });
    } else {
      Queue([this] { events.interstitialLoadFailed.Fire(AdError{2, "no fill"}); });
    }
  }
  if (bannerLoading_ && (bannerLoadLeft_ -= dt) <= 0) {
    bannerLoading_ = banner_.loading = false;
    banner_.loaded = true;
    banner_.visible = bannerWanted_;
  }
  if (!settings_.instant && !closing_ && overlay_.kind != AdKind::None && overlay_.secondsLeft > 0) {
    overlay_.secondsLeft = std::max(0.0, overlay_.secondsLeft - dt);
    if (overlay_.kind == AdKind::Rewarded) {
      if (settings_.skipRewarded && overlay_.secondsLeft <= settings_.rewardedSeconds / 2 && !rewardGiven_) {
        PressClose();
      } else if (overlay_.secondsLeft <= 0) {
        FinishRewarded(true);
      }
    } else if (overlay_.secondsLeft <= 0) {
      overlay_.closeButton = true;
    }
  }
  // Events queued by these handlers wait for the next Poll, so a handler cannot loop here.
  std::deque<std::function<void()>> now;
  now.swap(pending_);
  for (auto& fire : now) fire();
}

}  // namespace platform
