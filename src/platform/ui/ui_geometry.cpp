#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

float CanvasScale(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float w = std::log2(screen.x / reference.x), h = std::log2(screen.y / reference.y);
  return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

float FitMatch(glm::vec2 screen, glm::vec2 reference) {
  if (screen.y <= 0 || reference.y <= 0) return 0.0f;
  return screen.x / screen.y > reference.x / reference.y ? 1.0f : 0.0f;
}

void AddRect(render::RenderList& list, Rect r, glm::vec4 uv, glm::vec4 c) {
  const glm::vec2 a = r.min, b = r.max();
  list.AddQuad({{a.x, a.y, 0}, {uv.x, uv.y}, c}, {{b.x, a.y, 0}, {uv.z, uv.y}, c}, {{b.x, b.y, 0}, {uv.z, uv.w}, c},
               {{a.x, b.y, 0}, {uv.x, uv.w}, c});
}

namespace {

// Maps a point in the unit square of the rect to screen and uv space.
struct UnitMap {
  Rect r;
  glm::vec4 uv;
  glm::vec4 color;
  render::ColorVertex At(glm::vec2 t) const {
    const glm::vec2 p = r.min + r.size * t;
    return {{p.x, p.y, 0}, {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}, color};
  }
};

}  // namespace

void AddFilledRect(render::RenderList& list, Rect rect, glm::vec4 uv, glm::vec4 color, const FillSpec& fill) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const UnitMap m{rect, uv, color};
  if (fill.method != FillMethod::Radial360) {
    glm::vec2 lo(0.0f), hi(1.0f);
    const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
    if (fill.origin == 0) {
      hi[axis] = amount;
    } else {
      lo[axis] = 1.0f - amount;
    }
    list.AddQuad(m.At(lo), m.At({hi.x, lo.y}), m.At(hi), m.At({lo.x, hi.y}));
    return;
  }
  // Radial: a fan from the centre sweeping `amount` of a turn from the origin side. The sweep
  // is cut into steps at the square's corners so every triangle's far edge lies on the border.
  constexpr float kTau = 6.2831853f;
  static constexpr float kStartAngle[] = {-kTau / 4, 0.0f, kTau / 4, kTau / 2};  // bottom, right, top, left
  const float start = kStartAngle[std::clamp(fill.origin, 0, 3)];
  const float dir = fill.clockwise ? -1.0f : 1.0f;
  auto border = [](float angle) {
    // The point where a ray from the centre at `angle` leaves the unit square.
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float s = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * s;
  };
  std::vector<float> angles{0.0f};
  const float sweep = amount * kTau;
  // Corners sit at 45° + k·90° in absolute angle; add every corner passed by the sweep.
  for (int k = 0; k < 8; ++k) {
    const float corner = kTau / 8 + static_cast<float>(k) * kTau / 4;
    float rel = (corner - start) * dir;
    rel = std::fmod(std::fmod(rel, kTau) + kTau, kTau);
    if (rel > 1e-5f && rel < sweep - 1e-5f) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  const uint32_t centre = list.AddVertex(m.At({0.5f, 0.5f}));
  uint32_t previous = list.AddVertex(m.At(border(start)));
  for (size_t i = 1; i < angles.size(); ++i) {
    const uint32_t next = list.AddVertex(m.At(border(start + dir * angles[i])));
    if (fill.clockwise) {
      list.AddTriangle(centre, next, previous);
    } else {
      list.AddTriangle(centre, previous, next);
    }
    previous = next;
  }
}

}  // namespace platform::ui
