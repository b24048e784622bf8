#pragma once
// Effect geometry that changes every frame: trails, particle systems, lines and camera-facing
// billboards. Each keeps its own state and writes quads into a RenderList; the components wrap
// them and feed transforms and time.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_list.h"

namespace platform::render {

// What the effects need from the camera to face it.
struct ViewBasis {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  static ViewBasis FromView(const glm::mat4& view);
};

// A camera-facing quad centred on `centre`; uv rect as (u0, v0, u1, v1).
void AddBillboard(RenderList& list, const ViewBasis& view, glm::vec3 centre, glm::vec2 size, glm::vec4 color,
                  glm::vec4 uv = {0, 0, 1, 1}, float rotation = 0.0f);

// A soft round dot (white with alpha) for particles and dotted lines; made once.
TexturePtr SoftDotTexture();

// ---------------------------------------------------------------------------------------------
// Trail: a ribbon behind a moving point that fades over its lifetime.
// ---------------------------------------------------------------------------------------------
class Trail {
 public:
  float lifetime = 0.5f;
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;
  BlendMode blend = BlendMode::Transparent;
  bool emitting = true;

  // Records the head at time `now`; drops points older than the lifetime.
  void Update(float now, glm::vec3 head);
  // Forgets the ribbon. Call when re-enabled or teleported so no streak joins old and new places.
  void Clear() { points_.clear(); }
  void Build(RenderList& list, const ViewBasis& view, float now) const;
  size_t pointCount() const { return points_.size(); }

 private:
  struct Point {
    glm::vec3 position;
    float time;
  };
  std::vector<Point> points_;
};

// ---------------------------------------------------------------------------------------------
// Particles: bursts and emission over time with per-particle lifetime, speed, size and colour.
// ---------------------------------------------------------------------------------------------
struct Range {
  float min = 1.0f, max = 1.0f;
};

struct Burst {
  float time = 0.0f;
  int count = 10;
};

class ParticleEmitter {
 public:
  enum class Space { World, Local };
  enum class Shape { Sphere, Cone };

  float duration = 1.0f;
  bool looping = false;
  Range startLifetime{0.6f, 1.0f};
  Range startSpeed{2.0f, 4.0f};
  Range startSize{0.15f, 0.3f};
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life ends here (times start colour)
  float endSizeScale = 0.2f;                    // size over life ends at this fraction
  float gravity = 0.0f;                         // multiples of 9.81 m/s² downwards
  float emissionRate = 0.0f;                    // particles per second while playing
  std::vector<Burst> bursts;
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees around the emitter's +Y
  Space space = Space::World;
  int maxParticles = 500;
  BlendMode blend = BlendMode::Additive;
  TexturePtr texture;  // null = soft dot

  explicit ParticleEmitter(uint32_t seed = 1) : rng_(seed) {}

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  void Emit(int count, const glm::mat4& emitter);

  void Update(float dt, const glm::mat4& emitter);
  void Build(RenderList& list, const ViewBasis& view, const glm::mat4& emitter) const;
  size_t particleCount() const { return particles_.size(); }

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age, lifetime, size;
  };
  float Draw(Range r);
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool playing_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t nextBurst_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Line: a polyline (the aim line), solid, dashed or dotted, coloured and fading along its length.
// ---------------------------------------------------------------------------------------------
class Line {
 public:
  enum class Style { Solid, Dashed, Dotted };
  Style style = Style::Dotted;
  float width = 0.15f;
  float dashLength = 0.3f;  // dashes; dots are `width` wide
  float gapLength = 0.25f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  // A darker rim around every dot (dotted style), so the line reads on pale and dark
  // backgrounds alike; it fades with the line. 0: none.
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};

  std::vector<glm::vec3> points;

  void Build(RenderList& list, const ViewBasis& view) const;
  float Length() const;
};

}  // namespace platform::render
