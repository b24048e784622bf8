/*
 * Scales the reference resolution to the window, whose size is read afresh on each call, and keeps
 * the canvas listed for the graphics walk while it is enabled.
 */
#include "platform/ui/canvas.h"

#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

float Canvas::scaleFactor() const {
  const Vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  return ui::CanvasScale(screen, referenceResolution, scaleMode == ScaleMode::Fit ? ui::FitMatch(screen, referenceResolution) : matchWidthOrHeight);
}

Vec2 Canvas::size() const {
  return Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

void Canvas::OnEnable() { ui::RegisterCanvas(*this); }
void Canvas::OnDisable() { ui::UnregisterCanvas(*this); }
// A canvas that OnDisable has already taken out is simply not found.
void Canvas::OnDestroy() { ui::UnregisterCanvas(*this); }

}  // namespace platform
