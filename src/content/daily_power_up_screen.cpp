#include "content/daily_power_up_screen.h"

#include <map>
#include <memory>

#include "economy/daily_video_manager.h"
#include "platform/core/engine.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/video/video_player_component.h"
#include "services/localized_text.h"
#include "ui/widgets.h"

namespace game {
namespace {
using platform::Object;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// The clip's picture size: the clips are made at this size, so they fill it pixel for pixel.
constexpr int kClipWidth = 480;
constexpr int kClipHeight = 360;

// One emoji per power-up, in unlock order: what the unlocked day marker shows.
const char* const kPowerUpIcons[] = {"\U0001F525", "\u26CF\uFE0F", "\U0001F300", "\U0001F4A7",
                                     "\U0001F9F2", "\U0001FAB6", "\U0001FA99"};

platform::SpritePtr Icon(const std::string& emoji) {
  static std::map<std::string, platform::SpritePtr> icons;
  auto& icon = icons[emoji];
  if (!icon) icon = platform::SpriteFromEmoji(emoji, 96);
  return icon;
}

// A widget placed by its transform's local position from the parent's centre, so the day
// select can be moved onto a marker by position.
Object& Widget(const std::string& name, Object* parent, Vec2 pos, Vec2 size, bool active = true) {
  Object& o = platform::CreateObject(name, parent);
  auto& rect = o.AddComponent<platform::RectTransform>();
  rect.sizeDelta = size;
  o.transform().SetLocalPosition(Vec3(pos, 0.0f));
  o.SetActive(active);
  return o;
}

Image& Fill(Object& o, Vec4 colour, bool takesTouches = false) {
  auto& image = o.AddComponent<Image>();
  image.color = colour;
  image.raycastTarget = takesTouches;
  return image;
}

Text& Words(const std::string& name, Object* parent, Vec2 pos, float size, std::string words, Vec4 colour) {
  Object& o = Widget(name, parent, pos, {820, size * 1.5f});
  Text& t = o.AddComponent<Text>();
  t.style.size = size;
  t.style.effect = platform::ui::TextStyle::Effect::Outline;
  t.color = colour;
  t.text = std::move(words);
  return t;
}

Text& Localized(const std::string& name, Object* parent, Vec2 pos, float size, const std::string& key, Vec4 colour) {
  Text& t = Words(name, parent, pos, size, LocalizedText::Lookup(key), colour);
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

}  // namespace

const std::vector<std::string>& PowerUpClips() {
  static const std::vector<std::string> clips = {
      "clips/fire.mp4",   "clips/digger.mp4", "clips/black_hole.mp4", "clips/water.mp4",
      "clips/magnet.mp4", "clips/flappy.mp4", "clips/coin.mp4"};
  return clips;
}

void BuildDailyPowerUpScreen(DailyVideoManager& daily) {
  // Its own canvas above the game's interface (and below the splash), so nothing of the HUD
  // draws over it while it is up.
  Object& canvasObject = platform::CreateObject("DailyPowerUpCanvas", nullptr);
  canvasObject.AddComponent<platform::RectTransform>();
  canvasObject.AddComponent<platform::Canvas>().sortingOrder = 50;

  Object& screen = platform::CreateObject("DailyPowerUpScreen", &canvasObject);
  screen.AddComponent<platform::RectTransform>().StretchToParent();
  screen.SetActive(false);
  // The dim backdrop takes every touch, so no throw starts behind the screen.
  Object& dim = platform::CreateObject("Dim", &screen);
  dim.AddComponent<platform::RectTransform>().StretchToParent();
  Fill(dim, {0.05f, 0.05f, 0.12f, 0.72f}, true);

  Object& panel = Widget("Panel", &screen, {0, 0}, {940, 1380});
  Fill(panel, {0.99f, 0.97f, 0.92f, 1.0f});
  Localized("Title", &panel, {0, 600}, 88, "daily_title", {1.0f, 0.78f, 0.2f, 1.0f});

  // The clip plays into a texture the frame shows; headless runs have no GL and show the frame.
  Object& frame = Widget("VideoFrame", &panel, {0, 230}, {840, 630});
  Fill(frame, {0.15f, 0.15f, 0.22f, 1.0f});
  Object& clip = Widget("Video", &frame, {0, 0}, {800, 600});
  auto& video = clip.AddComponent<platform::VideoPlayerComponent>();
  video.SetLooping(true);
  if (platform::gl::Loaded()) {
    video.targetTexture = std::make_shared<platform::render::RenderTexture>(kClipWidth, kClipHeight);
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->texture = video.targetTexture->texture();
    sprite->pixelSize = {kClipWidth, kClipHeight};
    // Render textures are stored bottom row first.
    sprite->uv = {0, 1, 1, 0};
    auto& picture = Fill(clip, Vec4(1.0f));
    picture.sprite = sprite;
  }

  Text& name = Localized("PowerUpText", &panel, {0, -160}, 84, DailyVideoManager::PowerUpKey(0), {0.25f, 0.2f, 0.45f, 1.0f});

  // The strip of days: the select sits under the markers, placed on the day just unlocked.
  Object& select = Widget("CurrentDaySelect", &panel, {0, -340}, {128, 128});
  Fill(select, {1.0f, 0.78f, 0.2f, 1.0f});
  Object& days = Widget("DaysGroup", &panel, {0, -340}, {840, 120});
  for (int i = 0; i < 7; ++i) {
    Object& marker = Widget("Day" + std::to_string(i + 1), &days, {float(i - 3) * 118.0f, 0}, {104, 104});
    Object& notYet = Widget("NotYet", &marker, {0, 0}, {104, 104});
    Fill(notYet, {0.82f, 0.8f, 0.78f, 1.0f});
    Words("Number", &notYet, {0, 0}, 56, std::to_string(i + 1), {1, 1, 1, 1});
    Object& unlocked = Widget("Unlocked", &marker, {0, 0}, {104, 104}, false);
    Fill(unlocked, {0.45f, 0.8f, 0.45f, 1.0f});
    Object& icon = Widget("Icon", &unlocked, {0, 0}, {80, 80});
    auto& iconImage = Fill(icon, Vec4(1.0f));
    iconImage.sprite = Icon(kPowerUpIcons[i]);
    iconImage.preserveAspect = true;
  }

  // Claiming turns the power-ups on, stops the clip and closes the screen.
  Object& claim = Widget("DailyClaimButton", &panel, {0, -560}, {520, 160});
  Fill(claim, {0.3f, 0.75f, 0.35f, 1.0f}, true);
  auto& button = claim.AddComponent<Button>();
  Localized("Label", &claim, {0, 0}, 72, "daily_claim", {1, 1, 1, 1});
  platform::Ref<Object> screenRef = &screen;
  button.onClick.AddListener([screenRef] {
    auto* manager = DailyVideoManager::dailyVideoManager;
    if (!manager) return;
    manager->PowerUpCloseReward();
    manager->StopVideo();
    platform::SetActive(screenRef, false);
  });

  daily.videos = PowerUpClips();
  daily.videoPlayer = &video;
  daily.dailyPowerUpScreen = &screen;
  daily.currentDaySelect = &select;
  daily.daysGroup = &days;
  daily.powerUpText = &name;
  daily.powerUpBurst = &PowerUpBurst();
}

}  // namespace game
