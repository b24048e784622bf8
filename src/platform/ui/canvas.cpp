#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

float Canvas::scaleFactor() const {
  const Vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (scaleMode != ScaleMode::Fit) return ui::CanvasScale(screen, referenceResolution, matchWidthOrHeight);
  Vec2 reference = referenceResolution;
  if (landscapeHeight > 0 && screen.y > 0 && screen.x > screen.y) {
    // From the plain reference at a square window to `landscapeHeight` at 16:9 and wider.
    const float t = std::clamp((screen.x / screen.y - 1.0f) / (16.0f / 9.0f - 1.0f), 0.0f, 1.0f);
    reference.y += (std::min(landscapeHeight, reference.y) - reference.y) * t;
  }
  return ui::CanvasScale(screen, reference, ui::FitMatch(screen, reference));
}

Vec2 Canvas::size() const {
  return Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor();
}

void Canvas::OnEnable() { ui::RegisterCanvas(*this); }
void Canvas::OnDisable() { ui::UnregisterCanvas(*this); }
// A canvas that OnDisable has already taken out is simply not found.
void Canvas::OnDestroy() { ui::UnregisterCanvas(*this); }

}  // namespace platform
