#pragma once
// What the outside services put on screen, drawn by the engine over everything the game draws:
// the test ad network's full-screen card (kind, placement name, a real-time countdown, then a
// close button) and its banner strip, and the app-rating modal with its two buttons. Taps go
// through the interface's event system to the network's PressClose/PressAd and to
// AppRating::Rate/Decline, exactly as a player's would.
//
// The services module makes one persistent instance and calls Sync() each frame after the ad
// network has advanced, so the screens never lag the state they show.

#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/kit.h"

namespace platform {

class TestAdNetwork;

class ServiceScreens : public Component {
 public:
  // Above any canvas a game makes.
  static constexpr int kSortingOrder = 30000;

  // The texts shown, read each frame the part is on screen, so a game may localise them at any
  // time. `{}` stands for the seconds left.
  struct Texts {
    std::string rewardedKind = "Rewarded video";
    std::string interstitialKind = "Advertisement";
    std::string rewardCountdown = "Reward in {}";
    std::string closeCountdown = "Close in {}";
    std::string rewardGranted = "Reward granted";
    std::string learnMore = "Learn more";
    std::string close = "Close";
    std::string skip = "Skip";  // closing a rewarded video before its reward
    std::string banner = "Test banner";
    std::string ratingTitle = "Enjoying the game?";
    std::string ratingBody = "Tell us what you think with a rating in the store.";
    std::string rate = "Rate";
    std::string decline = "Not now";
    // What each placement offers, as a player reads it ("Three more keys"); a placement not
    // listed shows the kind alone, never its id.
    std::map<std::string, std::string> titles;
  };
  Texts texts;

  // Makes the screens on a persistent object of the current engine.
  static ServiceScreens& Create();

  void OnCreate() override;
  void Sync();

  // For tests and tools: the parts as laid out.
  Object* adCard() const { return adRoot_.get(); }
  Object* bannerStrip() const { return bannerRoot_.get(); }
  Object* ratingModal() const { return ratingRoot_.get(); }
  Button* closeButton() const { return close_.get(); }
  Button* learnMoreButton() const { return learnMore_.get(); }
  Button* rateButton() const { return rate_.get(); }
  Button* declineButton() const { return decline_.get(); }
  const std::string& countdownText() const;
  const std::string& placementText() const;

 private:
  void Build();
  void SyncAd(TestAdNetwork* network);
  void SyncBanner(TestAdNetwork* network);

  Ref<Object> adRoot_, bannerRoot_, ratingRoot_;
  Ref<ui::RoundedBox> card_;
  Ref<Image> progress_;
  Ref<Text> kind_, placement_, countdown_, bannerLabel_, ratingTitle_, ratingBody_;
  Ref<Text> closeLabel_, learnMoreLabel_, rateLabel_, declineLabel_;
  Ref<Button> close_, learnMore_, rate_, decline_;
  Ref<RectTransform> bannerRect_;
  Ref<EventSystem> ownEvents_;
  int shownSeconds_ = -1;
};

}  // namespace platform
