#pragma once
// Routes touches to interface controls and answers whether a finger is over one. One per scene;
// UiModule (added to the engine) runs it right after input is polled, before any OnFrame, and
// draws every canvas after the 3D frame.

#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/overlay.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"

namespace platform {

class Canvas;

class EventSystem : public Component {
 public:
  static EventSystem* current();

  // True when the finger (the mouse is finger 0) is over a raycast target of any canvas.
  static bool IsPointerOverControl(int fingerId = 0);
  // The topmost raycast-target graphic at a screen point, or nullptr.
  static Graphic* Raycast(Vec2 screen);

  // Keyboard input for the focused input field (the window forwards SDL text events here).
  static void FeedText(const std::string& utf8);
  enum class Key { Backspace, Enter };
  static void FeedKey(Key key);

  void OnEnable() override;
  void OnDisable() override;

  // One pass over this frame's touches (UiModule calls it).
  void Process();
  Ref<InputField> focused;

 private:
  // Up on `s`; a finger lifted (not cancelled) over it clicks it.
  void Release(Selectable& s, Vec2 at, bool lifted);
  std::map<int, Ref<Selectable>> pressed_;
};

// Draws every canvas in order; walks graphics in hierarchy order for draws and hit tests.
namespace ui {
// Calls `visit(graphic, screenRect, canvasScale)` for every drawn graphic, bottom to top.
void ForEachGraphic(const std::function<void(Graphic&, const Rect&, float)>& visit);
void RegisterCanvas(Canvas& c);
void UnregisterCanvas(Canvas& c);
}  // namespace ui

class UiModule : public EngineModule, public render::OverlayProvider {
 public:
  void PollInput() override;
  void OnSceneUnload() override;
  void BuildOverlay(render::RenderList& list, glm::ivec2 screen) override;
};

}  // namespace platform
