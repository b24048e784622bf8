/*
 * Runs the generated primitive meshes through one table: each row makes a mesh, whose bounding
 * box, normal lengths, index range and triangle winding are then checked in the same way. A new
 * shape needs only a row with its expected size.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "platform/render/mesh.h"

namespace platform::render {
namespace {

struct PrimitiveCase {
  const char* name;
  std::function<MeshPtr()> make;
  // Torus(0.5, 0.1), for example, spans 2 * (0.5 + 0.1) = 1.2 across and 2 * 0.1 = 0.2 in height.
  glm::vec3 size;  // expected bounding box
};

TEST(Primitives, WellFormedOutwardAndSized) {
  const PrimitiveCase cases[] = {
      {"box", [] { return primitives::Box({1, 2, 3}); }, {1, 2, 3}},
      {"rounded box", [] { return primitives::RoundedBox({2, 1, 1}, 0.25f, 3); }, {2, 1, 1}},
      {"sphere", [] { return primitives::Sphere(0.5f); }, {1, 1, 1}},
      {"cylinder", [] { return primitives::Cylinder(0.5f, 2.0f); }, {1, 2, 1}},
      {"capsule", [] { return primitives::Capsule(0.5f, 2.0f); }, {1, 2, 1}},
      {"torus", [] { return primitives::Torus(0.5f, 0.1f); }, {1.2f, 0.2f, 1.2f}},
      {"cone", [] { return primitives::Cone(0.5f, 1.0f); }, {1, 1, 1}},
      {"plane", [] { return primitives::Plane(4, 2); }, {4, 0, 2}},
      {"quad", [] { return primitives::Quad(); }, {1, 1, 0}},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr mesh = c.make();
    ASSERT_GT(mesh->triangleCount(), 0);
    const glm::vec3 size = mesh->bounds().max - mesh->bounds().min;
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    const auto& v = mesh->vertices();
    for (const Vertex& vert : v) EXPECT_NEAR(glm::length(vert.normal), 1.0f, 1e-3f);
    int inward = 0;
    const auto& idx = mesh->indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
      // These stop the test before the lookups below could read past the vertices.
      ASSERT_LT(idx[t], v.size());
      ASSERT_LT(idx[t + 1], v.size());
      ASSERT_LT(idx[t + 2], v.size());
      const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
      // The cross product's direction follows the winding order: corners (0,0,0), (1,0,0), (0,1,0)
      // give +Z. A negative dot product with the summed vertex normals therefore means the
      // triangle is wound against its own normals.
      const glm::vec3 face = glm::cross(b - a, d - a);
      if (glm::length(face) < 1e-9f) continue;  // poles and apex rings collapse to nothing
      const glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
      if (glm::dot(face, n) < 0.0f) ++inward;
    }
    // Back-face culling is on: one inward triangle is a visible hole.
    EXPECT_EQ(inward, 0);
  }
}

}  // namespace
}  // namespace platform::render
