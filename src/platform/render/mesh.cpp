/*
 * Builds shapes as vertex and index arrays on the CPU and hands them to OpenGL the first time a
 * vertex array is asked for. Primitives fill a Builder, directly or through shared helpers for
 * grids, discs and spun profiles, and Make moves its arrays into a Mesh. The arrays stay in the
 * Mesh after upload, so vertexArray() can rebuild the GPU objects when the context generation
 * changes.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/gl.h"
#include "platform/render/instance_layout.h"

namespace platform::render {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  if (!vertices_.empty()) {
    // Starts from the first vertex, since starting from zero would pull the origin into the box of
    // a mesh that lies away from it. An empty mesh keeps zero bounds.
    bounds_.min = bounds_.max = vertices_[0].position;
    for (const Vertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
}

Mesh::~Mesh() {
  // A mesh can outlive its context at shutdown; deleting names then would touch a dead driver.
  if (!gl::Loaded() || vao_ == 0 || generation_ != gl::Generation()) return;
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteBuffers(1, &ibo_);
}

uint32_t Mesh::vertexArray() {
  if (vao_ != 0 && generation_ == gl::Generation()) return vao_;
  // Old names are overwritten without deletion, because they belong to an earlier context and
  // could match live objects in the new one.
  generation_ = gl::Generation();
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::GenBuffers(1, &ibo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(kAttribPosition);
  gl::VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
  gl::EnableVertexAttribArray(kAttribNormal);
  gl::VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
  gl::EnableVertexAttribArray(kAttribUv);
  gl::VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // The vertex array records this index buffer binding, so it is made while the array is bound.
  // Unbinding the array afterwards keeps later index buffer binds from altering it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  gl::BindVertexArray(0);
  return vao_;
}

// ---------------------------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------------------------
namespace primitives {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    v.push_back({p, n, uv});
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Quad grid of (cols+1) x (rows+1) vertices starting at `base`, wound counter-clockwise.
  void Grid(uint32_t base, int cols, int rows, bool flip = false) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // a and b are neighbours in one row, d and e their counterparts in the next. With base 0
        // and cols 2 the first cell is a=0, b=1, d=3, e=4, giving 0,4,1 and 0,3,4 unflipped. That
        // front faces against column direction cross row direction; flip reverses it.
        const uint32_t a = base + static_cast<uint32_t>(r * (cols + 1) + c);
        const uint32_t b = a + 1, d = a + static_cast<uint32_t>(cols + 1), e = d + 1;
        if (flip) {
          i.insert(i.end(), {a, b, e, a, e, d});
        } else {
          i.insert(i.end(), {a, e, b, a, d, e});
        }
      }
    }
  }
  MeshPtr Make(std::string name) { return std::make_shared<Mesh>(std::move(name), std::move(v), std::move(i)); }
};

// Lathe: a profile of (radius, y, normal-in-profile) points spun around Y.
MeshPtr Lathe(std::string name, const std::vector<glm::vec3>& profile, const std::vector<glm::vec2>& normals,
              int segments, Builder b = {}) {
  // The builder may already hold caps, as for the cylinder and cone, so side indices start past
  // them. Profiles must run from bottom to top, or the unflipped grid would face inward.
  const uint32_t base = static_cast<uint32_t>(b.v.size());
  const int rows = static_cast<int>(profile.size()) - 1;
  for (int r = 0; r <= rows; ++r) {
    // One extra column repeats the first position with u = 1, so the texture does not run
    // backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float ca = std::cos(a), sa = std::sin(a);
      const glm::vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
      glm::vec3 n(normals[r].x * ca, normals[r].y, normals[r].x * sa);
      if (glm::length(n) > 0.0f) n = glm::normalize(n);
      // The profile's z is passed on as the texture v coordinate.
      b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), profile[r].z});
    }
  }
  b.Grid(base, segments, rows, false);
  return b.Make(std::move(name));
}

// Rim points are separate from the side's and carry a flat normal, so a cap meets the side in a
// hard edge. The index order depends on up so the front agrees with the normal.
void Disc(Builder& b, float radius, float y, int segments, bool up) {
  const uint32_t centre = b.Add({0, y, 0}, {0, up ? 1.0f : -1.0f, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({radius * std::cos(a), y, radius * std::sin(a)}, {0, up ? 1.0f : -1.0f, 0},
          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s), c = a + 1;
    if (up) {
      b.i.insert(b.i.end(), {centre, c, a});
    } else {
      b.i.insert(b.i.end(), {centre, a, c});
    }
  }
}

}  // namespace

// With no radius each face gets four corners of its own, 24 vertices in all, so edges stay sharp.
MeshPtr Box(glm::vec3 size) { return RoundedBox(size, 0.0f, 0); }

MeshPtr RoundedBox(glm::vec3 size, float radius, int segments) {
  // The floor keeps the uv division by h finite and the radius clamp's upper limit positive when a
  // size is zero or negative.
  const glm::vec3 h = glm::max(size * 0.5f, glm::vec3(1e-4f));
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = radius > 0.0f ? std::clamp(segments, 1, 16) : 0;
  Builder b;
  // Per axis: the corner arc, then the flat middle, then the other arc; flat boxes use just ends.
  auto coords = [&](float half) {
    std::vector<float> c;
    for (int k = 0; k <= segments; ++k) {
      const float t = segments == 0 ? 1.0f : static_cast<float>(k) / static_cast<float>(segments);
      // With half 1, radius 0.25 and one segment, the two loops give -1, -0.75, 0.75 and 1; the
      // stretch between the middle two is the flat part.
      c.push_back(-(half - radius) - radius * std::cos(t * kPi * 0.5f));
    }
    for (int k = 0; k <= segments; ++k) {
      const float t = segments == 0 ? 1.0f : static_cast<float>(k) / static_cast<float>(segments);
      c.push_back((half - radius) + radius * std::sin(t * kPi * 0.5f));
    }
    if (segments == 0) c = {-half, half};
    return c;
  };
  const glm::vec3 inner = h - glm::vec3(radius);
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const std::vector<float> us = coords(h[ua]), vs = coords(h[va]);
      const uint32_t base = static_cast<uint32_t>(b.v.size());
      for (size_t vi = 0; vi < vs.size(); ++vi) {
        for (size_t ui = 0; ui < us.size(); ++ui) {
          glm::vec3 p(0.0f);
          p[axis] = static_cast<float>(sign) * h[axis];
          p[ua] = us[ui];
          p[va] = vs[vi];
          glm::vec3 n(0.0f);
          glm::vec3 pos = p;
          if (radius > 0.0f) {
            // Clamping to the inner box finds the nearest core point, and the surface lies radius
            // away from it. With half sizes of 1 and radius 0.25, corner (1, 1, 1) has core (0.75,
            // 0.75, 0.75) and lands near (0.894, 0.894, 0.894). On the flat part only the face
            // axis differs, so points stay put.
            const glm::vec3 core = glm::clamp(p, -inner, inner);
            n = glm::normalize(p - core);
            pos = core + n * radius;
          } else {
            n[axis] = static_cast<float>(sign);
          }
          const glm::vec2 uv((us[ui] / h[ua] + 1.0f) * 0.5f, (vs[vi] / h[va] + 1.0f) * 0.5f);
          b.Add(pos, n, uv);
        }
      }
      // Column axis cross row axis points along +axis, so only the positive side needs flipping to
      // face outward.
      b.Grid(base, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, sign > 0);
    }
  }
  return b.Make(radius > 0.0f ? "RoundedBox" : "Box");
}

MeshPtr Sphere(float radius, int segments, int rings) {
  segments = std::clamp(segments, 3, 128);
  rings = std::clamp(rings, 2, 128);
  std::vector<glm::vec3> profile;
  std::vector<glm::vec2> normals;
  for (int r = 0; r <= rings; ++r) {
    // Runs from the bottom pole to the top. Pole rows collapse to a point, so one triangle of each
    // cell there has practically no area.
    const float a = -kPi * 0.5f + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), radius * std::sin(a), static_cast<float>(r) / static_cast<float>(rings)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  return Lathe("Sphere", profile, normals, segments);
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
  segments = std::clamp(segments, 3, 128);
  rings = std::clamp(rings, 1, 64);
  // Height includes both caps: radius 0.5 and height 2 leave half = 0.5, so y runs from -1 to 1. A
  // height under twice the radius gives a sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<glm::vec3> profile;
  std::vector<glm::vec2> normals;
  for (int r = 0; r <= rings; ++r) {  // bottom cap
    const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a), 0.0f});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  // The equator ring is added a second time at the upper height; the grid row between the two
  // copies forms the straight wall.
  for (int r = 0; r <= rings; ++r) {  // top cap
    const float a = kPi * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a), 0.0f});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  for (size_t k = 0; k < profile.size(); ++k) profile[k].z = static_cast<float>(k) / static_cast<float>(profile.size() - 1);
  return Lathe("Capsule", profile, normals, segments);
}

MeshPtr Cylinder(float radius, float height, int segments) {
  segments = std::clamp(segments, 3, 128);
  Builder b;
  Disc(b, radius, -height * 0.5f, segments, false);
  Disc(b, radius, height * 0.5f, segments, true);
  return Lathe("Cylinder", {{radius, -height * 0.5f, 0.0f}, {radius, height * 0.5f, 1.0f}}, {{1, 0}, {1, 0}},
               segments, std::move(b));
}

MeshPtr Cone(float radius, float height, int segments) {
  segments = std::clamp(segments, 3, 128);
  Builder b;
  Disc(b, radius, 0.0f, segments, false);
  // Perpendicular to the slope (-radius, height): radius 0.5 and height 1 give about (0.894,
  // 0.447).
  const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
  // Apex duplicated per segment (a zero-radius ring) so each face keeps its own normal.
  return Lathe("Cone", {{radius, 0.0f, 0.0f}, {0.0f, height, 1.0f}}, {n, n}, segments, std::move(b));
}

MeshPtr Torus(float radius, float tube, int segments, int sides) {
  segments = std::clamp(segments, 3, 256);
  sides = std::clamp(sides, 3, 64);
  Builder b;
  for (int s = 0; s <= sides; ++s) {
    const float t = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
    for (int g = 0; g <= segments; ++g) {
      const float a = 2.0f * kPi * static_cast<float>(g) / static_cast<float>(segments);
      const glm::vec3 ring(std::cos(a), 0.0f, std::sin(a));
      // The normal turns around the tube from outward at t = 0 through straight up, so the surface
      // spans radius - tube to radius + tube from the axis.
      const glm::vec3 n = ring * std::cos(t) + glm::vec3(0, std::sin(t), 0);
      b.Add(ring * radius + n * tube, n,
            {static_cast<float>(g) / static_cast<float>(segments), static_cast<float>(s) / static_cast<float>(sides)});
    }
  }
  b.Grid(0, segments, sides, false);
  return b.Make("Torus");
}

MeshPtr Plane(float width, float depth) {
  Builder b;
  const float w = width * 0.5f, d = depth * 0.5f;
  b.Add({-w, 0, -d}, {0, 1, 0}, {0, 0});
  b.Add({w, 0, -d}, {0, 1, 0}, {1, 0});
  b.Add({-w, 0, d}, {0, 1, 0}, {0, 1});
  b.Add({w, 0, d}, {0, 1, 0}, {1, 1});
  // Vertices run along x, then z, so the front faces +Y only in this order; Quad's x, then y
  // layout needs 0, 1, 2 for +Z.
  b.i = {0, 2, 1, 1, 2, 3};
  return b.Make("Plane");
}

MeshPtr Quad() {
  Builder b;
  b.Add({-0.5f, -0.5f, 0}, {0, 0, 1}, {0, 0});
  b.Add({0.5f, -0.5f, 0}, {0, 0, 1}, {1, 0});
  b.Add({-0.5f, 0.5f, 0}, {0, 0, 1}, {0, 1});
  b.Add({0.5f, 0.5f, 0}, {0, 0, 1}, {1, 1});
  b.i = {0, 1, 2, 1, 3, 2};
  return b.Make("Quad");
}

}  // namespace primitives
}  // namespace platform::render
