#pragma once
// Smooth interface shapes as triangles: rounded rectangles, discs and ring arcs. Each edge gets
// a fringe that fades to transparent over `feather` pixels, which antialiases a crisp edge at
// one pixel and draws a soft shadow when wide. All sizes are screen pixels; every call emits
// into an open effect range of the list (untextured: begin it with a null texture).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_list.h"
#include "platform/ui/ui_geometry.h"

namespace platform::ui {

// A rounded rectangle filled with a vertical gradient from `bottom` to `top`. The radius is
// clamped to half the shorter side; the fringe straddles the edge.
void AddRoundedRect(render::RenderList& list, Rect rect, float radius, glm::vec4 bottom, glm::vec4 top,
                    float feather = 1.0f);
inline void AddRoundedRect(render::RenderList& list, Rect rect, float radius, glm::vec4 color, float feather = 1.0f) {
  AddRoundedRect(list, rect, radius, color, color, feather);
}

// The same in one colour, with a rounded hole left out: for the part an opaque shape drawn over
// it hides anyway, which then costs no fill. The hole must lie inside the rectangle's fringe.
void AddRoundedRectAround(render::RenderList& list, Rect rect, float radius, glm::vec4 color, Rect hole,
                          float holeRadius, float feather = 1.0f);

// The band between a rounded rectangle's edge and `width` pixels inside it.
void AddRoundedBorder(render::RenderList& list, Rect rect, float radius, float width, glm::vec4 color,
                      float feather = 1.0f);

void AddDisc(render::RenderList& list, glm::vec2 centre, float radius, glm::vec4 color, float feather = 1.0f);

// A straight stroke from `a` to `b`, `width` thick, with round ends.
void AddSegment(render::RenderList& list, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color, float feather = 1.0f);

// Part of a ring between two radii: from `startAngle` (radians, 0 = right, anticlockwise
// positive) sweeping `sweep` radians (negative = clockwise). Round caps close the ends.
void AddRingArc(render::RenderList& list, glm::vec2 centre, float innerRadius, float outerRadius, float startAngle,
                float sweep, glm::vec4 color, bool roundCaps = false, float feather = 1.0f);

}  // namespace platform::ui
