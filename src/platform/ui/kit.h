#pragma once
// The interface kit: the parts every screen is made of, and small builders that make a screen
// read as a short layout. Sizes are canvas units (the 1080 x 1920 reference); animations run
// on real time, so they play on while the game is paused.
//
// Parts
//   RoundedBox     rounded panel or button face: gradient, border, a darker lip under the face
//                  (a raised button), soft drop shadow
//   ProgressBar    rounded track and fill, value 0..1
//   ProgressRing   ring track and radial fill with round caps, value 0..1
//   VectorIcon     drawn symbols: cross, check, play, pause, plus, back
//   PressFeedback  on any control: it squashes while pressed and springs back with a punch on
//                  release (the Selectable tints it too)
//   SwitchLook     on a Toggle: a sliding knob and a track coloured by the state
//   IconSwitchLook on a button whose icon shows on or off: face colour and ON/OFF text follow
//   CountUpText    a Text whose number climbs to its target, then punches
//   ModalLayer     dims what is behind it, takes every touch, pops its panel in; a stack, so
//                  Back/Escape closes the topmost one
//   SafeArea       a group kept inside the window's safe area, with a margin
//   WorldAnchor    keeps a widget over a point of the 3D world
//   ConfettiBurst  pieces that fly out, tumble and fade (platform/ui/confetti.h)
//   Icon()         an emoji picture from the build's icon atlas; IconFromTexture() wraps any texture
//                  (a model rendered to a texture, say)
//
// Builders (designated initialisers, everything optional but the parent):
//   Object& bar = ui::MakeGroup(canvas, {.name = "TopBar", .at = ui::Top(0, -60, 1000, 120)});
//   ui::MakeButton(bar, {.name = "Retry", .at = ui::Right(-70, 0, 120, 120), .icon = ui::Icon("🔄"),
//                        .color = ui::palette::kOrange, .onClick = [] { ... }});
//   ui::MakeText(bar, {.name = "Score", .at = ui::Center(0, 0, 400, 100), .text = "0", .size = 80});
//   ModalLayer& m = ui::MakeModal(canvas, {.name = "Settings", .title = "Settings"});
//   ui::MakeToggleButton(m.panel(), {...});
// `at` places a rect by an anchor point of the parent (Center, Top, TopLeft, ... or Stretch):
// position is the offset of the rect's matching point from that anchor, so Top(0, -40, w, h)
// hangs a rect 40 units below the parent's top edge.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/kit_observed.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"

namespace platform::ui {

// ---------------------------------------------------------------------------------------------
// Colours: bright, saturated, one accent per screen.
// ---------------------------------------------------------------------------------------------
namespace palette {
inline const Vec4 kGreen{0.30f, 0.82f, 0.36f, 1.0f};
inline const Vec4 kBlue{0.20f, 0.60f, 1.00f, 1.0f};
inline const Vec4 kOrange{1.00f, 0.60f, 0.14f, 1.0f};
inline const Vec4 kRed{0.96f, 0.32f, 0.32f, 1.0f};
inline const Vec4 kYellow{1.00f, 0.82f, 0.20f, 1.0f};
inline const Vec4 kPurple{0.62f, 0.40f, 0.96f, 1.0f};
inline const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Vec4 kCream{1.0f, 0.97f, 0.90f, 1.0f};
inline const Vec4 kInk{0.16f, 0.18f, 0.28f, 1.0f};  // dark text on light panels
inline const Vec4 kGrey{0.62f, 0.65f, 0.72f, 1.0f};
inline const Vec4 kShadow{0.0f, 0.0f, 0.08f, 0.28f};
inline const Vec4 kDim{0.02f, 0.03f, 0.10f, 0.62f};
}  // namespace palette

// ---------------------------------------------------------------------------------------------
// Words: the kit's own words are keys; the application says how a key reads in its language.
// ---------------------------------------------------------------------------------------------
void SetTextLookup(std::function<std::string(std::string_view key)> lookup);
// The application's text for `key`; the key itself while no lookup is set.
std::string LookupText(std::string_view key);

Vec4 Lighter(Vec4 c, float amount);  // towards white, alpha kept
Vec4 Darker(Vec4 c, float amount);   // towards black, alpha kept

// ---------------------------------------------------------------------------------------------
// Graphics
// ---------------------------------------------------------------------------------------------
class RoundedBox : public Graphic {
 public:
  float radius = 32;          // clamped to half the shorter side
  float gradient = 0.18f;     // the top is this much lighter than `color`
  float borderWidth = 0;
  Vec4 borderColor{1.0f};
  float lip = 0;              // height of the darker band under the face
  Vec4 lipColor{-1.0f};       // negative: `color` darkened
  float shadowBlur = 0;       // 0 = no shadow
  Vec2 shadowOffset{0.0f, -10.0f};
  Vec4 shadowColor = palette::kShadow;

  void Build(render::RenderList& list, const Rect& screenRect, float canvasScale) override;
};

class ProgressBar : public Graphic {
 public:
  float value = 0;  // 0..1
  Vec4 trackColor{0.0f, 0.0f, 0.1f, 0.25f};
  float padding = 6;  // between the track's edge and the fill
  void Build(render::RenderList& list, const Rect& screenRect, float canvasScale) override;
};

class ProgressRing : public Graphic {
 public:
  float value = 0;       // 0..1, clockwise from the top
  float thickness = 18;  // of the ring
  Vec4 trackColor{0.0f, 0.0f, 0.1f, 0.25f};
  ProgressRing() { raycastTarget = false; }
  void Build(render::RenderList& list, const Rect& screenRect, float canvasScale) override;
};

// Crisp drawn symbols for the controls every screen has (close, confirm, play, pause, ...),
// in the graphic's colour, fitted to the square in the middle of its rect.
class VectorIcon : public Graphic {
 public:
  enum class Shape { Cross, Check, Play, Pause, Plus, Back };
  Shape shape = Shape::Cross;
  float stroke = 0.2f;  // line width, as a fraction of the icon's size
  VectorIcon() { raycastTarget = false; }
  void Build(render::RenderList& list, const Rect& screenRect, float canvasScale) override;
};

// ---------------------------------------------------------------------------------------------
// Behaviours
// ---------------------------------------------------------------------------------------------
class PressFeedback : public Component {
 public:
  float pressedScale = 0.93f;
  void OnFrame() override;
  void OnDisable() override;  // a control hidden mid-press comes back at rest

 private:
  float scale_ = 1, velocity_ = 0;
  bool wasPressed_ = false;
};

class SwitchLook : public Component {
 public:
  Ref<RectTransform> knob;
  Ref<Graphic> track;
  Vec4 onColor = palette::kGreen, offColor = palette::kGrey;
  void OnFrame() override;

 private:
  float t_ = -1;  // 0 off .. 1 on; negative until the first frame snaps it
};

// For a button whose icon shows a switch: the icon takes the on or off picture, the face the
// on or off colour and a text says which, so the state reads at a glance. It follows the
// switch's observed state (Follow); `words` puts a text key's words into the text (none: the
// kit's LookupText, once per change).
class IconSwitchLook : public Component {
 public:
  Ref<Image> icon;
  SpritePtr onSprite, offSprite;
  Ref<Graphic> face;
  Vec4 onColor = palette::kGreen, offColor = palette::kGrey;
  Ref<Text> state;
  std::string onKey = "kit_on", offKey = "kit_off";
  std::function<void(Text& text, const std::string& key)> words;
  void Follow(const Observed<bool>& on);
  bool isOn() const { return on_; }

 private:
  void Show(bool on);
  bool on_ = false;
  Subscription following_;
};

class CountUpText : public Component {
 public:
  std::string prefix, suffix;
  float duration = 0.8f;  // seconds for a climb
  float punch = 0.18f;    // scale punch when it arrives; 0 for none

  int value() const { return target_; }
  int shown() const { return shown_; }
  void SetValue(int target);            // climbs from what is shown now
  void SetValueImmediate(int target);   // jumps, no punch
  bool climbing() const { return from_ != target_ && t_ < 1.0f; }
  void OnFrame() override;

 private:
  void Show(int v);
  int from_ = 0, target_ = 0, shown_ = 0;
  float t_ = 1;
  float punchT_ = 1;
};

class ModalLayer : public Component {
 public:
  Ref<Object> panelObject;  // popped in when the layer opens
  Vec4 dimColor = palette::kDim;
  bool closeOnBack = true;  // Back/Escape closes it
  // Runs on Close(); with no listener, Close() deactivates the layer's object.
  UiEvent<> onClose;

  Object& panel() const { return *panelObject; }
  void Close();
  bool isOpen() const { return isActiveAndEnabled(); }

  // The open layer drawn on top (the one that takes touches), or nullptr.
  static ModalLayer* Topmost();
  // Closes the topmost layer that allows it; false when there was none.
  static bool CloseTopmost();

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  float appear_ = 0;
};

class SafeArea : public Component {
 public:
  float margin = 24;  // canvas units kept clear inside the safe area
  // The window's unsafe edges in pixels (left, bottom, right, top): notches, rounded corners.
  static inline Vec4 insets{0.0f};
  // Edges other overlays hold for themselves, in pixels (an ad banner), kept clear the same way.
  static inline Vec4 reserved{0.0f};
  // The edges kept clear on a window of `pixels`: the window's insets where it gives them; a
  // window taller than 9:16 that gives none is taken for a phone whose status bar, camera
  // cut-out and gesture bar we cannot ask about, and keeps a share of the height beyond 9:16
  // clear, a quarter at the top and a tenth at the bottom. Then the reserved strips.
  static Vec4 Edges(Vec2 pixels);
  void OnFirstActive() override { Apply(); }
  void OnFrame() override { Apply(); }
  void Apply();
};

// Shrinks its object, never growing it, so a design of `size` canvas units with `margin` kept
// clear on each side fits the canvas: one layout holds from a tall phone to a wide window.
// The safe area's insets and reserved strips (an ad banner) are kept clear as well, and the
// object is moved to sit centred in the room between them. `bottomPixels` more are kept clear
// along the bottom edge; with `liftOverBottom` the object is raised by half of them.
class FitToCanvas : public Component {
 public:
  Vec2 size{0.0f};
  Vec2 margin{0.0f};  // canvas units, on the left and right, and on the bottom and top
  float bottomPixels = 0;
  bool liftOverBottom = false;
  void OnFrame() override;
};

// Keeps a widget over a point of the 3D world as the main camera sees it (a compliment above
// a catcher). The widget's rect is centred on the point; it is not drawn while the point is
// behind the camera.
class WorldAnchor : public Component {
 public:
  Vec3 worldPosition{0.0f};
  void OnFrame() override { Apply(); }
  void Apply();
  bool inView() const { return inView_; }

 private:
  bool inView_ = false;
};

// ---------------------------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------------------------
// A picture of one emoji (or any short text), from the build's icon atlas; cached per launch.
SpritePtr Icon(std::string_view emoji);
SpritePtr IconFromTexture(render::TexturePtr texture, std::string name);

// ---------------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------------
struct Place {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 position{0.0f};
  Vec2 size{200.0f, 100.0f};
  void ApplyTo(RectTransform& rt) const;
};

Place Center(float x = 0, float y = 0, float w = 200, float h = 100);
Place Top(float x, float y, float w, float h);
Place Bottom(float x, float y, float w, float h);
Place Left(float x, float y, float w, float h);
Place Right(float x, float y, float w, float h);
Place TopLeft(float x, float y, float w, float h);
Place TopRight(float x, float y, float w, float h);
Place BottomLeft(float x, float y, float w, float h);
Place BottomRight(float x, float y, float w, float h);
// Fills the parent less the insets (left, bottom, right, top).
Place Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
// The place a rect holds now.
Place PlaceOf(const RectTransform& rt);
// A band across the parent's full width at its top or bottom, `height` tall.
Place TopBand(float height, float y = 0);
Place BottomBand(float height, float y = 0);

// Windows at least this much wider than tall count as wide: a layout made for a phone may put
// some of its parts elsewhere there.
inline constexpr float kWideAspect = 1.5f;
// Any window wider than tall (a hair over square, so a square window is not one).
inline constexpr float kLandscapeAspect = 1.001f;
// The window is at least `aspect` times as wide as it is tall.
bool WideWindow(float aspect = kWideAspect);

// Holds its rect at `narrow`, or at `wide` on a window at least `aspect` times as wide as tall,
// following the window as it changes.
class WideWindowPlace : public Component {
 public:
  Place narrow, wide;
  float aspect = kWideAspect;
  void OnFrame() override;

 private:
  int applied_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Builders
// ---------------------------------------------------------------------------------------------
enum class TextLook { Plain, Outline, Shadow };

struct TextDesc {
  std::string name = "Text";
  Place at = Center(0, 0, 600, 100);
  std::string text;
  float size = 56;
  Vec4 color = palette::kWhite;
  TextLook look = TextLook::Outline;
  Vec4 effectColor{0.05f, 0.07f, 0.18f, 0.85f};
  float effectWidth = 4;
  HAlign align = HAlign::Center;
  bool bestFit = true;  // shrinks to fit its box rather than spill
  bool wrap = false;
  bool enabled = true;
  bool active = true;
};

struct IconDesc {
  std::string name = "Icon";
  Place at = Center(0, 0, 100, 100);
  SpritePtr sprite;
  Vec4 color = palette::kWhite;
  bool raycastTarget = false;
  bool active = true;
};

struct PanelDesc {
  std::string name = "Panel";
  Place at = Center(0, 0, 900, 1000);
  Vec4 color = palette::kCream;
  float radius = 56;
  float gradient = 0.0f;
  float borderWidth = 0;
  Vec4 borderColor = palette::kWhite;
  float lip = 14;
  bool shadow = true;
  bool raycastTarget = true;  // a panel swallows touches that miss its buttons
  bool active = true;
  RectTransform::Mirror mirror = RectTransform::Mirror::Inherit;  // as a group's
};

struct ButtonDesc {
  std::string name = "Button";
  Place at = Center(0, 0, 420, 150);
  std::string label;
  SpritePtr icon;
  // Used when there is no picture: a drawn symbol in the label colour.
  VectorIcon::Shape symbol = VectorIcon::Shape::Cross;
  bool useSymbol = false;
  Vec4 color = palette::kGreen;
  Vec4 labelColor = palette::kWhite;
  float labelSize = 0;   // 0: from the button's height
  float radius = -1;     // negative: from the height
  float iconScale = 0.7f;  // of the face's height
  HAlign labelAlign = HAlign::Center;
  float labelRoom = 0;  // kept clear right of the label (a state word shown there)
  std::function<void()> onClick;
  bool interactable = true;
  bool active = true;
};

struct ToggleDesc {
  std::string name = "Toggle";
  Place at = Center(0, 0, 180, 96);
  bool isOn = true;
  Vec4 onColor = palette::kGreen;
  std::function<void(bool)> onChanged;
};

struct BarDesc {
  std::string name = "ProgressBar";
  Place at = Center(0, 0, 600, 56);
  float value = 0;
  Vec4 color = palette::kYellow;
  Vec4 trackColor{0.0f, 0.0f, 0.1f, 0.25f};
};

struct RingDesc {
  std::string name = "ProgressRing";
  Place at = Center(0, 0, 200, 200);
  float value = 0;
  float thickness = 18;
  Vec4 color = palette::kYellow;
  Vec4 trackColor{0.0f, 0.0f, 0.1f, 0.25f};
  bool active = true;
};

struct ModalDesc {
  std::string name = "Modal";
  Place panel = Center(0, 0, 900, 1000);
  Vec4 panelColor = palette::kCream;
  std::string title;  // a heading band across the panel's top, in the accent colour
  Vec4 accent = palette::kBlue;
  bool closeButton = true;  // a round close button on the panel's top-right corner
  std::function<void()> onClose;
  bool active = false;
  // Non-negative: whole on a wide window too. The pop-in scales the panel, so a group around
  // it ("<name>Fit") shrinks the panel and this margin on each side to fit the canvas.
  Vec2 fitMargin{-1.0f};
  Vec2 fitEdge{0.0f};  // canvas units kept clear of the canvas's edges as well (FitToCanvas::margin)
  // With a fit: a group between the layer and the fit ("<name>Frame") whose scale is the
  // application's own (a smaller look on some devices), so it and the fit never fight over one.
  bool frame = false;
  bool closeOnBack = true;  // ModalLayer::closeOnBack
};

struct GroupDesc {
  std::string name = "Group";
  Place at = Stretch();
  bool active = true;
  bool safeArea = false;  // keep it inside the window's safe area
  // Flip: with the left-handed layout on, the group and all in it are placed mirrored left to
  // right (a HUD's thumb zone); Hold: what is in it keeps its order (see RectTransform).
  RectTransform::Mirror mirror = RectTransform::Mirror::Inherit;
};

// A rect with nothing drawn: a node of the layout.
Object& MakeGroup(Object& parent, const GroupDesc& d);
Text& MakeText(Object& parent, const TextDesc& d);
Image& MakeIcon(Object& parent, const IconDesc& d);
RoundedBox& MakePanel(Object& parent, const PanelDesc& d);
// A raised rounded button with an icon, a label, or an icon left of a label. Children: the
// label is the first child (Button::label()), the icon follows.
Button& MakeButton(Object& parent, const ButtonDesc& d);
Toggle& MakeToggle(Object& parent, const ToggleDesc& d);
ProgressBar& MakeProgressBar(Object& parent, const BarDesc& d);
ProgressRing& MakeProgressRing(Object& parent, const RingDesc& d);
// A whole-screen layer under `parent` (a canvas or a full-screen group) with a panel; put the
// screen's content into `panel()`. The close button is named "<name>Close".
ModalLayer& MakeModal(Object& parent, const ModalDesc& d);
// Adds the climbing counter to a text.
CountUpText& MakeCounter(Text& text, int value, std::string prefix = "", std::string suffix = "");

}  // namespace platform::ui
