/*
 * Each draw rebuilds one render list from the engine's objects: an active object that is not being
 * destroyed and has an enabled LevelShape becomes one mesh entry. Shape and material names are
 * looked up in function-local tables that are filled on first use, except that three theme
 * materials come from ColorManager while it exists. The list, a camera copied from the current
 * lens and the scene environment then go to the renderer in a single call.
 */
#include "content/scene_view.h"

#include <map>
#include <string>

#include "content/level_shape.h"
#include "content/scene.h"
#include "level/cam.h"
#include "level/color_manager.h"
#include "platform/core/engine.h"
#include "platform/render/mesh.h"

namespace game {

namespace {
using platform::render::MaterialPtr;
using platform::render::MeshPtr;

// Unit primitives; a shape's size scales them.
platform::render::Mesh& UnitMesh(const std::string& kind) {
  // Built on the first call and kept, so later frames reuse the same meshes.
  static std::map<std::string, MeshPtr> meshes = {
      {"box", platform::render::primitives::Box()},
      {"sphere", platform::render::primitives::Sphere()},
      {"cylinder", platform::render::primitives::Cylinder(0.5f, 1.0f)},
      {"capsule", platform::render::primitives::Capsule(0.5f, 1.0f)},
      {"torus", platform::render::primitives::Torus(0.5f, 0.12f)},
      {"cone", platform::render::primitives::Cone()},
  };
  // An unknown kind is drawn as a box.
  auto it = meshes.find(kind);
  return *(it != meshes.end() ? it->second : meshes.at("box"));
}

MaterialPtr FixedMaterial(const std::string& name, glm::vec4 color) {
  auto m = std::make_shared<platform::render::Material>(name, color);
  return m;
}

const platform::render::Material& MaterialFor(const std::string& name) {
  static std::map<std::string, MaterialPtr> fixed = {
      {"goal", FixedMaterial("Goal", {0.95f, 0.95f, 0.98f, 1})},  {"coin", FixedMaterial("Coin", {1.0f, 0.82f, 0.2f, 1})},
      {"key", FixedMaterial("Key", {1.0f, 0.7f, 0.1f, 1})},       {"water", FixedMaterial("Water", {0.3f, 0.6f, 0.95f, 1})},
      {"danger", FixedMaterial("Danger", {0.9f, 0.2f, 0.25f, 1})}, {"prop", FixedMaterial("Prop", {0.7f, 0.5f, 0.35f, 1})},
  };
  // The theme's material wins over the table. The table has no platform, ground or player entry,
  // so without a manager or its material those three names end up as "prop".
  if (auto* colors = ColorManager::colorManager) {
    if (name == "platform" && colors->platformMat) return *colors->platformMat;
    if (name == "ground" && colors->groundMat) return *colors->groundMat;
    if (name == "player" && colors->playerMat) return *colors->playerMat;
  }
  auto it = fixed.find(name);
  return *(it != fixed.end() ? it->second : fixed.at("prop"));
}
}  // namespace

void SceneView::Draw(platform::render::Renderer& renderer, glm::ivec2 size) {
  list_.Clear();
  for (const auto& o : platform::Engine::Current().objects()) {
    if (!o->activeInHierarchy() || o->isBeingDestroyed()) continue;
    auto* shape = o->GetComponent<LevelShape>();
    if (!shape || !shape->enabled()) continue;
    // Size scales in the object's local space, before its own transform, so the two multiply: a
    // size.x of 8 under a transform scale of 2 stretches the mesh 16 times.
    const glm::mat4 model = glm::scale(o->transform().localToWorld(), shape->size);
    list_.AddMesh(UnitMesh(shape->shape), MaterialFor(shape->material), model);
  }
  platform::render::Camera camera;
  // Without a Cam or a lens the default camera stays in use and the scene is still rendered.
  if (Cam::cam && Cam::cam->camera) {
    CameraLens& lens = *Cam::cam->camera;
    // The lens looks down its local -z, as the renderer's view does.
    camera.view = lens.transform().worldToLocal();
    camera.fieldOfView = lens.fieldOfView;
    camera.nearPlane = lens.nearPlane;
    camera.farPlane = lens.farPlane;
  }
  auto& env = SceneEnvironment();
  // env is a reference, so this write outlasts the call. Horizon and clear colour both match the
  // fog, so that distant pieces fade into the background without a visible edge.
  env.skyHorizon = env.fogColor;
  camera.clearColor = env.fogColor;
  renderer.Render(list_, camera, env, size);
}

}  // namespace game
