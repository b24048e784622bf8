#include "platform/ui/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform::ui {

namespace {

constexpr float kPi = 3.14159265f;

// Grows with the square root of the radius: 16 pixels give 8 segments per corner, and from 64
// pixels on the cap of 16 holds.
int CornerSegments(float radius) { return std::clamp(static_cast<int>(std::sqrt(std::max(radius, 0.0f)) * 2.0f), 2, 16); }

// A 100 by 40 rectangle allows at most 20. Callers reject empty rectangles first, since std::clamp
// needs an upper bound that is not below zero.
float ClampRadius(const Rect& r, float radius) { return std::clamp(radius, 0.0f, 0.5f * std::min(r.size.x, r.size.y)); }

// Points around a rounded rectangle, anticlockwise from the bottom of the right edge, pushed
// out by `offset` from the edge (negative: inwards, never past a corner's centre). Every call
// with the same `segments` gives the same count, so two contours pair up point by point.
void Contour(const Rect& r, float radius, float offset, int segments, std::vector<glm::vec2>& out) {
  out.clear();
  // The corner centres depend on the radius alone, so contours with different offsets stay
  // concentric.
  const glm::vec2 lo = r.min + radius, hi = r.max() - radius;
  const glm::vec2 centres[4] = {{hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}};
  const float reach = std::max(radius + offset, 0.0f);
  // Each corner adds both ends of its quarter turn, segments + 1 points, so 2 segments give 12
  // points in all. The straight sides are the gaps between one corner's last point and the next
  // corner's first.
  for (int k = 0; k < 4; ++k) {
    const float a0 = -kPi / 2 + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i <= segments; ++i) {
      const float a = a0 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back(centres[k] + glm::vec2(std::cos(a), std::sin(a)) * reach);
    }
  }
}

struct Gradient {
  float y0, height;
  glm::vec4 bottom, top;
  glm::vec4 At(glm::vec2 p, float alpha) const {
    // The clamp gives fringe points outside the rectangle the end colours. A height of zero
    // selects `bottom` everywhere, which the single-colour strokes and arcs use.
    const float t = height > 0.0f ? std::clamp((p.y - y0) / height, 0.0f, 1.0f) : 0.0f;
    glm::vec4 c = glm::mix(bottom, top, t);
    c.a *= alpha;
    return c;
  }
};

uint32_t Vertex(render::RenderList& list, glm::vec2 p, glm::vec4 c) { return list.AddVertex({{p.x, p.y, 0.0f}, {0.5f, 0.5f}, c}); }

// Quads between two closed contours of equal length.
void Band(render::RenderList& list, const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b, const Gradient& g,
          float alphaA, float alphaB, bool closed = true) {
  const size_t n = a.size();
  if (n < 2) return;
  // Read before any vertex is added. The contours are interleaved, so a[i] lands at first + 2i and
  // b[i] right after it; `b` needs at least as many points as `a`.
  const uint32_t first = static_cast<uint32_t>(list.effectVertices().size());
  for (size_t i = 0; i < n; ++i) {
    Vertex(list, a[i], g.At(a[i], alphaA));
    Vertex(list, b[i], g.At(b[i], alphaB));
  }
  const size_t edges = closed ? n : n - 1;
  for (size_t i = 0; i < edges; ++i) {
    // The modulo joins the last pair to the first: with 12 points, edge 11 runs from offset 22
    // back to offset 0. An open band stops one edge earlier and never wraps.
    const uint32_t i0 = first + static_cast<uint32_t>(2 * i), i1 = first + static_cast<uint32_t>(2 * ((i + 1) % n));
    list.AddTriangle(i0, i0 + 1, i1 + 1);
    list.AddTriangle(i0, i1 + 1, i1);
  }
}

// The centre vertex goes in before `first` is read, so the ring indices start after it. Every
// triangle shares the centre, which must see the whole ring, as it does for these convex contours.
void Fan(render::RenderList& list, glm::vec2 centre, const std::vector<glm::vec2>& ring, const Gradient& g) {
  const uint32_t c = Vertex(list, centre, g.At(centre, 1.0f));
  const uint32_t first = static_cast<uint32_t>(list.effectVertices().size());
  for (const glm::vec2& p : ring) Vertex(list, p, g.At(p, 1.0f));
  const uint32_t n = static_cast<uint32_t>(ring.size());
  for (uint32_t i = 0; i < n; ++i) list.AddTriangle(c, first + i, first + (i + 1) % n);
}

}  // namespace

void AddRoundedRect(render::RenderList& list, Rect rect, float radius, glm::vec4 bottom, glm::vec4 top, float feather) {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  radius = ClampRadius(rect, radius);
  feather = std::max(feather, 0.01f);
  // One count serves both contours, as Band pairs them by index. Adding the feather gives wide
  // shadows smoother corners.
  const int segments = CornerSegments(radius + feather);
  static std::vector<glm::vec2> inner, outer;
  Contour(rect, radius, -feather * 0.5f, segments, inner);
  Contour(rect, radius, feather * 0.5f, segments, outer);
  const Gradient g{rect.min.y, rect.size.y, bottom, top};
  Fan(list, rect.center(), inner, g);
  Band(list, inner, outer, g, 1.0f, 0.0f);
}

void AddRoundedRectAround(render::RenderList& list, Rect rect, float radius, glm::vec4 color, Rect hole, float holeRadius,
                          float feather) {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  if (hole.size.x <= 0.0f || hole.size.y <= 0.0f) {
    AddRoundedRect(list, rect, radius, color, feather);
    return;
  }
  radius = ClampRadius(rect, radius);
  feather = std::max(feather, 0.01f);
  const int segments = CornerSegments(radius + feather);
  static std::vector<glm::vec2> in, inner, outer;
  // Same segments on every contour, so the hole's edge pairs up with the fringe's point by point.
  Contour(hole, ClampRadius(hole, holeRadius), 0.0f, segments, in);
  Contour(rect, radius, -feather * 0.5f, segments, inner);
  Contour(rect, radius, feather * 0.5f, segments, outer);
  const Gradient g{rect.min.y, rect.size.y, color, color};
  Band(list, in, inner, g, 1.0f, 1.0f);
  Band(list, inner, outer, g, 1.0f, 0.0f);
}

void AddRoundedBorder(render::RenderList& list, Rect rect, float radius, float width, glm::vec4 color, float feather) {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || width <= 0.0f) return;
  radius = ClampRadius(rect, radius);
  feather = std::max(feather, 0.01f);
  // A border wider than half the shorter side would turn the inner rectangle inside out: on 100 by
  // 40, a width of 30 becomes 20 and leaves an inner size of 60 by 0.
  width = std::min(width, 0.5f * std::min(rect.size.x, rect.size.y));
  const Rect in{rect.min + width, rect.size - 2.0f * width};
  // Taking the width off the radius keeps both edges concentric: radius 12 and width 4 give 8
  // inside. A border wider than the radius gets square inner corners.
  const float innerRadius = std::max(radius - width, 0.0f);
  const int segments = CornerSegments(radius + feather);
  static std::vector<glm::vec2> a, b, c, d;
  // From outside to inside the contours run a, b, c, d: the fringe fades in from a to b, stays
  // solid to c and fades out to d.
  Contour(rect, radius, feather * 0.5f, segments, a);
  Contour(rect, radius, -feather * 0.5f, segments, b);
  Contour(in, innerRadius, feather * 0.5f, segments, c);
  Contour(in, innerRadius, -feather * 0.5f, segments, d);
  const Gradient g{rect.min.y, rect.size.y, color, color};
  Band(list, a, b, g, 0.0f, 1.0f);
  Band(list, b, c, g, 1.0f, 1.0f);
  Band(list, c, d, g, 1.0f, 0.0f);
}

void AddDisc(render::RenderList& list, glm::vec2 centre, float radius, glm::vec4 color, float feather) {
  if (radius <= 0.0f) return;
  // With the radius at half the side, the four corner centres coincide and the quarter turns form
  // a full circle.
  AddRoundedRect(list, {centre - radius, glm::vec2(2.0f * radius)}, radius, color, feather);
}

void AddSegment(render::RenderList& list, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color, float feather) {
  const float length = glm::length(b - a);
  // Also guards the division by the length below.
  if (length <= 0.0f || width <= 0.0f) return;
  feather = std::max(feather, 0.01f);
  const glm::vec2 along = (b - a) / length, across(-along.y, along.x);
  // Four lines along the stroke: faded, solid, solid, faded.
  const float offsets[4] = {-0.5f * width - 0.5f * feather, -0.5f * width + 0.5f * feather, 0.5f * width - 0.5f * feather,
                            0.5f * width + 0.5f * feather};
  static std::vector<glm::vec2> lines[4];
  // With width 4 and feather 1 the lines lie at -2.5, -1.5, 1.5 and 2.5 pixels across the stroke.
  for (int k = 0; k < 4; ++k) lines[k] = {a + across * offsets[k], b + across * offsets[k]};
  const Gradient g{0.0f, 0.0f, color, color};
  Band(list, lines[0], lines[1], g, 0.0f, 1.0f, false);
  Band(list, lines[1], lines[2], g, 1.0f, 1.0f, false);
  Band(list, lines[2], lines[3], g, 1.0f, 0.0f, false);
  AddDisc(list, a, 0.5f * width, color, feather);
  AddDisc(list, b, 0.5f * width, color, feather);
}

void AddRingArc(render::RenderList& list, glm::vec2 centre, float innerRadius, float outerRadius, float startAngle,
                float sweep, glm::vec4 color, bool roundCaps, float feather) {
  if (outerRadius <= innerRadius || sweep == 0.0f) return;
  sweep = std::clamp(sweep, -2.0f * kPi, 2.0f * kPi);
  feather = std::max(feather, 0.01f);
  // The small tolerance lets a sweep that rounding left just short of a whole turn still count as
  // closed.
  const bool full = std::abs(sweep) >= 2.0f * kPi - 1e-4f;
  // About one step per 4 pixels of outer arc: a whole turn at radius 50 is 314 pixels long and
  // gets 78 steps.
  const int steps = std::clamp(static_cast<int>(std::abs(sweep) * outerRadius / 4.0f), 8, 256);
  static std::vector<glm::vec2> r0, r1, r2, r3;
  r0.clear();
  r1.clear();
  r2.clear();
  r3.clear();
  const float radii[4] = {std::max(innerRadius - feather * 0.5f, 0.0f), innerRadius + feather * 0.5f, outerRadius - feather * 0.5f,
                          outerRadius + feather * 0.5f};
  std::vector<glm::vec2>* rings[4] = {&r0, &r1, &r2, &r3};
  // A full ring omits the end point, which would repeat the first, and lets the closed band join
  // the gap; an open arc needs both ends.
  const int count = full ? steps : steps + 1;
  for (int i = 0; i < count; ++i) {
    const float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    for (int k = 0; k < 4; ++k) rings[k]->push_back(centre + dir * radii[k]);
  }
  const Gradient g{0.0f, 0.0f, color, color};
  Band(list, r0, r1, g, 0.0f, 1.0f, full);
  Band(list, r1, r2, g, 1.0f, 1.0f, full);
  Band(list, r2, r3, g, 1.0f, 0.0f, full);
  if (roundCaps && !full) {
    // The cap is a disc across the ring's thickness: radii 20 and 30 put a disc of radius 5 at
    // distance 25.
    const float mid = 0.5f * (innerRadius + outerRadius), capRadius = 0.5f * (outerRadius - innerRadius);
    for (const float a : {startAngle, startAngle + sweep}) AddDisc(list, centre + glm::vec2(std::cos(a), std::sin(a)) * mid, capRadius, color, feather);
  }
}

}  // namespace platform::ui
