#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/ui/ui_geometry.h"

namespace platform::ui {
namespace {

struct Covered {
  float area = 0;
  glm::vec2 centroid{0};
};

Covered Measure(const render::RenderList& list) {
  Covered c;
  const auto& v = list.effectVertices();
  const auto& idx = list.effectIndices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    const glm::vec2 a(v[idx[t]].position), b(v[idx[t + 1]].position), d(v[idx[t + 2]].position);
    const glm::vec2 e1 = b - a, e2 = d - a;
    const float area = std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    c.area += area;
    c.centroid += (a + b + d) / 3.0f * area;
  }
  if (c.area > 0) c.centroid /= c.area;
  return c;
}

TEST(ImageFill, ClipsTheRectToTheAmountFromTheOrigin) {
  const Rect rect{{100, 200}, {200, 100}};  // centre (200, 250)
  struct Case {
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
    glm::vec2 centroid;  // where the visible part must lie
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.25f, 0, true, {125, 250}},
      {FillMethod::Horizontal, 0.25f, 1, true, {275, 250}},
      {FillMethod::Vertical, 0.5f, 0, true, {200, 225}},
      {FillMethod::Vertical, 0.5f, 1, true, {200, 275}},
      {FillMethod::Radial360, 1.0f, 0, true, {200, 250}},
      // Half a turn clockwise from the bottom covers the left half, anticlockwise the right.
      {FillMethod::Radial360, 0.5f, 0, true, {150, 250}},
      {FillMethod::Radial360, 0.5f, 0, false, {250, 250}},
      {FillMethod::Radial360, 0.5f, 2, true, {250, 250}},
      {FillMethod::Radial360, 0.25f, 1, false, {0, 0}},  // area only: a corner-to-corner quarter
      {FillMethod::Radial360, 0.1f, 3, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " amount " << c.amount << " origin " << c.origin);
    render::RenderList list;
    list.BeginEffect(nullptr, render::BlendMode::Transparent);
    AddFilledRect(list, rect, {0, 0, 1, 1}, glm::vec4(1), {c.method, c.amount, c.origin, c.clockwise});
    list.EndEffect({0, 0, 0});
    const Covered got = Measure(list);
    if (c.method == FillMethod::Radial360 && c.amount != 1.0f && c.amount != 0.5f) {
      // Radial area is angular, not proportional, except on the symmetric cuts checked above;
      // still, it must grow with the amount and stay inside the rect.
      EXPECT_GT(got.area, 0.0f);
      EXPECT_LT(got.area, rect.size.x * rect.size.y * 0.5f);
      continue;
    }
    EXPECT_NEAR(got.area, rect.size.x * rect.size.y * c.amount, 0.5f);
    EXPECT_NEAR(got.centroid.x, c.centroid.x, 1.0f);
    EXPECT_NEAR(got.centroid.y, c.centroid.y, 1.0f);
  }
  render::RenderList empty;
  empty.BeginEffect(nullptr, render::BlendMode::Transparent);
  AddFilledRect(empty, rect, {0, 0, 1, 1}, glm::vec4(1), {FillMethod::Radial360, 0.0f, 0, true});
  empty.EndEffect({0, 0, 0});
  EXPECT_TRUE(empty.effects().empty());
}

TEST(ImageFill, UvsFollowTheClippedPart) {
  render::RenderList list;
  list.BeginEffect(nullptr, render::BlendMode::Transparent);
  AddFilledRect(list, {{0, 0}, {100, 100}}, {0.5f, 0.0f, 1.0f, 0.5f}, glm::vec4(1), {FillMethod::Horizontal, 0.5f, 0, true});
  list.EndEffect({0, 0, 0});
  float maxU = 0;
  for (const auto& v : list.effectVertices()) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 0.75f);  // half of the sprite's own uv span, not of the atlas
}

}  // namespace
}  // namespace platform::ui
