#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {
EventSystem* g_current = nullptr;
std::vector<Canvas*> g_canvases;  // enabled canvases in the order they were enabled
}  // namespace

// ---------------------------------------------------------------------------------------------
// Canvas walk
// ---------------------------------------------------------------------------------------------
namespace ui {

void RegisterCanvas(Canvas& c) {
  // A canvas listed twice would be drawn and hit-tested twice.
  if (std::find(g_canvases.begin(), g_canvases.end(), &c) == g_canvases.end()) g_canvases.push_back(&c);
}

void UnregisterCanvas(Canvas& c) { g_canvases.erase(std::remove(g_canvases.begin(), g_canvases.end(), &c), g_canvases.end()); }

void ForEachGraphic(const std::function<void(Graphic&, const Rect&, float)>& visit) {
  // Reused between calls: hit tests and draws run every frame and should not allocate.
  static std::vector<Canvas*> order;
  // The walk runs over a copy, so enabling or disabling a canvas meanwhile does not disturb the
  // loop. The copy is shared between calls, so a visitor must not start another walk.
  order = g_canvases;
  // A stable sort keeps canvases of equal sorting order in the order they were enabled.
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : order) {
    if (!canvas->isActiveAndEnabled()) continue;
    const float scale = canvas->scaleFactor();
    // A lambda has no name to call itself by, so it receives itself as `self`.
    auto walk = [&](auto& self, Object& o) -> void {
      // Returning here leaves out the children as well.
      if (!o.activeInHierarchy()) return;
      // A nested canvas is drawn on its own turn, by its own sorting order.
      if (&o != &canvas->object() && o.GetComponent<Canvas>() != nullptr) return;
      const RectTransform* rt = o.GetComponent<RectTransform>();
      if (rt != nullptr) {
        for (const auto& c : o.components()) {
          auto* g = dynamic_cast<Graphic*>(c.get());
          if (g != nullptr && g->isActiveAndEnabled()) visit(*g, rt->ScreenRect(), scale);
        }
      }
      // Children come after their parent's graphics, and later siblings after earlier ones, which
      // puts them on top.
      for (int i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    walk(walk, canvas->object());
  }
}

}  // namespace ui

// ---------------------------------------------------------------------------------------------
// EventSystem
// ---------------------------------------------------------------------------------------------
EventSystem* EventSystem::current() { return g_current; }

void EventSystem::OnEnable() { g_current = this; }

void EventSystem::OnDisable() {
  // If another event system has been enabled since, it stays current.
  if (g_current == this) g_current = nullptr;
}

Graphic* EventSystem::Raycast(Vec2 screen) {
  Graphic* top = nullptr;
  ui::ForEachGraphic([&](Graphic& g, const ui::Rect& r, float) {
    // Later visits lie higher, so the last hit overwrites the earlier ones and is the topmost.
    if (g.raycastTarget && r.Contains(screen)) top = &g;
  });
  return top;
}

bool EventSystem::IsPointerOverControl(int fingerId) {
  for (const Touch& t : Input::touches()) {
    if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
  }
  return false;
}

void EventSystem::FeedText(const std::string& utf8) {
  EventSystem* es = current();
  if (es == nullptr) return;
  if (InputField* f = es->focused.get()) f->Type(utf8);
}

void EventSystem::FeedKey(Key key) {
  EventSystem* es = current();
  if (es == nullptr) return;
  InputField* f = es->focused.get();
  if (f == nullptr) return;
  if (key == Key::Backspace) f->Backspace();
  if (key == Key::Enter) f->EndEdit();
}

namespace {
Selectable* ControlAt(Vec2 screen) {
  Graphic* g = EventSystem::Raycast(screen);
  // A hit graphic with no control above it gives nullptr, and so blocks the controls behind it.
  return g != nullptr ? g->object().GetComponentInParent<Selectable>() : nullptr;
}
}  // namespace

void EventSystem::Release(Selectable& s, Vec2 at, bool lifted) {
  s.OnPointerUp(at);
  if (lifted && ControlAt(at) == &s && s.IsInteractable()) s.OnPointerClick(at);
}

void EventSystem::Process() {
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: {
        // The topmost target decides: a disabled control still blocks what lies beneath it.
        Selectable* control = ControlAt(t.position);
        if (InputField* f = focused.get(); f != nullptr && f != control) f->EndEdit();
        if (control != nullptr && control->IsInteractable()) {
          control->OnPointerDown(t.position);
          // A tap whose press and release both came before this frame is answered in it, not
          // when its release shows next frame.
          if (t.released) {
            Release(*control, t.releasePosition, true);
          } else {
            pressed_[t.fingerId] = control;
          }
        }
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (auto it = pressed_.find(t.fingerId); it != pressed_.end()) {
          if (Selectable* s = it->second.get()) s->OnPointerDrag(t.position);
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = pressed_.find(t.fingerId);
        if (it == pressed_.end()) break;
        Selectable* s = it->second.get();
        pressed_.erase(it);
        if (s != nullptr) Release(*s, t.position, t.phase == TouchPhase::Ended);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// UiModule
// ---------------------------------------------------------------------------------------------
void UiModule::PollInput() {
  if (EventSystem* es = EventSystem::current(); es != nullptr && es->isActiveAndEnabled()) es->Process();
}

void UiModule::OnSceneUnload() {}

void UiModule::BuildOverlay(render::RenderList& list, glm::ivec2) {
  ui::ForEachGraphic([&](Graphic& g, const ui::Rect& r, float scale) { g.Build(list, r, scale); });
}

}  // namespace platform
