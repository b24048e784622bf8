#pragma once
// The advertising interface the game talks to, and its event lists. Events are queued by the
// back end and handed out on the main thread inside Poll(), never from inside a Show call, so a
// handler can safely start the next request. Each subscriber gets each event once.
//
// AdNetwork::Get() is the back end in use: the built-in test network unless a real SDK has
// been installed with AdNetwork::Set().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct AdPlacementInfo {
  std::string name;
  std::string rewardName = "reward";
  int rewardAmount = 1;
};

struct AdError {
  int code = 0;
  std::string description;
};

// A list of handlers for one event. Subscribe returns a token for Unsubscribe; a Subscription
// unsubscribes by itself when it goes, so a receiver that is destroyed is never called.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Safe to outlive its event: a network replaced while a receiver still holds one leaves it
  // with nothing to unsubscribe from.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(AdEvent* event, int token) : event_(event), life_(event->life_), token_(token) {}
    Subscription(Subscription&& o) noexcept
        : event_(std::exchange(o.event_, nullptr)), life_(std::move(o.life_)), token_(o.token_) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Reset();
        event_ = std::exchange(o.event_, nullptr);
        life_ = std::move(o.life_);
        token_ = o.token_;
      }
      return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
      if (event_ && !life_.expired()) event_->Unsubscribe(token_);
      event_ = nullptr;
      life_.reset();
    }
    bool active() const { return event_ != nullptr && !life_.expired(); }

   private:
    AdEvent* event_ = nullptr;
    std::weak_ptr<int> life_;
    int token_ = 0;
  };

  int Subscribe(Handler handler) {
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
  }
  [[nodiscard]] Subscription Scoped(Handler handler) { return Subscription(this, Subscribe(std::move(handler))); }
  void Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  std::size_t subscriberCount() const { return handlers_.size(); }

  // Handlers added or removed by a handler take effect from the next event.
  void Fire(const Args&... args) const {
    auto snapshot = handlers_;
    for (auto& [token, handler] : snapshot) {
      if (IsSubscribed(token)) handler(args...);
    }
  }

 private:
  bool IsSubscribed(int token) const {
    for (auto& h : handlers_) {
      if (h.first == token) return true;
    }
    return false;
  }
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

struct AdEvents {
  // Rewarded video.
  AdEvent<> rewardedOpened, rewardedStarted, rewardedEnded, rewardedClosed;
  AdEvent<const AdPlacementInfo&> rewardedRewarded;
  AdEvent<const AdError&> rewardedShowFailed;
  // Interstitial.
  AdEvent<> interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened, interstitialClosed;
  AdEvent<const AdError&> interstitialLoadFailed, interstitialShowFailed;
};

enum class BannerSize { Adaptive, Standard };
enum class BannerPosition { Bottom, Top };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual void SetConsent(bool consent) = 0;
  virtual void Init(std::string_view appKey) = 0;
  virtual bool isInitialized() const = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  // Logs a report of the set-up (key, consent, tracking).
  virtual void ValidateIntegration() = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(std::string_view placement) = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo(std::string_view placement) = 0;

  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  // Main thread, once per frame, with real (unscaled) time: ads run while the game is paused.
  virtual void Poll(double realDt) = 0;

  AdEvents events;

  static AdNetwork& Get();
  static void Set(std::unique_ptr<AdNetwork> network);
};

}  // namespace platform
