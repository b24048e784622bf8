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

Object& Node(const char* name, Object& parent) { return CreateObject(name, &parent); }

RectTransform& Stretch(Object& o, Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f)) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.StretchToParent(insetMin, insetMax);
  return rt;
}

// A box of `size` with its pivot at `pivot`, placed at `anchor` (fractions of the parent) plus `offset`.
RectTransform& Box(Object& o, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = offset;
  rt.sizeDelta = size;
  return rt;
}

Text& Label(Object& o, const std::string& text, float size, Vec4 color) {
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.style.size = size;
  t.style.bestFit = true;
  t.color = color;
  return t;
}

Image& Fill(Object& o, Vec4 color, bool blocksTaps) {
  auto& img = o.AddComponent<Image>();
  img.color = color;
  img.raycastTarget = blocksTaps;
  return img;
}

Button& MakeButton(Object& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color,
                   const std::string& text, Vec4 textColor, float textSize, Ref<Text>* labelOut) {
  Object& b = Node(name, parent);
  Box(b, anchor, {0.5f, 0.5f}, offset, size);
  Fill(b, color, true);
  auto& button = b.AddComponent<Button>();
  Object& label = Node("Label", b);
  Stretch(label, {16, 8}, {16, 8});
  *labelOut = &Label(label, text, textSize, textColor);
  return button;
}

std::string WithSeconds(const std::string& pattern, int seconds) {
  const auto at = pattern.find("{}");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(seconds) + pattern.substr(at + 2);
}

void SetText(const Ref<Text>& t, const std::string& text) {
  if (auto* p = t.get(); p && p->text != text) p->text = text;
}

TestAdNetwork* TestNetwork() { return dynamic_cast<TestAdNetwork*>(&AdNetwork::Get()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ServiceScreens
// ---------------------------------------------------------------------------------------------

ServiceScreens& ServiceScreens::Create() {
  Object& root = CreateObject("ServiceScreens");
  DontDestroyOnLoad(root);
  return root.AddComponent<ServiceScreens>();
}

void ServiceScreens::OnCreate() { Build(); }

void ServiceScreens::Build() {
  Object& root = object();
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  // Taps need an event system; a scene that brings its own takes over while it lives.
  Object& events = Node("EventSystem", root);
  ownEvents_ = &events.AddComponent<EventSystem>();

  // Banner strip: no taps, so the game under it stays playable. Made first: full-screen ads
  // and the rating modal cover it.
  Object& banner = Node("Banner", root);
  bannerRoot_ = &banner;
  bannerRect_ = &Box(banner, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1080, 150});
  Fill(banner, kInterstitialCard, false);
  Object& bannerLabel = Node("Label", banner);
  Stretch(bannerLabel, {20, 10}, {20, 10});
  bannerLabel_ = &Label(bannerLabel, texts.banner, 48, kInk);

  // Full-screen ad: a backdrop that takes every tap, a card saying what the video is for with
  // its countdown, and the close (or skip) button in the safe corner. It is the topmost layer
  // while it shows, so Back does what its close does, and nothing while it cannot be closed.
  Object& ad = Node("Ad", root);
  adRoot_ = &ad;
  Stretch(ad);
  Fill(ad, kBackdrop, true);
  Object& card = Node("Card", ad);
  Box(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {860, 1240});
  auto& face = card.AddComponent<ui::RoundedBox>();
  face.color = kRewardedCard;
  face.radius = 56;
  face.lip = 16;
  card_ = &face;
  auto& layer = ad.AddComponent<ui::ModalLayer>();
  layer.panelObject = &card;
  layer.dimColor = kBackdrop;
  layer.onClose.AddListener([] {
    if (auto* n = TestNetwork()) n->PressClose();
  });
  Object& kind = Node("Kind", card);
  Box(kind, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {760, 80});
  kind_ = &Label(kind, texts.rewardedKind, 52, kInk * Vec4(1, 1, 1, 0.7f));
  Object& placement = Node("Placement", card);
  Box(placement, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -140}, {780, 150});
  placement_ = &Label(placement, "", 96, kInk);
  // The picture of the video: a dark screen with a play sign.
  Object& screen = Node("Screen", card);
  Box(screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {700, 400});
  auto& screenFace = screen.AddComponent<ui::RoundedBox>();
  screenFace.color = kInk;
  screenFace.radius = 36;
  screenFace.raycastTarget = false;
  Object& play = Node("Play", screen);
  Box(play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
  auto& playIcon = play.AddComponent<ui::VectorIcon>();
  playIcon.shape = ui::VectorIcon::Shape::Play;
  playIcon.color = kPanel;
  Object& countdown = Node("Countdown", card);
  Box(countdown, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {760, 130});
  countdown_ = &Label(countdown, "", 88, kInk);
  Object& track = Node("Progress", card);
  Box(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -330}, {640, 36});
  Fill(track, kInk * Vec4(1, 1, 1, 0.25f), false);
  Object& bar = Node("Bar", track);
  Stretch(bar);
  progress_ = &Fill(bar, kInk, false);
  progress_->type = Image::Type::Filled;
  progress_->fillMethod = ui::FillMethod::Horizontal;
  learnMore_ = &MakeButton(card, "LearnMore", {0.5f, 0.0f}, {0, 120}, {600, 150}, kInk, texts.learnMore, kPanel, 60, &learnMoreLabel_);
  // The close sits in the window's safe area, clear of a notch or rounded corner.
  Object& corner = Node("CloseArea", ad);
  corner.AddComponent<RectTransform>();
  corner.AddComponent<ui::SafeArea>();
  close_ = &ui::MakeButton(corner, {.name = "Close", .at = ui::TopRight(0, 0, 300, 130), .label = texts.close, .useSymbol = true,
                                    .color = kPanel, .labelColor = kInk, .labelSize = 52});
  closeLabel_ = close_->label();
  learnMore_->onClick.AddListener([] {
    if (auto* n = TestNetwork()) n->PressAd();
  });
  close_->onClick.AddListener([] {
    if (auto* n = TestNetwork()) n->PressClose();
  });

  // Rating modal: the game dims behind it and ignores taps until it is answered.
  Object& rating = Node("Rating", root);
  ratingRoot_ = &rating;
  Stretch(rating);
  Fill(rating, kDim, true);
  Object& panel = Node("Panel", rating);
  Box(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 640});
  Fill(panel, kPanel, true);
  Object& title = Node("Title", panel);
  Box(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -50}, {760, 110});
  ratingTitle_ = &Label(title, texts.ratingTitle, 64, kInk);
  Object& body = Node("Body", panel);
  Box(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, 180});
  ratingBody_ = &Label(body, texts.ratingBody, 44, kInk);
  rate_ = &MakeButton(panel, "Rate", {0.5f, 0.0f}, {190, 120}, {340, 130}, kAccent, texts.rate, kPanel, 56, &rateLabel_);
  decline_ = &MakeButton(panel, "Decline", {0.5f, 0.0f}, {-190, 120}, {340, 130}, kQuiet, texts.decline, kPanel, 56, &declineLabel_);
  rate_->onClick.AddListener([] { AppRating::Rate(); });
  decline_->onClick.AddListener([] { AppRating::Decline(); });

  ad.SetActive(false);
  banner.SetActive(false);
  rating.SetActive(false);
}

void ServiceScreens::Sync() {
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
