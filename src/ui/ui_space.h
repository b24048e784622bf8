#pragma once
// Where interface things are, for effects that fly between them. Flying coins and bursts hang
// under the interface manager's object, whose rectangle sits on the canvas origin, so their
// local position is a point of the canvas in its own units.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

// The layout's distances were set in world units of a camera canvas; one of them is this many
// canvas units.
inline constexpr float kCanvasUnitsPerWorldUnit = 500.0f;

// The centre of an interface object on the canvas, in canvas units from its bottom-left corner.
inline platform::Vec3 UiPoint(const platform::Object& o) {
  const auto* rect = o.GetComponent<platform::RectTransform>();
  const auto* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas || canvas->scaleFactor() <= 0) return o.transform().position();
  const platform::Vec2 c = rect->ScreenRect().center() / canvas->scaleFactor();
  return {c.x, c.y, 0.0f};
}

}  // namespace game
