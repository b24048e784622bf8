#include "platform/render/effects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace platform::render {

ViewBasis ViewBasis::FromView(const glm::mat4& view) {
  const glm::mat4 world = glm::inverse(view);
  // The inverse view holds the camera's right and up axes in columns 0 and 1 and its position in
  // column 3. The Z mirror in Camera::viewMatrix changes only column 2, so these come out
  // unflipped.
  return {glm::vec3(world[3]), glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1]))};
}

void AddBillboard(RenderList& list, const ViewBasis& view, glm::vec3 centre, glm::vec2 size, glm::vec4 color,
                  glm::vec4 uv, float rotation) {
  glm::vec3 right = view.right, up = view.up;
  if (rotation != 0.0f) {
    const float c = std::cos(rotation), s = std::sin(rotation);
    // Turns both axes by the same angle, in radians, within the quad's plane. At a quarter turn,
    // right becomes the old up and up becomes the old right negated.
    right = view.right * c + view.up * s;
    up = view.up * c - view.right * s;
  }
  const glm::vec3 rx = right * (size.x * 0.5f), uy = up * (size.y * 0.5f);
  list.AddQuad({centre - rx - uy, {uv.x, uv.y}, color}, {centre + rx - uy, {uv.z, uv.y}, color},
               {centre + rx + uy, {uv.z, uv.w}, color}, {centre - rx + uy, {uv.x, uv.w}, color});
}

TexturePtr SoftDotTexture() {
  // Built on the first call and shared afterwards. The static keeps its own reference, so the raw
  // pointers the Build methods take from the returned copy stay valid.
  static TexturePtr dot = [] {
    constexpr int n = 32;
    std::vector<uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // d is 0 at the centre and 1 at the edge of the inscribed circle. Alpha stays full up to d
        // = 2/3 and fades over the outer third: d = 0.8 gives 0.6, and the corners clamp to 0.
        const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
        px[static_cast<size_t>(y * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
      }
    }
    return std::make_shared<Texture>(n, n, std::move(px));
  }();
  return dot;
}

// ---------------------------------------------------------------------------------------------
// Trail
// ---------------------------------------------------------------------------------------------
void Trail::Update(float now, glm::vec3 head) {
  while (!points_.empty() && now - points_.front().time > lifetime) points_.erase(points_.begin());
  // Comes after the expiry above, so a trail that has stopped emitting still shrinks away.
  if (!emitting) return;
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance) {
    points_.push_back({head, now});
  } else {
    // Keep the newest point glued to the head so the ribbon never lags behind the object.
    points_.back().position = head;
  }
}

void Trail::Build(RenderList& list, const ViewBasis& view, float now) const {
  // A single point has no direction to build a ribbon from, and lifetime divides the age below.
  if (points_.size() < 2 || lifetime <= 0.0f) return;
  list.BeginEffect(nullptr, blend);
  uint32_t prevLeft = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    const glm::vec3 p = points_[i].position;
    const glm::vec3 tangent =
        points_[std::min(i + 1, points_.size() - 1)].position - points_[i > 0 ? i - 1 : 0].position;
    glm::vec3 side = glm::cross(tangent, view.position - p);
    const float len = glm::length(side);
    // The cross product vanishes where neighbouring points coincide or the ribbon runs straight at
    // the eye; view.up then gives it a side.
    side = len > 1e-6f ? side / len : view.up;
    // Age 0 is the head (start colour and width), age 1 the tail.
    const float age = std::clamp((now - points_[i].time) / lifetime, 0.0f, 1.0f);
    const float width = startWidth + (endWidth - startWidth) * age;
    const glm::vec4 color = startColor + (endColor - startColor) * age;
    const uint32_t left = list.AddVertex({p - side * (width * 0.5f), {age, 0.0f}, color});
    list.AddVertex({p + side * (width * 0.5f), {age, 1.0f}, color});
    if (i > 0) {
      // Relies on the right vertex following its left one by index. With prevLeft 2 and left 4,
      // the quad is triangles 2-3-5 and 2-5-4.
      list.AddTriangle(prevLeft, prevLeft + 1, left + 1);
      list.AddTriangle(prevLeft, left + 1, left);
    }
    prevLeft = left;
  }
  list.EndEffect(points_.back().position);
}

// ---------------------------------------------------------------------------------------------
// ParticleEmitter
// ---------------------------------------------------------------------------------------------
float ParticleEmitter::Draw(Range r) {
  // Equal or reversed bounds give min, since the distribution requires its lower bound not to
  // exceed the upper.
  if (r.max <= r.min) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleEmitter::Play() {
  // Restarts the schedule only; particles still alive from an earlier run stay.
  playing_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count, const glm::mat4& emitter) {
  std::normal_distribution<float> gauss(0.0f, 1.0f);
  // The cap is tested before each particle and the excess is dropped: with maxParticles 100 and 98
  // alive, a count of 5 adds 2.
  for (int k = 0; k < count && static_cast<int>(particles_.size()) < maxParticles; ++k) {
    glm::vec3 dir;
    if (shape == Shape::Sphere) {
      // Three independent normal values favour no direction, whereas uniform ones would crowd
      // towards a cube's corners.
      dir = glm::vec3(gauss(rng_), gauss(rng_), gauss(rng_));
      if (glm::length(dir) < 1e-6f) dir = {0, 1, 0};
      dir = glm::normalize(dir);
    } else {
      const float spread = std::tan(coneAngle * 3.14159265f / 180.0f);
      const float a = Draw({0.0f, 6.2831853f});
      // The square root spreads directions evenly over the cone's circular section instead of
      // bunching them in the middle: a draw of 0.25 gives half the radius. The cone opens along
      // the emitter's +Y, with coneAngle measured from that axis.
      const float r = std::sqrt(Draw({0.0f, 1.0f})) * spread;
      dir = glm::normalize(glm::vec3(std::cos(a) * r, 1.0f, std::sin(a) * r));
    }
    glm::vec3 pos = dir * Draw({0.0f, shapeRadius});
    glm::vec3 vel = dir * Draw(startSpeed);
    // World particles are placed once here and no longer follow the emitter; local ones stay
    // untransformed until Build applies the matrix. Velocity takes only the 3x3 part, because the
    // emitter's position must not add to it.
    if (space == Space::World) {
      pos = glm::vec3(emitter * glm::vec4(pos, 1.0f));
      vel = glm::mat3(emitter) * vel;
    }
    // The lower limit on lifetime keeps age / lifetime in Build from dividing by zero.
    particles_.push_back({pos, vel, 0.0f, std::max(Draw(startLifetime), 1e-3f), Draw(startSize)});
  }
}

void ParticleEmitter::Update(float dt, const glm::mat4& emitter) {
  if (dt < 0.0f) dt = 0.0f;
  if (playing_) {
    const float before = time_;
    time_ += dt;
    // The index only moves forward, so bursts must be sorted by time; an early burst listed after
    // a late one has to wait for it.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
      if (bursts[nextBurst_].time >= before || before == 0.0f) Emit(bursts[nextBurst_].count, emitter);
      ++nextBurst_;
    }
    emitDebt_ += emissionRate * dt;
    // Fractions carry over between steps. At 10 per second and dt 0.016 the debt grows by 0.16, so
    // the seventh step reaches 1.12, emits one and keeps 0.12.
    const int whole = static_cast<int>(emitDebt_);
    if (whole > 0) {
      Emit(whole, emitter);
      emitDebt_ -= static_cast<float>(whole);
    }
    if (time_ >= duration) {
      if (looping) {
        // Keeps the overshoot so the loop does not drift: with duration 2, a time of 2.05 becomes
        // 0.05.
        time_ = std::fmod(time_, std::max(duration, 1e-3f));
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
      } else {
        playing_ = false;
      }
    }
  }
  // Gravity acts in world space; for local particles bring it into the emitter's frame.
  glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
  // Undoes in advance the rotation and scale that Build applies, so particles of a tilted emitter
  // still fall straight down.
  if (space == Space::Local) g = glm::inverse(glm::mat3(emitter)) * g;
  size_t live = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // Packs survivors to the front in order. live never passes the particle being read, so nothing
    // unread is overwritten, and the resize below drops the leftovers.
    particles_[live++] = p;
  }
  particles_.resize(live);
}

void ParticleEmitter::Build(RenderList& list, const ViewBasis& view, const glm::mat4& emitter) const {
  if (particles_.empty()) return;
  Texture* tex = texture ? texture.get() : SoftDotTexture().get();
  list.BeginEffect(tex, blend);
  glm::vec3 centre(0.0f);
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const glm::vec3 pos = space == Space::World ? p.position : glm::vec3(emitter * glm::vec4(p.position, 1.0f));
    const float size = p.size * (1.0f + (endSizeScale - 1.0f) * t);
    // endColor is a multiplier on startColor, not a colour to arrive at: an endColor alpha of 0
    // halves the starting alpha at mid-life. endSizeScale works the same way on size.
    const glm::vec4 color = startColor * (glm::vec4(1.0f) + (endColor - glm::vec4(1.0f)) * t);
    AddBillboard(list, view, pos, glm::vec2(size), color);
    centre += pos;
  }
  list.EndEffect(centre / static_cast<float>(particles_.size()));
}

// ---------------------------------------------------------------------------------------------
// Line
// ---------------------------------------------------------------------------------------------
float Line::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  return total;
}

void Line::Build(RenderList& list, const ViewBasis& view) const {
  if (points.size() < 2) return;
  const float total = Length();
  if (total <= 1e-6f) return;
  auto colorAt = [&](float s) { return startColor + (endColor - startColor) * std::clamp(s / total, 0.0f, 1.0f); };
  // Walks the polyline by arc length, returning the point at distance s.
  auto pointAt = [&](float s) {
    for (size_t i = 1; i < points.size(); ++i) {
      const float seg = glm::distance(points[i - 1], points[i]);
      if (s <= seg || i + 1 == points.size()) {
        return points[i - 1] + (points[i] - points[i - 1]) * (seg > 0.0f ? std::min(s / seg, 1.0f) : 0.0f);
      }
      s -= seg;
    }
    return points.back();
  };
  auto strip = [&](float s0, float s1) {
    const glm::vec3 a = pointAt(s0), b = pointAt(s1);
    glm::vec3 side = glm::cross(b - a, view.position - a);
    const float len = glm::length(side);
    side = len > 1e-6f ? side / len * (width * 0.5f) : view.up * (width * 0.5f);
    list.AddQuad({a - side, {0, 0}, colorAt(s0)}, {b - side, {1, 0}, colorAt(s1)}, {b + side, {1, 1}, colorAt(s1)},
                 {a + side, {0, 1}, colorAt(s0)});
  };
  if (style == Style::Dotted) {
    list.BeginEffect(SoftDotTexture().get(), BlendMode::Transparent);
    const float step = std::max(width + gapLength, 0.01f);
    if (outlineWidth > 0.0f) {
      // Every rim before any dot, so a rim never covers its neighbour's face.
      const float startAlpha = std::max(startColor.a, 1e-3f);
      for (float s = 0.0f; s <= total; s += step) {
        glm::vec4 rim = outlineColor;
        rim.a *= std::clamp(colorAt(s).a / startAlpha, 0.0f, 1.0f);
        AddBillboard(list, view, pointAt(s), glm::vec2(width + 2.0f * outlineWidth), rim);
      }
    }
    for (float s = 0.0f; s <= total; s += step) AddBillboard(list, view, pointAt(s), glm::vec2(width), colorAt(s));
  } else {
    list.BeginEffect(nullptr, BlendMode::Transparent);
    if (style == Style::Solid) {
      // Segment by segment so the fade follows the curve.
      float s = 0.0f;
      for (size_t i = 1; i < points.size(); ++i) {
        const float seg = glm::distance(points[i - 1], points[i]);
        strip(s, s + seg);
        s += seg;
      }
    } else {
      const float step = std::max(dashLength + gapLength, 0.01f);
      for (float s = 0.0f; s < total; s += step) strip(s, std::min(s + dashLength, total));
    }
  }
  list.EndEffect(pointAt(total * 0.5f));
}

}  // namespace platform::render
