#pragma once
// One frame's worth of things to draw, gathered by the scene (or a test) and handed to the
// Renderer. Building it allocates only while it grows past its previous size.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform::render {

struct CameraView {
  glm::mat4 view{1.0f};           // world to camera
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 500.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half height
  glm::vec4 clearColor{0.2f, 0.3f, 0.5f, 1.0f};

  glm::mat4 Projection(float aspect) const;
  glm::vec3 Position() const;
  glm::vec3 Forward() const;
};

struct Environment {
  glm::vec3 lightDirection{-0.35f, -1.0f, -0.45f};  // the way the light travels
  glm::vec3 lightColor{1.0f, 0.97f, 0.92f};
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};
  float shadowStrength = 0.65f;
  bool shadows = true;
  glm::vec3 shadowCenter{0.0f};  // the shadow map covers a sphere around this point
  float shadowRadius = 25.0f;

  bool fog = true;
  glm::vec4 fogColor{0.75f, 0.85f, 0.95f, 1.0f};
  float fogStart = 25.0f;
  float fogEnd = 90.0f;

  bool sky = true;
  glm::vec4 skyTop{0.35f, 0.6f, 0.95f, 1.0f};
  glm::vec4 skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
  glm::vec4 skyBottom{0.85f, 0.9f, 0.95f, 1.0f};
};

// Vertex of effect geometry: trails, particles, lines, billboards, world text and the 2D batch.
struct ColorVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct MeshDraw {
  Mesh* mesh;
  const Material* material;
  glm::mat4 model;
  glm::vec4 color;     // the material's _Color unless a renderer overrides it
  glm::vec4 emission;  // likewise for _EmissionColor
};

// A range of effect geometry drawn with one texture and blend mode.
struct EffectDraw {
  Texture* texture;
  BlendMode blend;
  bool fog;
  uint32_t firstIndex;
  uint32_t indexCount;
  glm::vec3 sortPoint;  // world point used to order it among transparent things
};

class RenderList {
 public:
  void Clear();

  void AddMesh(Mesh& mesh, const Material& material, const glm::mat4& model);
  void AddMesh(Mesh& mesh, const Material& material, const glm::mat4& model, glm::vec4 color,
               glm::vec4 emission);

  // Effect geometry: begin a range, append vertices and quads/triangles, then end it. Ranges
  // with nothing in them are dropped.
  void BeginEffect(Texture* texture, BlendMode blend, bool fog = true);
  uint32_t AddVertex(const ColorVertex& v);
  // A blended triangle whose corners are all fainter than this draws nothing and is not kept.
  static constexpr float kFaintestShown = 1.0f / 512.0f;
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  void AddQuad(const ColorVertex& a, const ColorVertex& b, const ColorVertex& c, const ColorVertex& d);  // a b c d anticlockwise
  void EndEffect(glm::vec3 sortPoint);

  const std::vector<MeshDraw>& meshes() const { return meshes_; }
  const std::vector<EffectDraw>& effects() const { return effects_; }
  const std::vector<ColorVertex>& effectVertices() const { return vertices_; }
  const std::vector<uint32_t>& effectIndices() const { return indices_; }

 private:
  std::vector<MeshDraw> meshes_;
  std::vector<EffectDraw> effects_;
  std::vector<ColorVertex> vertices_;
  std::vector<uint32_t> indices_;
  bool inEffect_ = false;
  EffectDraw open_{};
};

// ---------------------------------------------------------------------------------------------
// Batching: the CPU half of a frame, kept apart from GL so it can be tested and measured.
// ---------------------------------------------------------------------------------------------
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 emission;
};

struct Batch {
  enum class Kind { Mesh, Effect } kind = Kind::Mesh;
  Mesh* mesh = nullptr;
  Texture* texture = nullptr;
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false, receiveShadows = true, castShadows = true, fog = true, hatched = false;
  uint32_t first = 0;  // first instance (meshes) or first index (effects)
  uint32_t count = 0;  // instances or indices
};

struct FramePlan {
  std::vector<InstanceData> instances;
  std::vector<Batch> opaque;       // grouped by mesh and render state, instanced
  std::vector<Batch> transparent;  // back to front, neighbours with equal state merged
  void Clear();
};

// Groups a render list into as few draws as its materials allow.
void PlanFrame(const RenderList& list, glm::vec3 cameraPosition, glm::vec3 cameraForward, FramePlan& plan);

}  // namespace platform::render
