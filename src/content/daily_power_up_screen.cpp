#include "content/daily_power_up_screen.h"

#include "content/screen_table.h"

#include <algorithm>
#include <memory>

#include "economy/daily_video_manager.h"
#include "platform/core/engine.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/video/video_player_component.h"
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

// The strip of seven markers and the ring on the current day, at the same place (see DaysBuilt).
std::vector<ui::NodeDecl> Days() {
  const ui::Place strip = ui::Center(0, -335, kMarkerStep * 7, kMarkerSize + 20);
  ui::NodeDecl days{.desc = ui::GroupDesc{.name = "DaysGroup", .at = strip}, .field = "daily.days"};
  for (int i = 0; i < 7; ++i) {
    const ui::Place face = ui::Stretch();
    days.children.push_back(
        {.desc = ui::GroupDesc{.name = "Day" + std::to_string(i + 1), .at = ui::Center(float(i - 3) * kMarkerStep, 0, kMarkerSize, kMarkerSize)},
         .children = {{.desc = ui::PanelDesc{.name = "NotYet", .at = face, .color = palette::kGrey, .radius = 52, .lip = 8, .shadow = false,
                                             .raycastTarget = false},
                       .children = {{.desc = ui::TextDesc{.name = "Number", .at = ui::Stretch(0, 8, 0, 0), .text = std::to_string(i + 1),
                                                          .size = 56}}}},
                      {.desc = ui::PanelDesc{.name = "Unlocked", .at = face, .color = palette::kGreen, .radius = 52, .gradient = 0.25f,
                                             .lip = 8, .shadow = false, .raycastTarget = false, .active = false},
                       .children = {{.desc = ui::IconDesc{.name = "Icon", .at = ui::Center(0, 4, 72, 72), .sprite = ui::Icon(kPowerUpIcons[i])}}}}}});
  }
  ui::NodeDecl select{.desc = ui::GroupDesc{.name = "CurrentDaySelect", .at = strip},
                      .field = "daily.select",
                      .children = {{.desc = ui::RingDesc{.name = "Ring", .at = ui::Center(0, 0, kMarkerSize + 26, kMarkerSize + 26), .value = 1,
                                                         .thickness = 10, .color = palette::kOrange, .trackColor = Vec4(0.0f)}}}};
  return {std::move(days), std::move(select)};
}

}  // namespace

const std::vector<std::string>& PowerUpClips() {
  static const std::vector<std::string> clips = {
      "clips/fire.ivf",   "clips/digger.ivf", "clips/black_hole.ivf", "clips/water.ivf",
      "clips/magnet.ivf", "clips/flappy.ivf", "clips/coin.ivf"};
  return clips;
}

ui::NodeDecl DailyPowerUpDeclaration() {
  // Claiming is the one way out, and Back claims too: the power-ups come on, the clip stops and
  // the screen closes. The modal's pop-in scales the panel itself, so the fit to a small window
  // (a wide desktop window, a tablet) keeps the claim button in reach; the title ribbon stands
  // 60 above the panel and the banner ad takes a strip at the bottom.
  ui::NodeDecl screen{.desc = ui::ModalDesc{.name = "DailyPowerUpScreen", .panel = ui::Center(0, 0, kPanelSize.x, kPanelSize.y),
                                            .title = "daily_title", .accent = palette::kOrange, .closeButton = false,
                                            .fitMargin = {40, 60 + 130}},
                      .field = "daily.screen",
                      .action = "daily.claimed"};
  // The clip plays into a texture the frame shows; without GL (headless) the frame stays dark.
  screen.children.push_back({.desc = ui::PanelDesc{.name = "VideoFrame", .at = ui::Center(0, 235, 860, 650), .color = palette::kInk,
                                                   .radius = 36, .lip = 0, .shadow = false, .raycastTarget = false},
                             .children = {{.desc = ui::GroupDesc{.name = "Video", .at = ui::Stretch(20, 20, 20, 20)}, .field = "daily.video"}}});
  screen.children.push_back({.desc = ui::TextDesc{.name = "PowerUpText", .at = ui::Center(0, -175, 820, 120),
                                                  .text = DailyVideoManager::PowerUpKey(0), .size = 88, .color = palette::kOrange,
                                                  .effectColor = Vec4(Vec3(ui::Darker(palette::kOrange, 0.6f)), 0.9f), .effectWidth = 5},
                             .field = "daily.powerUpText"});
  for (ui::NodeDecl& d : Days()) screen.children.push_back(std::move(d));
  screen.children.push_back({.desc = ui::ButtonDesc{.name = "DailyClaimButton", .at = ui::Bottom(0, 70, 560, 170), .label = "daily_claim",
                                                    .color = palette::kGreen},
                             .action = "daily.claim"});
  return screen;
}

void DailyDaysBuilt(Object& days, DailyVideoManager& daily) {
  // The markers stand at their offsets by their transforms, so the day select, a sibling of
  // the strip at the same place, lands on a marker when moved to its position.
  for (int i = 0; i < days.childCount(); ++i) {
    Object& marker = *days.child(i);
    auto* rect = marker.GetComponent<platform::RectTransform>();
    marker.transform().SetLocalPosition({rect->anchoredPosition.x, rect->anchoredPosition.y, 0});
    rect->anchoredPosition = Vec2(0.0f);
  }
  daily.daysGroup = &days;
}

void DailyVideoBuilt(Object& clip, DailyVideoManager& daily) {
  auto& video = clip.AddComponent<platform::VideoPlayerComponent>();
  video.SetLooping(true);
  if (platform::gl::Loaded()) {
    video.targetTexture = std::make_shared<platform::render::RenderTexture>(kClipWidth, kClipHeight);
    video.ClearTarget();
    auto& picture = clip.AddComponent<Image>();
    picture.sprite = ui::IconFromTexture(video.targetTexture->texture(), "DailyClip");
    picture.raycastTarget = false;
  }
  daily.videoPlayer = &video;
}

void BuildDailyPowerUpScreen(DailyVideoManager& daily) {
  // Its own canvas above the game's interface (and below the splash), so nothing of the HUD
  // draws over it while it is up.
  Object& canvas = platform::CreateObject("DailyPowerUpCanvas", nullptr);
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>().sortingOrder = 50;
  BuildDeclared(canvas, "DailyPowerUpScreen", {.daily = &daily});
  daily.videos = PowerUpClips();
  daily.powerUpBurst = &PowerUpBurst();
}

}  // namespace game
