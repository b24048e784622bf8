/*
 * Builds a fixed scene by creating objects and filling in their components, the 3D world first and
 * the canvas after it. The small helpers each create or size one object and return the component
 * they added, so the builders finish the set-up through that reference. Render settings are
 * global, so they are reset before the world sets its own. Once built, the scene changes through
 * its components: ArcMover computes the ball's position from the clock on each frame, and the play
 * button's listener counts clicks.
 */
#include "demo_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "platform/audio/sound_source.h"
#include "platform/audio/synthesizer.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/world_text.h"

namespace demo {

using namespace platform;
namespace r = platform::render;

namespace {

// Flies the ball along a throw arc that repeats, so its trail shows the curve.
class ArcMover : public Component {
 public:
  // Same point as the position BuildWorld gives the ball, so the first frame of a throw starts
  // where the ball already stands.
  Vec3 from{-3.0f, 1.2f, 3.0f};
  Vec3 velocity{6.0f, 7.5f, 0.0f};
  // Seconds for one throw, and must not be zero because it divides the clock in fmod. With the
  // values here the ball peaks near y 4.07 at 0.77 s and ends at 1.2 + 12 - 12.544 = 0.656, still
  // above the ground at 0. A period of 1.8 would end at -1.18, under it.
  float period = 1.6f;
  void OnFrame() override {
    // The position follows from the clock and is not added up frame by frame, so the frame rate
    // can't bend the arc or make it drift.
    const float t = std::fmod(static_cast<float>(Time::time), period);
    // Time only grows, so a smaller remainder means the period has wrapped, for example from 1.59
    // to 0.01. The trail is looked up on the same object and may be absent.
    if (t < last_) {
      if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();  // a new throw, no streak back
    }
    last_ = t;
    transform().SetPosition(from + velocity * t + Vec3(0, -4.9f, 0) * t * t);
    // One full turn per second, starting again from zero with each throw.
    transform().SetLocalRotation(EulerDegrees({0, 0, -t * 360.0f}));
  }

 private:
  float last_ = 0.0f;
};

// A filled disc for round images (the radial timer).
SpritePtr Disc(int n) {
  // Every byte starts at 255, so the colour channels stay white and the loop has only alpha to
  // write.
  std::vector<uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 255);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Maps the pixel's centre, not its corner, to the range -1 to 1, which keeps the disc
      // symmetric.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2 - 1;
      // Distance inside the rim, in pixels: negative outside, 0 on the circle, 1 one pixel in.
      // Clamped to 0..1 it gives a rim one pixel soft. With n = 128 the leftmost pixel of the
      // middle row gets about 0.5, so half alpha, while a corner is negative and becomes fully
      // clear.
      const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * static_cast<float>(n) * 0.5f;
      px[(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::clamp(edge, 0.0f, 1.0f) * 255.0f);
    }
  }
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<r::Texture>(n, n, std::move(px));
  s->pixelSize = {n, n};
  return s;
}

// Makes a new material on each call. To share one between shapes, keep the returned pointer, as
// the platforms do.
r::MaterialPtr Mat(const char* name, Vec4 c) { return std::make_shared<r::Material>(name, c); }

// Position and angles are set on the object's transform, so the mesh itself is never altered. The
// returned renderer also leads back to its object, which is how the ball gets its trail and mover.
MeshRenderer& Shape(const char* name, r::MeshPtr mesh, r::MaterialPtr material, Vec3 at, Vec3 euler = Vec3(0.0f)) {
  Object& o = CreateObject(name);
  o.transform().SetPosition(at);
  o.transform().SetEulerAngles(euler);
  auto& mr = o.AddComponent<MeshRenderer>();
  mr.mesh = std::move(mesh);
  mr.sharedMaterial = std::move(material);
  return mr;
}

// Both anchors are the same point of the parent, so pos is an offset from that point and size is
// the whole size, not a margin.
RectTransform& Rect(Object& o, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = pos;
  rt.sizeDelta = size;
  return rt;
}

// Best fit is switched on with a floor of 16, so a long string can shrink to stay in its box. The
// texts built by hand further down do not get this.
Text& Label(Object& parent, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
            Vec4 color = Vec4(1.0f)) {
  Object& o = CreateObject("Text", &parent);
  Rect(o, anchor, pos, size);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.style.size = fontSize;
  t.color = color;
  t.style.bestFit = true;
  t.style.minSize = 16;
  return t;
}

// Returns the image, not the object. Callers that hang children or controls on the panel go
// through object().
Image& Panel(Object& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color) {
  Object& o = CreateObject(name, &parent);
  Rect(o, anchor, pos, size);
  auto& img = o.AddComponent<Image>();
  img.color = color;
  return img;
}

void BuildWorld() {
  // Must come before the assignments below, or it would undo them.
  RenderSettings::Reset();
  RenderSettings::fogColor = {0.78f, 0.88f, 0.98f, 1.0f};
  // The camera is at z -12 and the last platform at z 33, 45 units deeper, so that platform is
  // nearly lost in the fog but not quite.
  RenderSettings::fogStartDistance = 14.0f;
  RenderSettings::fogEndDistance = 48.0f;
  RenderSettings::skyTopColor = {0.28f, 0.55f, 0.95f, 1.0f};
  // Copied from the fog colour, so that has to be set first. With the two equal, distant ground
  // melts into the sky without a visible edge.
  RenderSettings::skyHorizonColor = RenderSettings::fogColor;
  RenderSettings::shadowDistance = 14.0f;

  Object& camObj = CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  camObj.transform().SetPosition({2.5f, 6.0f, -12.0f});
  camObj.transform().SetEulerAngles({15.0f, 0.0f, 0.0f});
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 55.0f;

  Object& sun = CreateObject("Sun");
  sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
  sun.AddComponent<Light>().shadowStrength = 0.85f;

  Shape("Ground", r::primitives::Plane(80, 80), Mat("grass", {0.55f, 0.85f, 0.45f, 1}), {0, 0, 8});
  // Platforms of a level, receding into the fog.
  auto platformMat = Mat("platform", {0.98f, 0.78f, 0.35f, 1});
  // Each platform is 3 further right and 6 deeper than the one before, from (-3, 3) to (12, 33) in
  // x and z. A height of 0.5 centred at 0.25 rests on the ground.
  for (int i = 0; i < 6; ++i) {
    Shape("Platform", r::primitives::RoundedBox({2.2f, 0.5f, 2.2f}, 0.15f), platformMat,
          {-3.0f + static_cast<float>(i) * 3.0f, 0.25f, 3.0f + static_cast<float>(i) * 6.0f});
  }
  // The primitive family, in flat bright colours.
  const Vec3 row(-3.5f, 0.0f, 6.0f);
  // The shapes stand 1.7 apart along x. Their y offset is about half their height, so they rest on
  // the ground: 0.5 for this unit box, 0.6 for the cylinder 1.2 tall.
  Shape("Box", r::primitives::Box({1, 1, 1}), Mat("red", {0.95f, 0.3f, 0.3f, 1}), row + Vec3(0, 0.5f, 0), {0, 25, 0});
  Shape("RoundedBox", r::primitives::RoundedBox({1, 1, 1}, 0.25f), Mat("orange", {1.0f, 0.6f, 0.2f, 1}),
        row + Vec3(1.7f, 0.5f, 0), {0, -20, 0});
  Shape("Sphere", r::primitives::Sphere(0.55f), Mat("blue", {0.3f, 0.55f, 1.0f, 1}), row + Vec3(3.4f, 0.55f, 0));
  Shape("Cylinder", r::primitives::Cylinder(0.45f, 1.2f), Mat("purple", {0.7f, 0.4f, 0.95f, 1}), row + Vec3(5.1f, 0.6f, 0));
  Shape("Capsule", r::primitives::Capsule(0.4f, 1.5f), Mat("teal", {0.2f, 0.8f, 0.75f, 1}), row + Vec3(6.8f, 0.75f, 0));
  Shape("Torus", r::primitives::Torus(0.5f, 0.17f), Mat("pink", {1.0f, 0.45f, 0.7f, 1}), row + Vec3(8.5f, 0.7f, 0), {70, 0, 0});
  // Placed at ground level, unlike its neighbours, which are raised by half their height.
  Shape("Cone", r::primitives::Cone(0.5f, 1.2f), Mat("yellow", {1.0f, 0.9f, 0.25f, 1}), row + Vec3(10.2f, 0.0f, 0));
  // A see-through block, sorted behind the ball and in front of the platforms.
  auto glass = Mat("glass", {0.6f, 0.9f, 1.0f, 0.35f});
  // The colour's alpha of 0.35 needs this blend mode to show, and a solid shadow would look wrong
  // under clear glass.
  glass->blend = r::BlendMode::Transparent;
  glass->castShadows = false;
  Shape("Glass", r::primitives::RoundedBox({1.4f, 1.4f, 1.4f}, 0.2f), glass, {1.9f, 0.75f, 4.0f}, {0, 30, 0});
  // Emission: a glowing goal ring.
  auto goal = Mat("goal", {0.3f, 1.0f, 0.5f, 1});
  goal->SetColor(r::Material::kEmission, {0.1f, 0.35f, 0.15f, 1});
  Shape("Goal", r::primitives::Torus(0.8f, 0.12f), goal, {5.5f, 3.3f, 4.0f}, {90, 0, 0});

  // The thrown ball with its trail.
  MeshRenderer& ball = Shape("Ball", r::primitives::Sphere(0.3f), Mat("ball", {1, 1, 1, 1}), {-3.0f, 1.2f, 3.0f});
  // Has to be on the ball's own object, because ArcMover finds it there to clear it. A lifetime of
  // 0.45 s shows under a third of the 1.6 s throw.
  auto& trail = ball.object().AddComponent<TrailRenderer>();
  trail.trail.lifetime = 0.45f;
  trail.trail.startWidth = 0.45f;
  trail.trail.startColor = {1.0f, 0.85f, 0.3f, 0.9f};
  trail.trail.endColor = {1.0f, 0.3f, 0.2f, 0.0f};
  ball.object().AddComponent<ArcMover>();

  // The aim line: a ballistic arc, dotted and fading.
  auto& line = CreateObject("AimLine").AddComponent<LineRenderer>();
  line.line.width = 0.16f;
  line.line.gapLength = 0.2f;
  line.line.startColor = {1, 1, 1, 0.95f};
  line.line.endColor = {1, 1, 1, 0.0f};
  // Uses the same formula as ArcMover but its own start and velocity, so the line does not trace
  // the ball's path. The 31 points span t from 0 to 1.05, ending at x 1.725 and y about 4.6, a
  // little past the peak.
  for (int i = 0; i <= 30; ++i) {
    const float t = static_cast<float>(i) * 0.035f;
    line.line.points.push_back(Vec3(-3.0f, 1.6f, 2.5f) + Vec3(4.5f, 8.0f, 0) * t + Vec3(0, -4.9f, 0) * t * t);
  }

  // Bursts of confetti over the goal.
  Object& fxObj = CreateObject("Burst");
  fxObj.transform().SetPosition({5.5f, 3.4f, 4.0f});
  auto& fx = fxObj.AddComponent<ParticleSystem>();
  // The one-second cycle repeats, so its two bursts give 50 particles every half second. Since
  // they live at most 1.1 s, no more than three bursts overlap, or 150 particles.
  fx.emitter.looping = true;
  fx.emitter.duration = 1.0f;
  fx.emitter.bursts = {{0.0f, 50}, {0.5f, 50}};
  fx.emitter.startSpeed = {2.0f, 4.5f};
  fx.emitter.startSize = {0.15f, 0.35f};
  fx.emitter.startLifetime = {0.6f, 1.1f};
  fx.emitter.gravity = 0.6f;
  fx.emitter.startColor = {1.0f, 0.75f, 0.2f, 1.0f};
  fx.emitter.blend = r::BlendMode::Transparent;

  // World sprites and texts that face the camera.
  Object& star = CreateObject("Star");
  star.transform().SetPosition({-0.6f, 4.3f, 3.0f});
  auto& sprite = star.AddComponent<WorldSprite>();
  // The emoji sprite can come back null. The star object then stays without a texture, and the
  // rest of the scene is still built.
  if (SpritePtr emoji = SpriteFromEmoji("⭐", 128)) {
    sprite.texture = emoji->texture;
    // Goes together with the texture: it tells which part of that texture holds the glyph.
    sprite.uv = emoji->uv;
  }
  sprite.size = {1.0f, 1.0f};
  Object& praise = CreateObject("Compliment");
  praise.transform().SetPosition({1.0f, 6.3f, 3.0f});
  auto& wt = praise.AddComponent<WorldText>();
  wt.text = "Perfect!";
  wt.style.size = 60;
  wt.style.color = {1.0f, 0.95f, 0.3f, 1.0f};
  wt.style.effect = ui::TextStyle::Effect::Outline;
  wt.style.effectColor = {0.45f, 0.2f, 0.05f, 1.0f};
  wt.style.effectDistance = {3, 3};
  wt.boxSize = {5.0f, 1.4f};
  // At 64 pixels per unit the box of 5.0 by 1.4 is 320 by about 90 pixels, which leaves height for
  // one line of size 60.
  wt.pixelsPerUnit = 64;

  auto& sfx = CreateObject("Sfx").AddComponent<SoundSource>();
  auto jingle = std::make_shared<AudioClip>();
  jingle->name = "jingle";
  // The builder takes the clip's own sample rate, so the generated samples and the rate they are
  // played at agree.
  jingle->samples = synth::Builder(jingle->sampleRate, 0.6f)
                        .Notes({523.25f, 659.25f, 783.99f}, 0.12f, {synth::Wave::Triangle, 0, 0, 0, 0.3f, 0.005f, 5, 0.45f})
                        .Take();
  sfx.clip = jingle;
}

// Positions count up and right from the anchor, so items anchored to the top edge use a negative
// y. Rectangles are centred on their position.
void BuildInterface() {
  Object& canvasObj = CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();
  CreateObject("EventSystem").AddComponent<EventSystem>();

  Text& title = Label(canvasObj, "QUINTARO", {0.5f, 1.0f}, {0, -130}, {1000, 170}, 130, {1, 1, 1, 1});
  title.style.effect = ui::TextStyle::Effect::Outline;
  title.style.effectColor = {0.15f, 0.25f, 0.55f, 1};
  title.style.effectDistance = {5, 5};
  Text& level = Label(canvasObj, "Level 12 · 🏅🏅🏅", {0.5f, 1.0f}, {0, -270}, {900, 90}, 64, {1, 1, 1, 1});
  level.style.effect = ui::TextStyle::Effect::Shadow;
  level.style.effectColor = {0, 0, 0, 0.45f};
  level.style.effectDistance = {4, -4};

  // Widget panel on the lower half.
  Image& panel = Panel(canvasObj, "Panel", {0.5f, 0.0f}, {0, 450}, {1000, 860}, {0.1f, 0.14f, 0.3f, 0.82f});
  Object& p = panel.object();
  const char* lines[] = {"English: Tap to play", "Русский: Нажми, чтобы играть", "日本語: タップしてプレイ",
                         "한국어: 탭하여 플레이", "中文: 点击开始游戏", "Emoji: 🪙 🔑 🎁 🏆 😀"};
  // The bound repeats the length of the array above, so a new line of text needs both changed.
  for (int i = 0; i < 6; ++i) {
    // Width 880 centred at 470 leaves a left margin of 30. Rows are 56 apart and 54 high, so the
    // last of the six sits at y -330.
    Text& t = Label(p, lines[i], {0.0f, 1.0f}, {470, -50.0f - 56.0f * static_cast<float>(i)}, {880, 54}, 44);
    t.style.hAlign = ui::HAlign::Left;
  }

  // A button with its label as first child, and a disabled one.
  auto button = [&](const char* name, const char* text, Vec2 pos, bool interactable) -> Button& {
    Image& img = Panel(p, name, {0.0f, 0.0f}, pos, {400, 130}, {0.25f, 0.75f, 0.35f, 1});
    auto& b = img.object().AddComponent<Button>();
    b.interactable = interactable;
    Object& labelObj = CreateObject("Label", &img.object());
    // Fills the button, so the label needs no size of its own and follows the button's.
    labelObj.AddComponent<RectTransform>().StretchToParent();
    auto& label = labelObj.AddComponent<Text>();
    label.text = text;
    label.style.size = 60;
    return b;
  };
  Button& play = button("PlayButton", "PLAY", {260, 440}, true);
  button("LockedButton", "LOCKED", {740, 440}, false);
  // Static because the listener runs long after this function has returned, when a reference to an
  // ordinary local would dangle. The count carries on if the scene is built again.
  static int clicks = 0;
  play.onClick.AddListener([] { ++clicks; });

  // Slider with fill and handle.
  Image& track = Panel(p, "Slider", {0.0f, 0.0f}, {380, 300}, {620, 40}, {1, 1, 1, 0.25f});
  auto& slider = track.object().AddComponent<Slider>();
  Object& fill = CreateObject("Fill", &track.object());
  auto& fillRt = fill.AddComponent<RectTransform>();
  fillRt.StretchToParent();
  auto& fillImg = fill.AddComponent<Image>();
  fillImg.color = {1.0f, 0.8f, 0.25f, 1};
  // Keeps the fill from catching the pointer, so a press on it reaches the slider's track.
  fillImg.raycastTarget = false;
  Object& handle = CreateObject("Handle", &track.object());
  auto& handleRt = handle.AddComponent<RectTransform>();
  // Only the size is given here, since the slider places its handle by value.
  handleRt.sizeDelta = {70, 70};
  handle.AddComponent<Image>().color = {1, 1, 1, 1};
  slider.fillRect = &fillRt;
  slider.handleRect = &handleRt;
  // Comes after both rects are connected, so the slider has something to move for this first
  // value.
  slider.SetValueWithoutNotify(0.65f);
  Label(p, "Volume", {0.0f, 0.0f}, {840, 300}, {240, 60}, 44);

  // Toggle with its check mark.
  Image& box = Panel(p, "Toggle", {0.0f, 0.0f}, {120, 170}, {100, 100}, {1, 1, 1, 0.9f});
  auto& toggle = box.object().AddComponent<Toggle>();
  Object& check = CreateObject("Check", &box.object());
  // An inset of 18 on each side leaves a check mark of 64 by 64 in the box of 100.
  check.AddComponent<RectTransform>().StretchToParent({18, 18}, {18, 18});
  Image& checkImg = check.AddComponent<Image>();
  checkImg.color = {0.2f, 0.7f, 0.3f, 1};
  // Ties the mark to the toggle's state. It is a child of the toggle, so the two belong to the
  // same branch of the scene.
  toggle.graphic = &checkImg;
  Label(p, "Sound", {0.0f, 0.0f}, {290, 170}, {200, 60}, 44);

  // Whole-number field.
  Image& fieldBg = Panel(p, "LevelField", {0.0f, 0.0f}, {560, 170}, {220, 100}, {1, 1, 1, 0.95f});
  auto& field = fieldBg.object().AddComponent<InputField>();
  Object& fieldText = CreateObject("Text", &fieldBg.object());
  fieldText.AddComponent<RectTransform>().StretchToParent({10, 0}, {10, 0});
  auto& ft = fieldText.AddComponent<Text>();
  ft.color = {0.1f, 0.1f, 0.2f, 1};
  ft.style.size = 56;
  // Connected before SetText, so the field has a text to write the number into.
  field.textComponent = &ft;
  field.SetText("250");

  // Fill amounts: a radial timer and a progress bar.
  const SpritePtr disc = Disc(128);
  // The faint full disc is created before the timer, in the same place and from the same sprite,
  // so it shows where the timer is not filled.
  Panel(p, "TimerBack", {0.0f, 0.0f}, {800, 170}, {130, 130}, {1, 1, 1, 0.2f}).sprite = disc;
  Image& timer = Panel(p, "Timer", {0.0f, 0.0f}, {800, 170}, {130, 130}, {0.3f, 0.85f, 1.0f, 1});
  // The fill settings matter only for the Filled type. An amount of 0.7 leaves 252 of the 360
  // degrees visible.
  timer.type = Image::Type::Filled;
  timer.fillMethod = ui::FillMethod::Radial360;
  timer.fillOrigin = 2;
  timer.fillAmount = 0.7f;
  timer.sprite = disc;
  // Without a coin glyph the icon is left out altogether, so no blank square appears.
  if (SpritePtr coin = SpriteFromEmoji("🪙", 96)) {
    Image& icon = Panel(p, "Coin", {0.0f, 0.0f}, {930, 170}, {90, 90}, {1, 1, 1, 1});
    icon.sprite = coin;
    icon.preserveAspect = true;
  }
  Image& barBack = Panel(p, "BarBack", {0.5f, 0.0f}, {0, 60}, {900, 36}, {1, 1, 1, 0.2f});
  (void)barBack;
  // Same rectangle as its backing and created after it, so the unfilled 40 percent shows the pale
  // strip.
  Image& bar = Panel(p, "Bar", {0.5f, 0.0f}, {0, 60}, {900, 36}, {1.0f, 0.45f, 0.6f, 1});
  bar.type = Image::Type::Filled;
  bar.fillAmount = 0.6f;

  // A second camera drawing into a texture, shown as a picture-in-picture.
  if (gl::Loaded()) {
    Object& pipCam = CreateObject("PipCamera");
    pipCam.transform().SetPosition({2.0f, 6.0f, -3.0f});
    pipCam.transform().SetEulerAngles({40.0f, -25.0f, 0.0f});
    auto& second = pipCam.AddComponent<Camera>();
    // Creating a render texture needs a loaded GL, which is why the whole picture-in-picture sits
    // behind that check.
    second.targetTexture = std::make_shared<r::RenderTexture>(256, 256);
    // A depth below the main camera's puts this camera first, so its picture is ready when the
    // canvas shows it.
    second.depth = -1;
    auto pip = std::make_shared<Sprite>();
    pip->texture = second.targetTexture->texture();
    pip->pixelSize = {256, 256};
    Image& frame = Panel(canvasObj, "PipFrame", {1.0f, 1.0f}, {-130, -430}, {200, 200}, {1, 1, 1, 1});
    (void)frame;
    // 186 inside the 200 of the frame leaves a white border of 7 on each side.
    Image& view = Panel(canvasObj, "Pip", {1.0f, 1.0f}, {-130, -430}, {186, 186}, {1, 1, 1, 1});
    view.sprite = pip;
  }
}

}  // namespace

void BuildDemoScene() {
  BuildWorld();
  BuildInterface();
}

}  // namespace demo
