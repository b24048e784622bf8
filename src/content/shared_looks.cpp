#include "content/shared_looks.h"

#include <map>
#include <tuple>

namespace game {

namespace {
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshPtr;
namespace prim = platform::render::primitives;

std::map<std::string, MaterialPtr>& Materials() {
  static std::map<std::string, MaterialPtr> materials = [] {
    std::map<std::string, MaterialPtr> m;
    auto add = [&m](const std::string& name, platform::Vec4 color) { m[name] = std::make_shared<Material>(name, color); };
    add("platform", {0.98f, 0.86f, 0.55f, 1});
    add("ground", {0.47f, 0.78f, 0.42f, 1});
    add("player", {1.0f, 0.42f, 0.32f, 1});
    add("goal", {0.95f, 0.95f, 0.98f, 1});
    add("coin", {1.0f, 0.82f, 0.2f, 1});
    add("key", {1.0f, 0.7f, 0.1f, 1});
    add("water", {0.3f, 0.6f, 0.95f, 1});
    add("danger", {0.9f, 0.2f, 0.25f, 1});
    // What kills carries stripes as well as its colour.
    m["danger"]->hatched = true;
    add("groundDeadly", {0.47f, 0.78f, 0.42f, 1});
    m["groundDeadly"]->hatched = true;
    add("prop", {0.7f, 0.5f, 0.35f, 1});
    add("pipe", {0.22f, 0.72f, 0.36f, 1});
    add("pipeRim", {0.13f, 0.5f, 0.24f, 1});
    return m;
  }();
  return materials;
}

// Round kinds take their radius from half the width and ignore depth: a cylinder of size (2, 3, 5)
// gets radius 1 and height 3. A torus takes its second radius from half the height. An unknown
// kind becomes a box of the full size.
MeshPtr Make(const std::string& kind, platform::Vec3 s) {
  if (kind == "sphere") return prim::Sphere(0.5f * s.x);
  if (kind == "cylinder") return prim::Cylinder(0.5f * s.x, s.y);
  if (kind == "capsule") return prim::Capsule(0.5f * s.x, s.y);
  if (kind == "torus") return prim::Torus(0.5f * s.x, 0.5f * s.y);
  if (kind == "cone") return prim::Cone(0.5f * s.x, s.y);
  return prim::Box(s);
}
}  // namespace

bool IsKnownMaterial(const std::string& name) { return Materials().count(name) != 0; }

MaterialPtr SharedMaterial(const std::string& name) {
  auto it = Materials().find(name);
  return it != Materials().end() ? it->second : Materials().at("prop");
}

bool IsKnownMesh(const std::string& kind) {
  return kind == "box" || kind == "sphere" || kind == "cylinder" || kind == "capsule" || kind == "torus" || kind == "cone";
}

MeshPtr SharedMesh(const std::string& kind, platform::Vec3 size) {
  static std::map<std::tuple<std::string, float, float, float>, MeshPtr> meshes;
  // Indexing inserts an empty pointer for a new key, which the next line fills. Sizes are compared
  // exactly, so widths of 1.0 and 1.001 make two meshes, and entries are not removed.
  auto& mesh = meshes[{kind, size.x, size.y, size.z}];
  if (!mesh) mesh = Make(kind, size);
  return mesh;
}

}  // namespace game
