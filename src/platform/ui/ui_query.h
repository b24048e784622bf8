#pragma once
// What the interface shows right now, as a person sees it: every visible control and text with
// its rectangle in screen pixels, and which control a tap at its centre would reach. Tests check
// layouts with it, the autoplayer finds buttons to tap with it, `--dump-ui` writes it.
//
//   if (auto at = ui::TapPoint("NextLevelButton")) touches.Tap(*at);
//
// Visible means drawn this frame: active in the hierarchy, enabled, under an enabled canvas and
// not faded out. A control is visible when something it owns is drawn (its own image or a child's).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui_geometry.h"

namespace platform {
class Selectable;
}

namespace platform::ui {

struct UiElement {
  enum class Kind { Button, Toggle, Slider, InputField, Control, Text, Image };
  Kind kind = Kind::Image;
  std::string name;  // the object's name
  std::string path;  // names from the canvas down, joined by '/'
  Rect rect;         // screen pixels, bottom-left origin
  std::string text;  // a text's string; a control's label (its first drawn text)
  int textPixels = 0;  // a text's drawn size in pixels (after best fit): how tall it reads
  bool interactable = false;  // a control that reacts to a tap now
  bool raycastTarget = false;
  // The control (or, when none owns it, the blocking graphic's object) that a tap at the centre
  // reaches; empty when the tap falls through to the world.
  std::string topmost;
  bool reachable = false;  // a control whose centre tap reaches itself
  int canvasOrder = 0;
  // A text: whether it fits its box at the size it is drawn at (after any shrinking and wrapping).
  bool textFits = true;
  bool textSplitsWord = false;  // a line of it breaks inside a word
  Selectable* control = nullptr;  // the control itself; valid until the interface changes
  bool isControl() const { return kind != Kind::Text && kind != Kind::Image; }
};

struct UiSnapshot {
  Vec2 screen{0.0f};  // the window in pixels
  std::vector<UiElement> elements;  // draw order, bottom to top; a control before what it owns
};

UiSnapshot QueryUi();
// The same without the hit tests: what is drawn, for looking up several names in one frame.
UiSnapshot CollectUi();
const char* KindName(UiElement::Kind kind);
nlohmann::json ToJson(const UiSnapshot& snapshot);

// The visible control with this object name (or path suffix, "Settings/Close"), topmost first;
// nullptr when none is visible.
Selectable* FindVisibleControl(std::string_view name);
// Where a person would tap that control: its centre, when the tap reaches it and it is
// interactable; nothing otherwise (hidden, covered, disabled).
std::optional<Vec2> TapPoint(std::string_view name);
// The same, looked up in a snapshot taken this frame (CollectUi), so one walk serves many names.
std::optional<Vec2> TapPoint(const UiSnapshot& ui, std::string_view name);

// Writes the interface as ToJson describes it to a file when the engine goes (--dump-ui), so
// the file shows the last frame however the run ended.
class UiDumpModule : public EngineModule {
 public:
  explicit UiDumpModule(std::string path);
  ~UiDumpModule() override;
  void LateFrame() override;

 private:
  std::string path_;
  std::string last_;
};

}  // namespace platform::ui
