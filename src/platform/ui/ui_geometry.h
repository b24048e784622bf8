#pragma once
// Pure geometry of the interface: rectangles, canvas scaling and image fills, kept apart from
// the components so their maths can be checked directly.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_list.h"

namespace platform::ui {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// Scale from the reference resolution to the screen: a log blend between fitting the width
// (match 0) and the height (match 1), so layouts keep their shape on other aspect ratios.
float CanvasScale(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);
// The match that keeps the whole reference area on screen: 0 (width) on a narrower window, 1
// (height) on a wider one.
float FitMatch(glm::vec2 screen, glm::vec2 reference);

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct FillSpec {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  // 0..1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int origin = 0;
  bool clockwise = true;  // radial only
};

// Emits the visible part of `rect` (screen space) with its uv rect (u0 v0 u1 v1) as triangles
// into an open effect range of `list`.
void AddFilledRect(render::RenderList& list, Rect rect, glm::vec4 uv, glm::vec4 color, const FillSpec& fill);

// The quad of a whole rect, the common case.
void AddRect(render::RenderList& list, Rect rect, glm::vec4 uv, glm::vec4 color);

}  // namespace platform::ui
