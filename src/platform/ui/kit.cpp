#include "platform/ui/kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_shapes.h"

namespace platform::ui {

namespace {
constexpr float kPi = 3.14159265f;

// Real seconds, bounded: a stalled frame must not throw a spring off.
float RealDelta() { return std::clamp(Time::unscaledDeltaTime, 0.0f, 1.0f / 20.0f); }

float OutBack(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
  const float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}

// For the secondary colours (track, border, lip), which do not come from drawColor() and would
// otherwise ignore the graphic's tint.
Vec4 Tinted(Vec4 c, const Vec4& tint) { return c * tint; }
}  // namespace

// The amount is clamped, so a value above 1 gives plain white rather than channels past 1. A
// channel of 0.5 with amount 0.3 becomes 0.65.
Vec4 Lighter(Vec4 c, float amount) { return Vec4(glm::mix(Vec3(c), Vec3(1.0f), std::clamp(amount, 0.0f, 1.0f)), c.a); }
// Scales the channels down instead of mixing: 0.5 with amount 0.32 becomes 0.34.
Vec4 Darker(Vec4 c, float amount) { return Vec4(Vec3(c) * (1.0f - std::clamp(amount, 0.0f, 1.0f)), c.a); }

// =============================================================================================
// Graphics
// =============================================================================================
void RoundedBox::Build(render::RenderList& list, const Rect& r, float scale) {
  const Vec4 face = drawColor();
  const float rad = radius * scale;
  const float lipPx = std::min(lip * scale, r.size.y * 0.4f);
  list.BeginEffect(nullptr, render::BlendMode::Transparent, false);
  const Vec4 lc = lipColor.a < 0.0f ? Darker(face, 0.32f) : Tinted(lipColor, tint);
  Rect top = r;
  if (lipPx > 0.0f) {
    top.min.y += lipPx;
    top.size.y -= lipPx;
  }
  // What an opaque face hides of the shadow and lip under it is left out (the same pixels, less
  // fill): a hole a pixel inside the face's fringe, and for the shadow also past its own fade
  // and its offset, so it stays under the face wherever the shadow is moved.
  auto inside = [](const Rect& a, float by) { return Rect{a.min + by, a.size - 2.0f * by}; };
  const bool opaque = face.a >= 1.0f && (lipPx <= 0.0f || lc.a >= 1.0f);
  if (shadowBlur > 0.0f && shadowColor.a > 0.0f) {
    const float blur = shadowBlur * scale;
    const Vec2 offset = shadowOffset * scale;
    const Rect s{r.min + offset, r.size};
    Vec4 c = shadowColor;
    c.a *= face.a * tint.a;
    const float shadowRadius = rad + blur * 0.25f;
    const float under = blur * 0.5f + std::max(std::abs(offset.x), std::abs(offset.y)) * 1.4143f + 1.0f;
    if (opaque) {
      AddRoundedRectAround(list, s, shadowRadius, c, inside(s, under), shadowRadius - under, blur);
    } else {
      AddRoundedRect(list, s, shadowRadius, c, blur);
    }
  }
  if (lipPx > 0.0f) {
    // Only while the face's corners are the lip's: a face too short for the radius has sharper
    // corners that stand out past the lip's, and the hole would not nest inside it.
    if (face.a >= 1.0f && rad <= 0.5f * std::min(top.size.x, top.size.y)) {
      AddRoundedRectAround(list, r, rad, lc, inside(top, 1.0f), rad - 1.0f);
    } else {
      AddRoundedRect(list, r, rad, lc);
    }
  }
  AddRoundedRect(list, top, rad, face, Lighter(face, gradient));
  if (borderWidth > 0.0f) AddRoundedBorder(list, top, rad, borderWidth * scale, Tinted(borderColor, tint));
  list.EndEffect(Vec3(r.center(), 0.0f));
}

void ProgressBar::Build(render::RenderList& list, const Rect& r, float scale) {
  list.BeginEffect(nullptr, render::BlendMode::Transparent, false);
  AddRoundedRect(list, r, r.size.y * 0.5f, Tinted(trackColor, tint));
  // Padding is capped at 30% of the height, so at least 40% of it is left for the fill. A bar 56
  // tall with padding 6 at scale 1 keeps a fill 44 tall.
  const float pad = std::min(padding * scale, r.size.y * 0.3f);
  const Rect inner{r.min + pad, r.size - 2.0f * pad};
  const float v = std::clamp(value, 0.0f, 1.0f);
  // Zero draws the track alone, since the minimum width below would otherwise show progress where
  // there is none. In a 600 by 56 bar the inner width is 588, so a value of 0.05 asks for 29.4 and
  // is widened to 44.
  if (v > 0.0f && inner.size.x > 0.0f) {
    // Never thinner than it is tall, so the fill keeps its round ends from the first step.
    const float w = std::min(inner.size.x, std::max(inner.size.x * v, inner.size.y));
    const Vec4 c = drawColor();
    AddRoundedRect(list, {inner.min, {w, inner.size.y}}, inner.size.y * 0.5f, c, Lighter(c, 0.3f));
  }
  list.EndEffect(Vec3(r.center(), 0.0f));
}

void ProgressRing::Build(render::RenderList& list, const Rect& r, float scale) {
  const Vec2 c = r.center();
  // The ring is a circle fitted to the shorter side, centred in the rect. A thickness larger than
  // the radius stops at an inner radius of 0, giving a full disc.
  const float outer = 0.5f * std::min(r.size.x, r.size.y);
  const float inner = std::max(outer - thickness * scale, 0.0f);
  list.BeginEffect(nullptr, render::BlendMode::Transparent, false);
  AddRingArc(list, c, inner, outer, 0.0f, 2.0f * kPi, Tinted(trackColor, tint));
  const float v = std::clamp(value, 0.0f, 1.0f);
  // Starts at the top (a quarter turn) and sweeps by a negative angle, which is clockwise: 0.25
  // ends at the right-hand side. The round caps are dropped at a full 1, where the arc closes on
  // itself and has no ends.
  if (v > 0.0f) AddRingArc(list, c, inner, outer, kPi / 2, -v * 2.0f * kPi, drawColor(), v < 1.0f);
  list.EndEffect(Vec3(c, 0.0f));
}

void VectorIcon::Build(render::RenderList& list, const Rect& r, float) {
  const float size = std::min(r.size.x, r.size.y);
  const Vec2 c = r.center();
  const float h = size * 0.5f;
  // Keeps the line at least one pixel wide when the icon gets very small.
  const float w = std::max(size * stroke, 1.0f);
  const Vec4 col = drawColor();
  // Symbol points are given from -1 to 1 around the centre with y upwards, so they scale with the
  // icon. In a 100 pixel icon, at(0.7, 0) lies 35 pixels right of the centre.
  auto at = [&](float x, float y) { return c + Vec2(x, y) * h; };
  list.BeginEffect(nullptr, render::BlendMode::Transparent, false);
  // Each case leaves with break, not return, because EndEffect must still close the effect that
  // was begun above.
  switch (shape) {
    case Shape::Cross:
      AddSegment(list, at(-0.6f, -0.6f), at(0.6f, 0.6f), w, col);
      AddSegment(list, at(-0.6f, 0.6f), at(0.6f, -0.6f), w, col);
      break;
    case Shape::Plus:
      AddSegment(list, at(-0.7f, 0), at(0.7f, 0), w, col);
      AddSegment(list, at(0, -0.7f), at(0, 0.7f), w, col);
      break;
    case Shape::Check:
      AddSegment(list, at(-0.7f, 0.0f), at(-0.2f, -0.5f), w, col);
      AddSegment(list, at(-0.2f, -0.5f), at(0.7f, 0.5f), w, col);
      break;
    case Shape::Back:
      AddSegment(list, at(0.3f, 0.7f), at(-0.4f, 0.0f), w, col);
      AddSegment(list, at(-0.4f, 0.0f), at(0.3f, -0.7f), w, col);
      break;
    case Shape::Pause:
      AddSegment(list, at(-0.35f, -0.6f), at(-0.35f, 0.6f), w * 1.4f, col);
      AddSegment(list, at(0.35f, -0.6f), at(0.35f, 0.6f), w * 1.4f, col);
      break;
    case Shape::Play: {
      // A filled triangle with rounded corners: the fill, then its edges stroked round.
      const Vec2 p[3] = {at(-0.45f, -0.65f), at(0.7f, 0.0f), at(-0.45f, 0.65f)};
      const uint32_t a = list.AddVertex({{p[0], 0}, {0.5f, 0.5f}, col});
      const uint32_t b = list.AddVertex({{p[1], 0}, {0.5f, 0.5f}, col});
      const uint32_t d = list.AddVertex({{p[2], 0}, {0.5f, 0.5f}, col});
      list.AddTriangle(a, b, d);
      // The modulo joins the last corner to the first, closing the outline.
      for (int i = 0; i < 3; ++i) AddSegment(list, p[i], p[(i + 1) % 3], w * 0.8f, col);
      break;
    }
  }
  list.EndEffect(Vec3(c, 0.0f));
}

// =============================================================================================
// Behaviours
// =============================================================================================
void PressFeedback::OnFrame() {
  const Selectable* s = GetComponent<Selectable>();
  const bool pressed = s != nullptr && s->isPressed() && s->IsInteractable();
  if (!pressed && !wasPressed_ && scale_ == 1.0f && velocity_ == 0.0f) return;  // at rest: leave the scale alone
  // A spring: firm on the way down, bouncy on release, which reads as a punch; with reduced
  // motion it settles back without the bounce.
  const bool bounce = !pressed && !Comfort::reducedMotion;
  if (wasPressed_ && bounce) ++Comfort::shown.punches;
  const float target = pressed ? pressedScale : 1.0f;
  const float stiffness = 900.0f, damping = 2.0f * std::sqrt(stiffness) * (bounce ? 0.3f : 1.0f);
  const float dt = RealDelta();
  for (int i = 0; i < 4; ++i) {  // substeps keep the stiff spring stable at low frame rates
    velocity_ += (stiffness * (target - scale_) - damping * velocity_) * dt * 0.25f;
    scale_ += velocity_ * dt * 0.25f;
  }
  if (!pressed && std::abs(scale_ - 1.0f) < 1e-3f && std::abs(velocity_) < 1e-2f) {
    scale_ = 1.0f;
    velocity_ = 0.0f;
  }
  wasPressed_ = pressed;
  transform().SetLocalScale(Vec3(scale_, scale_, 1.0f));
}

void PressFeedback::OnDisable() {
  // Touches the transform only if the spring had moved it, so a scale set by someone else survives
  // a disable at rest.
  if (scale_ != 1.0f) transform().SetLocalScale(Vec3(1.0f));
  scale_ = 1.0f;
  velocity_ = 0.0f;
  wasPressed_ = false;
}

void SwitchLook::OnFrame() {
  const Toggle* t = GetComponent<Toggle>();
  if (t == nullptr) return;
  const float goal = t->isOn() ? 1.0f : 0.0f;
  // A negative t_ jumps straight to the goal, so a switch does not slide when first shown. After
  // that it moves by 7 per second, about 0.14 s from end to end, and min or max stops it from
  // passing the goal.
  t_ = t_ < 0.0f ? goal : goal > t_ ? std::min(goal, t_ + RealDelta() * 7.0f) : std::max(goal, t_ - RealDelta() * 7.0f);
  // Smoothstep, with a slow start and end: 0.25 becomes about 0.156 and 0.5 stays 0.5.
  const float eased = t_ * t_ * (3.0f - 2.0f * t_);
  if (RectTransform* k = knob.get()) {
    // Anchor and pivot travel together, so at 0 the knob's left edge meets the track's left edge
    // and at 1 the right edges meet, whatever the sizes. The offset below runs from +8 to -8,
    // which pushes the knob inwards at both ends.
    k->anchorMin = k->anchorMax = k->pivot = Vec2(eased, 0.5f);
    k->anchoredPosition = Vec2((1.0f - 2.0f * eased) * 8.0f, 0.0f);  // the knob's gap to the track's end
  }
  // Written on each frame, so a track colour set from elsewhere does not last; change onColor or
  // offColor instead.
  if (Graphic* g = track.get()) g->color = glm::mix(offColor, onColor, eased);
}

namespace {
std::function<std::string(std::string_view)>& TextLookupSlot() {
  static std::function<std::string(std::string_view)> lookup;
  return lookup;
}
}  // namespace

void SetTextLookup(std::function<std::string(std::string_view key)> lookup) { TextLookupSlot() = std::move(lookup); }

std::string LookupText(std::string_view key) {
  const auto& lookup = TextLookupSlot();
  return lookup ? lookup(key) : std::string(key);
}

void IconSwitchLook::Follow(const Observed<bool>& on) {
  following_ = on.Subscribe([this](bool now) { Show(now); });
}

void IconSwitchLook::Show(bool on) {
  on_ = on;
  if (Image* i = icon.get()) i->sprite = on ? onSprite : offSprite;
  if (Graphic* g = face.get()) g->color = on ? onColor : offColor;
  if (Text* t = state.get()) {
    const std::string& key = on ? onKey : offKey;
    if (words) {
      words(*t, key);
    } else {
      t->text = LookupText(key);
    }
  }
}

void CountUpText::Show(int v) {
  // Recorded even when there is no Text, because SetValue starts its next climb from here.
  shown_ = v;
  if (Text* t = GetComponent<Text>()) t->text = prefix + std::to_string(v) + suffix;
}

void CountUpText::SetValue(int target) {
  // Starting from the shown number keeps a change of target smooth: retargeted to 50 while showing
  // 40 on the way to 100, it goes on from 40.
  from_ = shown_;
  target_ = target;
  // When the shown number already is the target, the climb counts as finished, so OnFrame starts
  // no punch for it. The text is still written again, which picks up a changed prefix or suffix.
  t_ = from_ == target_ ? 1.0f : 0.0f;
  if (from_ == target_) Show(target_);
}

void CountUpText::SetValueImmediate(int target) {
  from_ = target_ = target;
  // Both timers are put at their end, so the next OnFrame neither climbs nor punches.
  t_ = 1.0f;
  punchT_ = 1.0f;
  Show(target);
}

void CountUpText::OnFrame() {
  const float dt = RealDelta();
  if (t_ < 1.0f) {
    const float length = Comfort::reducedMotion ? duration * Comfort::kReducedTweenLength : duration;
    t_ = length > 0.0f ? std::min(1.0f, t_ + dt / length) : 1.0f;
    const float eased = 1.0f - (1.0f - t_) * (1.0f - t_) * (1.0f - t_);
    const double v = from_ + (static_cast<double>(target_) - from_) * eased;
    Show(t_ >= 1.0f ? target_ : static_cast<int>(std::lround(v)));
    if (t_ >= 1.0f && punch > 0.0f && !Comfort::reducedMotion) {
      punchT_ = 0.0f;
      ++Comfort::shown.punches;
    }
  }
  if (punchT_ < 1.0f) {
    punchT_ = std::min(1.0f, punchT_ + dt / 0.35f);
    const float s = 1.0f + punch * std::sin(punchT_ * kPi * 3.0f) * (1.0f - punchT_);
    transform().SetLocalScale(Vec3(s, s, 1.0f));
  }
}

namespace {
// Holds plain pointers and owns nothing, so a layer has to leave the list in OnDisable before it
// goes away. The last entry is the topmost layer.
std::vector<ModalLayer*>& OpenLayers() {
  static std::vector<ModalLayer*> layers;  // in the order they opened
  return layers;
}
}  // namespace

void ModalLayer::OnEnable() {
  auto& open = OpenLayers();
  // Removed before it is added, so a layer is listed once at most and one that opens again moves
  // to the top.
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  open.push_back(this);
  appear_ = 0.0f;
  OnFrame();  // starts from the first pose this very frame, not fully shown
}

void ModalLayer::OnDisable() {
  auto& open = OpenLayers();
  // Searches the whole list, as a layer can be closed while others are open above it.
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void ModalLayer::OnFrame() {
  if (appear_ >= 1.0f) return;
  appear_ = std::min(1.0f, appear_ + RealDelta() / 0.25f);
  if (Image* dim = GetComponent<Image>()) {
    dim->color = dimColor;
    dim->color.a *= std::min(1.0f, appear_ * 1.6f);
  }
  if (Object* p = panelObject.get()) {
    // Reduced motion: the panel fades in at its size, with no pop.
    const float s = Comfort::reducedMotion ? 1.0f : 0.82f + 0.18f * OutBack(appear_);
    p->transform().SetLocalScale(Vec3(s, s, 1.0f));
  }
}

void ModalLayer::Close() {
  // Listeners replace the default: once there is one, this method no longer hides the layer and
  // the listener has to do so.
  if (onClose.listenerCount() > 0) {
    onClose.Invoke();
  } else {
    object().SetActive(false);
  }
}

ModalLayer* ModalLayer::Topmost() {
  auto& open = OpenLayers();
  return open.empty() ? nullptr : open.back();
}

bool ModalLayer::CloseTopmost() {
  ModalLayer* top = Topmost();
  if (top == nullptr) return false;
  // A topmost layer with closeOnBack off stays open and the result is still true, so the caller
  // sees Back as used and nothing beneath it is closed.
  if (top->closeOnBack) top->Close();
  return true;
}

void FitToCanvas::OnFrame() {
  RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
  if (canvas == nullptr || size.x <= 0 || size.y <= 0) return;
  // The window's unsafe edges and the strips other overlays hold (an ad banner) stay clear too.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  const Vec4 edges = SafeArea::Edges(canvas->size() * scale);
  const float bottom = (bottomPixels + edges.y) / scale, top = edges.w / scale;
  const Vec2 room = canvas->size() - 2.0f * margin - Vec2(0.0f, bottom + top);
  const float k = std::min({1.0f, room.x / size.x, room.y / size.y});
  transform().SetLocalScale(Vec3(k, k, 1.0f));
  // Centred in the room left: raised over what the bottom keeps, lowered under the top's.
  rect->anchoredPosition.y = liftOverBottom || top > 0 || edges.y > 0 ? (bottom - top) * 0.5f : rect->anchoredPosition.y;
}

Vec4 SafeArea::Edges(Vec2 pixels) {
  Vec4 edges = insets;
  const float beyond = pixels.y - pixels.x * 16.0f / 9.0f;  // how much taller than 9:16
  if (insets == Vec4(0.0f) && pixels.x > 0 && beyond > 0) edges = Vec4(0.0f, 0.1f * beyond, 0.0f, 0.25f * beyond);
  return edges + reserved;
}

void SafeArea::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const Canvas* c = rt->canvas();
  const float scale = c != nullptr ? c->scaleFactor() : 1.0f;
  const Vec2 pixels = c != nullptr ? c->size() * scale : Vec2(0.0f);
  const Vec4 in = Edges(pixels) / std::max(scale, 1e-3f) + margin;
  rt->StretchToParent({in.x, in.y}, {in.z, in.w});
}

void WorldAnchor::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  const Camera* cam = Camera::main();
  if (rt == nullptr || cam == nullptr) return;
  const Vec3 p = cam->WorldToScreenPoint(worldPosition);
  // A positive depth means in front of the camera. A point behind it can still project to
  // plausible x and y, so those alone would not do.
  inView_ = p.z > 0.0f;
  const Object* parent = object().parent();
  const RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  const Rect area = parentRect != nullptr ? parentRect->ScreenRect() : Rect{};
  const Canvas* c = rt->canvas();
  const float scale = std::max(c != nullptr ? c->scaleFactor() : 1.0f, 1e-3f);
  // Anchored to the parent's bottom-left corner, so the position can be measured from area.min. A
  // point at x = 700 in a parent starting at 100, with scale 2, lands at 300.
  rt->anchorMin = rt->anchorMax = Vec2(0.0f);
  rt->pivot = Vec2(0.5f);
  // Out of view, the widget is parked far outside rather than deactivated, so OnFrame keeps
  // running and can bring it back.
  rt->anchoredPosition = inView_ ? (Vec2(p) - area.min) / scale : Vec2(-1e5f);
}

// =============================================================================================
// Icons
// =============================================================================================
SpritePtr Icon(std::string_view emoji) {
  // The transparent comparator lets find() take the string_view directly, so a string is built
  // only when an icon is first stored.
  static std::map<std::string, SpritePtr, std::less<>> icons;
  auto it = icons.find(emoji);
  if (it != icons.end()) return it->second;
  SpritePtr icon = SpriteFromEmoji(emoji, 128);
  icons.emplace(std::string(emoji), icon);
  return icon;
}

SpritePtr IconFromTexture(render::TexturePtr texture, std::string name) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  // The size is read before the next line moves the texture away, after which the pointer is null.
  s->pixelSize = {texture->width(), texture->height()};
  s->texture = std::move(texture);
  s->name = std::move(name);
  return s;
}

// =============================================================================================
// Placement
// =============================================================================================
void Place::ApplyTo(RectTransform& rt) const {
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
}

Place PlaceOf(const RectTransform& rt) {
  Place p;
  p.anchorMin = rt.anchorMin;
  p.anchorMax = rt.anchorMax;
  p.pivot = rt.pivot;
  p.position = rt.anchoredPosition;
  p.size = rt.sizeDelta;
  return p;
}

bool WideWindow(float aspect) {
  return static_cast<float>(Screen::width) >= aspect * static_cast<float>(std::max(Screen::height, 1));
}

void WideWindowPlace::OnFrame() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const int now = WideWindow(aspect) ? 1 : 0;
  if (now == applied_) return;
  applied_ = now;
  (now == 1 ? wide : narrow).ApplyTo(*rect);
}

namespace {
// One point serves as both anchors and as the pivot, so a rect is placed by its own matching
// corner or edge. TopRight(-20, -30, w, h) puts its top-right corner 20 units left of and 30 below
// the parent's.
Place AtPoint(Vec2 point, float x, float y, float w, float h) { return {point, point, point, {x, y}, {w, h}}; }
}  // namespace

Place Center(float x, float y, float w, float h) { return AtPoint({0.5f, 0.5f}, x, y, w, h); }
Place Top(float x, float y, float w, float h) { return AtPoint({0.5f, 1.0f}, x, y, w, h); }
Place Bottom(float x, float y, float w, float h) { return AtPoint({0.5f, 0.0f}, x, y, w, h); }
Place Left(float x, float y, float w, float h) { return AtPoint({0.0f, 0.5f}, x, y, w, h); }
Place Right(float x, float y, float w, float h) { return AtPoint({1.0f, 0.5f}, x, y, w, h); }
Place TopLeft(float x, float y, float w, float h) { return AtPoint({0.0f, 1.0f}, x, y, w, h); }
Place TopRight(float x, float y, float w, float h) { return AtPoint({1.0f, 1.0f}, x, y, w, h); }
Place BottomLeft(float x, float y, float w, float h) { return AtPoint({0.0f, 0.0f}, x, y, w, h); }
Place BottomRight(float x, float y, float w, float h) { return AtPoint({1.0f, 0.0f}, x, y, w, h); }

Place Stretch(float left, float bottom, float right, float top) {
  // With the anchors at the parent's corners, size is what gets added to the parent's size, hence
  // the negative sums. Insets of 100 left and 20 right in a parent 600 wide give 600 - 120 = 480,
  // and the centre shifts by 40, so the rect spans 100 to 580.
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(bottom + top)}};
}
// The anchors span the full width, so a size.x of 0 means exactly as wide as the parent. A
// negative y moves the band down from the top edge.
Place TopBand(float height, float y) { return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {0.0f, height}}; }
Place BottomBand(float height, float y) { return {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {0.0f, height}}; }

// =============================================================================================
// Builders
// =============================================================================================
namespace {
Object& Node(Object& parent, const std::string& name, const Place& at) {
  Object& o = CreateObject(name, &parent);
  at.ApplyTo(o.AddComponent<RectTransform>());
  return o;
}
}  // namespace

Object& MakeGroup(Object& parent, const GroupDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  if (d.safeArea) o.AddComponent<SafeArea>();
  o.GetComponent<RectTransform>()->mirror = d.mirror;
  o.SetActive(d.active);
  return o;
}

Text& MakeText(Object& parent, const TextDesc& d) {
  Text& t = Node(parent, d.name, d.at).AddComponent<Text>();
  t.text = d.text;
  t.color = d.color;
  t.style.size = d.size;
  t.style.hAlign = d.align;
  t.style.bestFit = d.bestFit;
  t.style.wrap = d.wrap;
  t.style.minSize = d.size * 0.5f;  // the floor of the shrink; below it a text wraps
  t.style.effectColor = d.effectColor;
  switch (d.look) {
    case TextLook::Plain: t.style.effect = TextStyle::Effect::None; break;
    case TextLook::Outline:
      t.style.effect = TextStyle::Effect::Outline;
      t.style.effectDistance = Vec2(d.effectWidth);
      break;
    case TextLook::Shadow:
      t.style.effect = TextStyle::Effect::Shadow;
      t.style.effectDistance = Vec2(0.0f, -d.effectWidth);
      break;
  }
  t.SetEnabled(d.enabled);
  t.object().SetActive(d.active);
  return t;
}

Image& MakeIcon(Object& parent, const IconDesc& d) {
  Image& i = Node(parent, d.name, d.at).AddComponent<Image>();
  i.sprite = d.sprite;
  i.color = d.color;
  i.preserveAspect = true;
  i.raycastTarget = d.raycastTarget;
  i.object().SetActive(d.active);
  return i;
}

RoundedBox& MakePanel(Object& parent, const PanelDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  RoundedBox& b = o.AddComponent<RoundedBox>();
  b.color = d.color;
  b.radius = d.radius;
  b.gradient = d.gradient;
  b.borderWidth = d.borderWidth;
  b.borderColor = d.borderColor;
  b.lip = d.lip;
  b.lipColor = Darker(d.color, 0.22f);
  b.shadowBlur = d.shadow ? 48.0f : 0.0f;
  b.shadowOffset = {0.0f, -18.0f};
  b.raycastTarget = d.raycastTarget;
  o.GetComponent<RectTransform>()->mirror = d.mirror;
  o.SetActive(d.active);
  return b;
}

Button& MakeButton(Object& parent, const ButtonDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  const float h = d.at.size.y > 0.0f ? d.at.size.y : 120.0f;
  RoundedBox& face = o.AddComponent<RoundedBox>();
  face.color = d.color;
  face.radius = d.radius >= 0.0f ? d.radius : h * 0.34f;
  face.gradient = 0.22f;
  face.lip = h * 0.09f;
  face.shadowBlur = h * 0.2f;
  face.shadowOffset = {0.0f, -h * 0.06f};
  Button& b = o.AddComponent<Button>();
  b.targetGraphic = &face;
  b.colors.pressed = Vec4(0.86f, 0.86f, 0.86f, 1.0f);
  b.colors.disabled = Vec4(0.62f, 0.62f, 0.66f, 1.0f);
  b.interactable = d.interactable;
  if (d.onClick) b.onClick.AddListener(d.onClick);
  o.AddComponent<PressFeedback>();

  // Content sits on the face, above the lip.
  const float faceH = h - face.lip, pad = faceH * 0.16f;
  const bool hasIcon = d.icon != nullptr || d.useSymbol;
  const float iconSize = faceH * d.iconScale;
  if (!d.label.empty()) {
    const float left = hasIcon ? pad + iconSize + pad * 0.5f : pad;
    MakeText(o, {.name = "Label",
                 .at = Stretch(left, face.lip, pad + d.labelRoom, 0),
                 .text = d.label,
                 .size = d.labelSize > 0.0f ? d.labelSize : faceH * 0.46f,
                 .color = d.labelColor,
                 .effectColor = Vec4(Vec3(Darker(d.color, 0.55f)), 0.9f),
                 .effectWidth = std::max(2.0f, faceH * 0.035f),
                 .align = d.labelAlign});
  }
  if (hasIcon) {
    const Place at = d.label.empty() ? Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, face.lip * 0.5f}, {iconSize, iconSize}}
                                     : Place{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {pad, face.lip * 0.5f}, {iconSize, iconSize}};
    if (d.icon != nullptr) {
      MakeIcon(o, {.name = "Icon", .at = at, .sprite = d.icon});
    } else {
      VectorIcon& v = Node(o, "Icon", at).AddComponent<VectorIcon>();
      v.shape = d.symbol;
      v.color = d.labelColor;
    }
  }
  o.SetActive(d.active);
  return b;
}

Toggle& MakeToggle(Object& parent, const ToggleDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  RoundedBox& track = o.AddComponent<RoundedBox>();
  track.radius = d.at.size.y;  // clamped to a pill
  track.gradient = 0.0f;
  track.shadowBlur = 10.0f;
  track.shadowOffset = {0.0f, -4.0f};
  Toggle& t = o.AddComponent<Toggle>();
  t.targetGraphic = &track;
  // Set without notifying and before the listener is added, so building a toggle does not run
  // onChanged.
  t.SetIsOnWithoutNotify(d.isOn);
  if (d.onChanged) t.onValueChanged.AddListener(d.onChanged);
  // Leaves 8 units above and below the knob, the same gap SwitchLook keeps at the ends: a height
  // of 96 gives a knob of 80.
  const float k = d.at.size.y - 16.0f;
  Object& knobObject = Node(o, "Knob", Center(0, 0, k, k));
  RoundedBox& knob = knobObject.AddComponent<RoundedBox>();
  knob.radius = k;
  knob.color = palette::kWhite;
  knob.gradient = 0.0f;
  knob.shadowBlur = 8.0f;
  knob.shadowOffset = {0.0f, -3.0f};
  // Touches on the knob should reach the track, which belongs to the object carrying the Toggle.
  knob.raycastTarget = false;
  SwitchLook& look = o.AddComponent<SwitchLook>();
  look.knob = knobObject.GetComponent<RectTransform>();
  look.track = &track;
  look.onColor = d.onColor;
  o.AddComponent<PressFeedback>().pressedScale = 0.95f;
  return t;
}

ProgressBar& MakeProgressBar(Object& parent, const BarDesc& d) {
  ProgressBar& b = Node(parent, d.name, d.at).AddComponent<ProgressBar>();
  b.value = d.value;
  b.color = d.color;
  b.trackColor = d.trackColor;
  b.raycastTarget = false;
  return b;
}

ProgressRing& MakeProgressRing(Object& parent, const RingDesc& d) {
  ProgressRing& r = Node(parent, d.name, d.at).AddComponent<ProgressRing>();
  r.value = d.value;
  r.thickness = d.thickness;
  r.color = d.color;
  r.trackColor = d.trackColor;
  r.object().SetActive(d.active);
  return r;
}

ModalLayer& MakeModal(Object& parent, const ModalDesc& d) {
  Object& layer = Node(parent, d.name, Stretch());
  Image& dim = layer.AddComponent<Image>();
  dim.color = palette::kDim;  // takes every touch that misses the panel
  ModalLayer& m = layer.AddComponent<ModalLayer>();
  RoundedBox& panel = MakePanel(layer, {.name = d.name + "Panel", .at = d.panel, .color = d.panelColor});
  m.panelObject = &panel.object();
  if (!d.title.empty()) {
    const float w = std::max(d.panel.size.x * 0.78f, 200.0f);
    RoundedBox& ribbon = MakePanel(panel.object(), {.name = d.name + "Title",
                                                    .at = Top(0, 60, w, 150),
                                                    .color = d.accent,
                                                    .radius = 40,
                                                    .gradient = 0.2f,
                                                    .lip = 14,
                                                    .shadow = false,
                                                    .raycastTarget = false});
    MakeText(ribbon.object(), {.name = d.name + "TitleText",
                               .at = Stretch(30, 14, 30, 0),
                               .text = d.title,
                               .size = 80,
                               .effectColor = Vec4(Vec3(Darker(d.accent, 0.55f)), 0.9f),
                               .effectWidth = 5});
  }
  if (d.fitMargin.x >= 0.0f) {
    Object& fit = Node(d.frame ? Node(layer, d.name + "Frame", Stretch()) : layer, d.name + "Fit", Stretch());
    panel.transform().SetParent(&fit.transform(), false);
    auto& fitting = fit.AddComponent<FitToCanvas>();
    fitting.size = d.panel.size + 2.0f * d.fitMargin;
    fitting.margin = d.fitEdge;
  }
  m.closeOnBack = d.closeOnBack;
  if (d.onClose) m.onClose.AddListener(d.onClose);
  if (d.closeButton) {
    Ref<ModalLayer> ref = &m;
    MakeButton(panel.object(), {.name = d.name + "Close",
                                .at = TopRight(30, 30, 130, 130),
                                .symbol = VectorIcon::Shape::Cross,
                                .useSymbol = true,
                                .color = palette::kRed,
                                .radius = 65,
                                .iconScale = 0.5f,
                                .onClick = [ref] {
                                  if (ModalLayer* l = ref.get()) l->Close();
                                }});
  }
  layer.SetActive(d.active);
  return m;
}

CountUpText& MakeCounter(Text& text, int value, std::string prefix, std::string suffix) {
  CountUpText& c = text.object().AddComponent<CountUpText>();
  c.prefix = std::move(prefix);
  c.suffix = std::move(suffix);
  // Comes after the prefix and suffix are set, because it writes the text at once and would
  // otherwise leave them out.
  c.SetValueImmediate(value);
  return c;
}

}  // namespace platform::ui
