#include "platform/ui/canvas.h"

#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

float Canvas::scaleFactor() const {
  return ui::CanvasScale({static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, referenceResolution,
                         matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  return Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

void Canvas::OnEnable() { ui::RegisterCanvas(*this); }
void Canvas::OnDisable() { ui::UnregisterCanvas(*this); }
void Canvas::OnDestroy() { ui::UnregisterCanvas(*this); }

}  // namespace platform
