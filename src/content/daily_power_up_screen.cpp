#include "content/daily_power_up_screen.h"

#include <algorithm>
#include <memory>

#include "economy/daily_video_manager.h"
#include "platform/core/engine.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/video/video_player_component.h"
#include "services/localized_text.h"
#include "platform/ui/kit.h"
#include "services/screen_names.h"
#include "ui/widgets.h"

namespace game {
namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

// The clip's picture size: the clips are made at this size, so they fill it pixel for pixel.
constexpr int kClipWidth = 480;
constexpr int kClipHeight = 360;
constexpr float kMarkerSize = 104;
const Vec2 kPanelSize{960, 1420};
constexpr float kMarkerStep = 116;

// One emoji per power-up, in unlock order: what the unlocked day marker shows.
const char* const kPowerUpIcons[] = {"\U0001F525", "\u26CF\uFE0F", "\U0001F300", "\U0001F4A7",
                                     "\U0001F9F2", "\U0001FAB6", "\U0001FA99"};

// The texts are filled by their keys when the screen first shows (the language is loaded by
// then, not while the scene is built); the key stands in until that frame ends.
Text& Localized(Object& parent, ui::TextDesc d, const std::string& key) {
  d.text = key;
  Text& t = ui::MakeText(parent, d);
  t.object().AddComponent<LocalizedText>().key = key;
  return t;
}

// A ring of sparks where the ball is when the power-ups come on; it clears itself.
const platform::Template& PowerUpBurst() {
  static const platform::Template burst = [] {
    platform::Template t;
    t.name = "PowerUpBurst";
    t.build = [](Object& o) {
      auto& p = o.AddComponent<platform::ParticleSystem>();
      p.emitter.bursts = {{0.0f, 40}};
      p.emitter.startColor = {1.0f, 0.7f, 0.15f, 1.0f};
      p.emitter.startSpeed = {3.0f, 7.0f};
      p.emitter.startSize = {0.25f, 0.5f};
      p.emitter.gravity = 0.3f;
      p.emitter.duration = 1.0f;
      p.playOnAwake = true;
      platform::Destroy(o, 2.0f);
    };
    return t;
  }();
  return burst;
}

// The strip's markers are placed by their transforms, so the day select, a sibling of the strip
// at the same place, lands on a marker when moved to its position.
void BuildDays(Object& panel, DailyVideoManager& daily) {
  const ui::Place strip = ui::Center(0, -335, kMarkerStep * 7, kMarkerSize + 20);
  Object& days = ui::MakeGroup(panel, {.name = "DaysGroup", .at = strip});
  for (int i = 0; i < 7; ++i) {
    Object& marker = ui::MakeGroup(days, {.name = "Day" + std::to_string(i + 1), .at = ui::Center(0, 0, kMarkerSize, kMarkerSize)});
    marker.transform().SetLocalPosition({float(i - 3) * kMarkerStep, 0, 0});
    const ui::Place face = ui::Stretch();
    ui::RoundedBox& notYet = ui::MakePanel(marker, {.name = "NotYet", .at = face, .color = palette::kGrey, .radius = 52,
                                               .lip = 8, .shadow = false, .raycastTarget = false});
    ui::MakeText(notYet.object(), {.name = "Number", .at = ui::Stretch(0, 8, 0, 0), .text = std::to_string(i + 1), .size = 56});
    ui::RoundedBox& unlocked = ui::MakePanel(marker, {.name = "Unlocked", .at = face, .color = palette::kGreen, .radius = 52,
                                                 .gradient = 0.25f, .lip = 8, .shadow = false, .raycastTarget = false,
                                                 .active = false});
    ui::MakeIcon(unlocked.object(), {.name = "Icon", .at = ui::Center(0, 4, 72, 72), .sprite = ui::Icon(kPowerUpIcons[i])});
  }
  Object& select = ui::MakeGroup(panel, {.name = "CurrentDaySelect", .at = strip});
  ui::MakeProgressRing(select, {.name = "Ring", .at = ui::Center(0, 0, kMarkerSize + 26, kMarkerSize + 26), .value = 1,
                                .thickness = 10, .color = palette::kOrange, .trackColor = Vec4(0.0f)});
  daily.daysGroup = &days;
  daily.currentDaySelect = &select;
}

}  // namespace

const std::vector<std::string>& PowerUpClips() {
  static const std::vector<std::string> clips = {
      "clips/fire.ivf",   "clips/digger.ivf", "clips/black_hole.ivf", "clips/water.ivf",
      "clips/magnet.ivf", "clips/flappy.ivf", "clips/coin.ivf"};
  return clips;
}

void BuildDailyPowerUpScreen(DailyVideoManager& daily) {
  // Its own canvas above the game's interface (and below the splash), so nothing of the HUD
  // draws over it while it is up.
  Object& canvas = platform::CreateObject("DailyPowerUpCanvas", nullptr);
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>().sortingOrder = 50;

  // Claiming is the one way out, and Back claims too: the power-ups come on, the clip stops and
  // the screen closes.
  ui::ModalLayer& modal = ui::MakeModal(canvas, {.name = "DailyPowerUpScreen",
                                                 .panel = ui::Center(0, 0, kPanelSize.x, kPanelSize.y),
                                                 .title = "daily_title",
                                                 .accent = palette::kOrange,
                                                 .closeButton = false});
  platform::Ref<Object> screen = &modal.object();
  modal.onClose.AddListener([screen] {
    if (auto* manager = DailyVideoManager::dailyVideoManager) {
      manager->PowerUpCloseReward();
      manager->StopVideo();
    }
    screens::Close(screens::kDailyPowerUp);
  });
  if (auto* title = platform::Engine::Current().FindObject("DailyPowerUpScreenTitleText"))
    title->AddComponent<LocalizedText>().key = "daily_title";
  // The modal's pop-in scales the panel itself, so the fit to a small window (a wide desktop
  // window, a tablet) scales a group around it, and the claim button stays in reach.
  Object& panel = modal.panel();
  Object& fit = ui::MakeGroup(modal.object(), {.name = "DailyPowerUpFit"});
  panel.transform().SetParent(&fit.transform(), false);
  // The title ribbon stands 60 above the panel; the banner ad takes a strip at the bottom.
  fit.AddComponent<ui::FitToCanvas>().size = kPanelSize + Vec2(80, 2 * 60 + 2 * 130);

  // The clip plays into a texture the frame shows; without GL (headless) the frame stays dark.
  ui::RoundedBox& frame = ui::MakePanel(panel, {.name = "VideoFrame", .at = ui::Center(0, 235, 860, 650),
                                           .color = palette::kInk, .radius = 36, .lip = 0, .shadow = false,
                                           .raycastTarget = false});
  Object& clip = ui::MakeGroup(frame.object(), {.name = "Video", .at = ui::Stretch(20, 20, 20, 20)});
  auto& video = clip.AddComponent<platform::VideoPlayerComponent>();
  video.SetLooping(true);
  if (platform::gl::Loaded()) {
    video.targetTexture = std::make_shared<platform::render::RenderTexture>(kClipWidth, kClipHeight);
    video.ClearTarget();
    auto& picture = clip.AddComponent<Image>();
    picture.sprite = ui::IconFromTexture(video.targetTexture->texture(), "DailyClip");
    picture.raycastTarget = false;
  }

  Text& name = Localized(panel, {.name = "PowerUpText", .at = ui::Center(0, -175, 820, 120), .size = 88,
                                 .color = palette::kOrange, .effectColor = Vec4(Vec3(ui::Darker(palette::kOrange, 0.6f)), 0.9f),
                                 .effectWidth = 5},
                         DailyVideoManager::PowerUpKey(0));
  BuildDays(panel, daily);

  platform::Ref<ui::ModalLayer> layer = &modal;
  Button& claim = ui::MakeButton(panel, {.name = "DailyClaimButton", .at = ui::Bottom(0, 70, 560, 170),
                                         .label = "daily_claim", .color = palette::kGreen,
                                         .onClick = [layer] {
                                           if (auto* l = layer.get()) l->Close();
                                         }});
  if (Text* label = claim.label()) label->object().AddComponent<LocalizedText>().key = "daily_claim";

  daily.videos = PowerUpClips();
  daily.videoPlayer = &video;
  daily.dailyPowerUpScreen = &modal.object();
  daily.powerUpText = &name;
  daily.powerUpBurst = &PowerUpBurst();
}

}  // namespace game
