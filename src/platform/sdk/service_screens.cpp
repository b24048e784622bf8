#include "platform/sdk/service_screens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/sdk/app_rating.h"
#include "platform/sdk/test_ad_network.h"
#include "platform/ui/canvas.h"
#include "platform/ui/kit.h"
#include "platform/ui/kit_screen.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// Layout helpers (canvas units of the 1080 x 1920 reference)
// ---------------------------------------------------------------------------------------------

const Vec4 kBackdrop{0.04f, 0.05f, 0.09f, 0.96f};
const Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Vec4 kRewardedCard{0.99f, 0.80f, 0.25f, 1.0f};
const Vec4 kInterstitialCard{0.36f, 0.72f, 0.98f, 1.0f};
const Vec4 kPanel{0.97f, 0.97f, 0.98f, 1.0f};
const Vec4 kInk{0.10f, 0.11f, 0.16f, 1.0f};
const Vec4 kAccent{0.15f, 0.62f, 0.35f, 1.0f};
const Vec4 kQuiet{0.62f, 0.64f, 0.70f, 1.0f};

// Replaces the first `{}` only, and returns a pattern without one unchanged. "Reward in {}" with 5
// finds the mark at index 10, keeps the ten characters before it and gives "Reward in 5".
std::string WithSeconds(const std::string& pattern, int seconds) {
  const auto at = pattern.find("{}");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(seconds) + pattern.substr(at + 2);
}

// Does nothing for a label that no longer exists, and writes only on a difference, so calling it
// every frame with the same text makes no copy.
void SetText(const Ref<Text>& t, const std::string& text) {
  if (auto* p = t.get(); p && p->text != text) p->text = text;
}

// Null when another kind of ad network is installed; the ad card and banner then stay hidden. The
// lookup is made afresh each time because AdNetwork::Set can replace the network, which would
// leave a kept pointer dangling.
TestAdNetwork* TestNetwork() { return dynamic_cast<TestAdNetwork*>(&AdNetwork::Get()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ServiceScreens
// ---------------------------------------------------------------------------------------------

ServiceScreens& ServiceScreens::Create() {
  // The root outlives scene loads, so the Refs gathered in Build stay usable from one scene to the
  // next.
  Object& root = CreateObject("ServiceScreens");
  DontDestroyOnLoad(root);
  return root.AddComponent<ServiceScreens>();
}

void ServiceScreens::OnCreate() { Build(); }

// The three screens as one declaration each; the fields keep the built nodes Sync() writes
// through, and the few looks the kit has no descriptor for are added to their declared node.
void ServiceScreens::Build() {
  Object& root = object();
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  // Taps need an event system; a scene that brings its own takes over while it lives.
  ownEvents_ = &CreateObject("EventSystem", &root).AddComponent<EventSystem>();

  ui::ScreenBindings bind;
  // The texts are the game's own words already, so a declared text is shown as it stands.
  bind.words = [](Text& text, const std::string& key, const std::string&) { text.text = key; };
  auto fill = [](Vec4 color, bool blocksTaps) {
    return [color, blocksTaps](Object& o) {
      auto& img = o.AddComponent<Image>();
      img.color = color;
      img.raycastTarget = blocksTaps;
    };
  };
  auto text = [](Ref<Text>& out) { return [&out](Object& o) { out = o.GetComponent<Text>(); }; };
  auto button = [](Ref<Button>& out, Ref<Text>& label) {
    return [&out, &label](Object& o) {
      out = o.GetComponent<Button>();
      if (auto* b = out.get()) label = b->label();
    };
  };
  auto label = [](std::string name, ui::Place at, const std::string& words, float size, Vec4 color) {
    return ui::TextDesc{.name = std::move(name), .at = at, .text = words, .size = size, .color = color, .look = ui::TextLook::Plain, .wrap = true};
  };
  auto box = [](Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
    return ui::Place{.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .position = offset, .size = size};
  };
  auto flatButton = [](std::string name, ui::Place at, const std::string& words, Vec4 color, float size) {
    return ui::ButtonDesc{.name = std::move(name), .at = at, .label = words, .color = color, .labelColor = kPanel, .labelSize = size};
  };

  // Banner strip: no taps, so the game under it stays playable. Made first: full-screen ads
  // and the rating modal cover it.
  bind.fields["banner"] = [this, fill](Object& o) {
    bannerRoot_ = &o;
    bannerRect_ = o.GetComponent<RectTransform>();
    fill(kInterstitialCard, false)(o);
  };
  bind.fields["banner.label"] = text(bannerLabel_);
  // Full-screen ad: a backdrop that takes every tap, a card saying what the video is for with
  // its countdown, and the close (or skip) button in the safe corner. It is the topmost layer
  // while it shows, so Back does what its close does, and nothing while it cannot be closed.
  bind.fields["ad"] = [this, fill](Object& o) {
    adRoot_ = &o;
    fill(kBackdrop, true)(o);
    auto& layer = o.AddComponent<ui::ModalLayer>();
    layer.panelObject = o.Find("Card");
    layer.dimColor = kBackdrop;
    layer.onClose.AddListener([] {
      if (auto* n = TestNetwork()) n->PressClose();
    });
  };
  bind.fields["ad.card"] = [this](Object& o) {
    card_ = o.GetComponent<ui::RoundedBox>();
    // The card changes colour with the ad's kind, and its lip follows.
    card_->lipColor = Vec4(-1.0f);
  };
  bind.fields["ad.kind"] = text(kind_);
  bind.fields["ad.placement"] = text(placement_);
  bind.fields["ad.countdown"] = text(countdown_);
  bind.fields["ad.play"] = [](Object& o) {
    auto& icon = o.AddComponent<ui::VectorIcon>();
    icon.shape = ui::VectorIcon::Shape::Play;
    icon.color = kPanel;
  };
  bind.fields["ad.track"] = fill(kInk * Vec4(1, 1, 1, 0.25f), false);
  bind.fields["ad.bar"] = [this, fill](Object& o) {
    fill(kInk, false)(o);
    progress_ = o.GetComponent<Image>();
    progress_->type = Image::Type::Filled;
    progress_->fillMethod = ui::FillMethod::Horizontal;
  };
  bind.fields["ad.learnMore"] = button(learnMore_, learnMoreLabel_);
  bind.fields["ad.close"] = button(close_, closeLabel_);
  bind.actions["ad.press"] = [] {
    if (auto* n = TestNetwork()) n->PressAd();
  };
  bind.actions["ad.close"] = [] {
    if (auto* n = TestNetwork()) n->PressClose();
  };
  // Rating modal: the game dims behind it and ignores taps until it is answered.
  bind.fields["rating"] = [this, fill](Object& o) {
    ratingRoot_ = &o;
    fill(kDim, true)(o);
  };
  bind.fields["rating.panel"] = fill(kPanel, true);
  bind.fields["rating.title"] = text(ratingTitle_);
  bind.fields["rating.body"] = text(ratingBody_);
  bind.fields["rating.rate"] = button(rate_, rateLabel_);
  bind.fields["rating.decline"] = button(decline_, declineLabel_);
  bind.actions["rating.rate"] = [] { AppRating::Rate(); };
  bind.actions["rating.decline"] = [] { AppRating::Decline(); };

  const ui::NodeDecl banner{
      .desc = ui::GroupDesc{.name = "Banner", .at = box({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080, 150}), .active = false},
      .field = "banner",
      .children = {{.desc = label("Label", ui::Stretch(20, 10, 20, 10), texts.banner, 48, kInk), .field = "banner.label"}}};
  const ui::NodeDecl ad{
      .desc = ui::GroupDesc{.name = "Ad", .active = false},
      .field = "ad",
      .children = {
          {.desc = ui::PanelDesc{.name = "Card", .at = ui::Center(0, -20, 860, 1240), .color = kRewardedCard, .radius = 56, .gradient = 0.18f, .lip = 16,
                                 .shadow = false},
           .field = "ad.card",
           .children = {
               {.desc = label("Kind", ui::Top(0, -50, 760, 80), texts.rewardedKind, 52, kInk * Vec4(1, 1, 1, 0.7f)), .field = "ad.kind"},
               {.desc = label("Placement", ui::Top(0, -140, 780, 150), "", 96, kInk), .field = "ad.placement"},
               // The picture of the video: a dark screen with a play sign.
               {.desc = ui::PanelDesc{.name = "Screen", .at = ui::Center(0, 90, 700, 400), .color = kInk, .radius = 36, .gradient = 0.18f, .lip = 0,
                                      .shadow = false, .raycastTarget = false},
                .children = {{.desc = ui::GroupDesc{.name = "Play", .at = ui::Center(0, 0, 180, 180)}, .field = "ad.play"}}},
               {.desc = label("Countdown", ui::Center(0, -220, 760, 130), "", 88, kInk), .field = "ad.countdown"},
               {.desc = ui::GroupDesc{.name = "Progress", .at = ui::Center(0, -330, 640, 36)},
                .field = "ad.track",
                .children = {{.desc = ui::GroupDesc{.name = "Bar"}, .field = "ad.bar"}}},
               {.desc = flatButton("LearnMore", box({0.5f, 0.0f}, {0.5f, 0.5f}, {0, 120}, {600, 150}), texts.learnMore, kInk, 60),
                .field = "ad.learnMore",
                .action = "ad.press"},
           }},
          // The close sits in the window's safe area, clear of a notch or rounded corner.
          {.desc = ui::GroupDesc{.name = "CloseArea", .safeArea = true},
           .children = {{.desc = ui::ButtonDesc{.name = "Close", .at = ui::TopRight(0, 0, 300, 130), .label = texts.close, .useSymbol = true,
                                                .color = kPanel, .labelColor = kInk, .labelSize = 52},
                         .field = "ad.close",
                         .action = "ad.close"}}},
      }};
  const ui::NodeDecl rating{
      .desc = ui::GroupDesc{.name = "Rating", .active = false},
      .field = "rating",
      .children = {{.desc = ui::GroupDesc{.name = "Panel", .at = ui::Center(0, 0, 860, 640)},
                    .field = "rating.panel",
                    .children = {
                        {.desc = label("Title", ui::Top(0, -50, 760, 110), texts.ratingTitle, 64, kInk), .field = "rating.title"},
                        {.desc = label("Body", ui::Center(0, 40, 760, 180), texts.ratingBody, 44, kInk), .field = "rating.body"},
                        {.desc = flatButton("Rate", box({0.5f, 0.0f}, {0.5f, 0.5f}, {190, 120}, {340, 130}), texts.rate, kAccent, 56),
                         .field = "rating.rate",
                         .action = "rating.rate"},
                        {.desc = flatButton("Decline", box({0.5f, 0.0f}, {0.5f, 0.5f}, {-190, 120}, {340, 130}), texts.decline, kQuiet, 56),
                         .field = "rating.decline",
                         .action = "rating.decline"},
                    }}}};
  for (const ui::NodeDecl* decl : {&banner, &ad, &rating}) ui::BuildScreen(root, *decl, bind);
}

void ServiceScreens::Sync() {
  // Acts only while no event system is current, so one that a scene brought is left in charge.
  if (auto* events = ownEvents_.get(); events && EventSystem::current() == nullptr) {
    // The scene's own event system went with its scene: take taps again.
    events->SetEnabled(false);
    events->SetEnabled(true);
  }
  TestAdNetwork* network = TestNetwork();
  SyncAd(network);
  SyncBanner(network);
  const bool rating = AppRating::isShowing();
  SetActive(ratingRoot_, rating);
  if (rating) {
    SetText(ratingTitle_, texts.ratingTitle);
    SetText(ratingBody_, texts.ratingBody);
    SetText(rateLabel_, texts.rate);
    SetText(declineLabel_, texts.decline);
  }
}

void ServiceScreens::SyncAd(TestAdNetwork* network) {
  const AdOverlay* o = network ? &network->overlay() : nullptr;
  const bool shown = o && o->kind != AdKind::None;
  SetActive(adRoot_, shown);
  if (!shown) {
    shownSeconds_ = -1;
    return;
  }
  const bool rewarded = o->kind == AdKind::Rewarded;
  if (auto* c = card_.get()) c->color = rewarded ? kRewardedCard : kInterstitialCard;
  const std::string& kindText = rewarded ? texts.rewardedKind : texts.interstitialKind;
  const auto title = texts.titles.find(o->placement);
  const bool titled = title != texts.titles.end() && !title->second.empty();
  SetText(kind_, titled ? kindText : "");
  SetText(placement_, titled ? title->second : kindText);
  // Before its reward a rewarded video's close is a skip, and says so.
  SetText(closeLabel_, rewarded && o->secondsLeft > 0 ? texts.skip : texts.close);
  SetText(learnMoreLabel_, texts.learnMore);
  // Whole seconds, rounded up, so "1" shows until the moment it ends.
  const int seconds = static_cast<int>(std::ceil(o->secondsLeft - 1e-9));
  if (auto* c = countdown_.get(); c && seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    if (seconds > 0) c->text = WithSeconds(rewarded ? texts.rewardCountdown : texts.closeCountdown, seconds);
    else c->text = rewarded ? texts.rewardGranted : "";
  }
  const TestAdSettings& st = network->settings();
  const double total = rewarded ? st.rewardedSeconds : st.interstitialSeconds;
  if (auto* p = progress_.get()) p->fillAmount = total > 0 ? static_cast<float>(std::clamp(1.0 - o->secondsLeft / total, 0.0, 1.0)) : 1.0f;
  if (auto* b = close_.get(); b && b->object().activeSelf() != o->closeButton) b->object().SetActive(o->closeButton);
  if (auto* b = learnMore_.get(); b && b->object().activeSelf() == rewarded) b->object().SetActive(!rewarded);
}

void ServiceScreens::SyncBanner(TestAdNetwork* network) {
  const BannerState* b = network ? &network->banner() : nullptr;
  const bool shown = b && b->loaded && b->visible;
  SetActive(bannerRoot_, shown);
  ui::SafeArea::reserved = Vec4(0.0f);
  // The strip is kept clear from the moment a banner is on its way, so screens do not jump
  // when it arrives.
  const bool reserve = b && (b->loaded || b->loading);
  if (!reserve) return;
  if (shown) SetText(bannerLabel_, texts.banner);
  auto* rt = bannerRect_.get();
  const Canvas* canvas = GetComponent<Canvas>();
  if (!rt || !canvas) return;
  // Banner heights are given in density-independent pixels of the device's width.
  const float dpScale = std::max(Screen::dpi, 1.0f) / 160.0f;
  const int widthDp = static_cast<int>(static_cast<float>(Screen::width) / dpScale);
  const int heightDp = b->size == BannerSize::Adaptive ? TestAdNetwork::AdaptiveBannerHeightDp(widthDp) : 50;
  const float height = static_cast<float>(heightDp) * dpScale / canvas->scaleFactor();
  const bool top = b->position == BannerPosition::Top;
  rt->anchorMin = rt->anchorMax = Vec2(0.5f, top ? 1.0f : 0.0f);
  rt->pivot = Vec2(0.5f, top ? 1.0f : 0.0f);
  rt->sizeDelta = Vec2(canvas->size().x, height);
  // Inside the window's unsafe edge (a status bar, a gesture bar), as a phone shows it, not under it.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  const Vec4 unsafe = ui::SafeArea::Edges(canvas->size() * scale);
  rt->anchoredPosition = Vec2(0.0f, top ? -unsafe.w / scale : unsafe.y / scale);
  // Screens laid out in the safe area keep clear of the banner.
  const float pixels = height * scale;
  ui::SafeArea::reserved = top ? Vec4(0, 0, 0, pixels) : Vec4(0, pixels, 0, 0);
}

// Returns a reference, so a static empty string stands in when the label is gone.
const std::string& ServiceScreens::countdownText() const {
  static const std::string none;
  const auto* t = countdown_.get();
  return t ? t->text : none;
}

const std::string& ServiceScreens::placementText() const {
  static const std::string none;
  const auto* t = placement_.get();
  return t ? t->text : none;
}

}  // namespace platform
