#pragma once
// Triangle meshes: CPU data built by the procedural primitives, uploaded to the GPU on first
// draw (so scenes and tests can build meshes without a context).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform::render {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const Bounds& bounds() const { return bounds_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  // GPU side; valid only with a current context. The renderer binds the instance buffer to
  // the returned vertex array itself.
  uint32_t vertexArray();
  uint32_t vertexBuffer() { vertexArray(); return vbo_; }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  uint32_t generation_ = 0;  // context the names belong to
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural primitives, centred on the origin, +Y up. Segment counts are clamped to sane ranges.
namespace primitives {
MeshPtr Box(glm::vec3 size = glm::vec3(1.0f));
MeshPtr RoundedBox(glm::vec3 size, float radius, int segments = 3);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
MeshPtr Torus(float radius = 0.5f, float tube = 0.15f, int segments = 32, int sides = 12);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr Plane(float width = 10.0f, float depth = 10.0f);  // faces +Y
MeshPtr Quad();  // 1 x 1 in XY facing +Z: sprites and billboards
}  // namespace primitives

}  // namespace platform::render
