#include "platform/render/render_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"

namespace platform::render {

glm::mat4 CameraView::Projection(float aspect) const {
  if (orthographic) {
    // The size is half the height: size 5 at aspect 1.6 gives w = 8, a view 16 units wide and 10
    // high.
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

// The inverse view maps camera space to world space, so its fourth column is the camera's origin
// in the world.
glm::vec3 CameraView::Position() const { return glm::vec3(glm::inverse(view)[3]); }

// The camera looks along its own negative z, hence the minus on the third column.
glm::vec3 CameraView::Forward() const { return -glm::normalize(glm::vec3(glm::inverse(view)[2])); }

void RenderList::Clear() {
  meshes_.clear();
  effects_.clear();
  vertices_.clear();
  indices_.clear();
  // Drops a range left open, so the next BeginEffect does not assert.
  inEffect_ = false;
}

void RenderList::AddMesh(Mesh& mesh, const Material& material, const glm::mat4& model) {
  // Colours are copied now, but the material is kept by pointer and read again in PlanFrame, so it
  // must still exist then.
  meshes_.push_back({&mesh, &material, model, material.color(), material.emission()});
}

void RenderList::AddMesh(Mesh& mesh, const Material& material, const glm::mat4& model, glm::vec4 color,
                         glm::vec4 emission) {
  meshes_.push_back({&mesh, &material, model, color, emission});
}

void RenderList::BeginEffect(Texture* texture, BlendMode blend, bool fog) {
  PLATFORM_ASSERT(!inEffect_, "BeginEffect called twice without EndEffect");
  inEffect_ = true;
  // The range starts at the current end of the shared index array; its count and sort point are
  // filled in by EndEffect.
  open_ = {texture, blend, fog, static_cast<uint32_t>(indices_.size()), 0, glm::vec3(0.0f)};
}

uint32_t RenderList::AddVertex(const ColorVertex& v) {
  PLATFORM_ASSERT(inEffect_, "effect vertices need BeginEffect first");
  vertices_.push_back(v);
  // The index counts from the start of the whole list, not of the open range, and is what
  // AddTriangle expects.
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void RenderList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // Blended this faintly a triangle moves no pixel by half a step of eight bits: it is left out
  // (a faded-out panel or particle costs no fill).
  auto faint = [&](uint32_t i) { return i < vertices_.size() && vertices_[i].color.a < kFaintestShown; };
  if (open_.blend != BlendMode::Opaque && faint(a) && faint(b) && faint(c)) return;
  indices_.insert(indices_.end(), {a, b, c});
}

void RenderList::AddQuad(const ColorVertex& a, const ColorVertex& b, const ColorVertex& c, const ColorVertex& d) {
  const uint32_t i = AddVertex(a);
  AddVertex(b);
  AddVertex(c);
  AddVertex(d);
  // Splits the quad along a-c: if a gets index 8, the triangles are 8 9 10 and 8 10 11.
  AddTriangle(i, i + 1, i + 2);
  AddTriangle(i, i + 2, i + 3);
}

void RenderList::EndEffect(glm::vec3 sortPoint) {
  PLATFORM_ASSERT(inEffect_, "EndEffect without BeginEffect");
  inEffect_ = false;
  open_.indexCount = static_cast<uint32_t>(indices_.size()) - open_.firstIndex;
  open_.sortPoint = sortPoint;
  // A range without indices is dropped, though any vertices it added stay in the array, which
  // keeps later indices valid.
  if (open_.indexCount > 0) effects_.push_back(open_);
}

void FramePlan::Clear() {
  instances.clear();
  opaque.clear();
  transparent.clear();
}

namespace {

// Order-preserving bits of -depth, so an ascending sort puts the farthest first.
uint32_t FarFirstBits(float depth) {
  const float neg = -depth;
  uint32_t bits;
  std::memcpy(&bits, &neg, sizeof bits);
  // Negative floats grow in magnitude as their bits grow, so they are inverted; positive ones get
  // the top bit to land above them. Depth 10 gives 0x3EDFFFFF and depth 5 gives 0x3F5FFFFF, so 10
  // sorts first. A point at depth -1, behind the camera, gives 0xBF800000 and sorts later still.
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Everything that forces a new draw call; colours travel per instance and never split a batch.
struct StateKey {
  const Mesh* mesh;
  const Texture* texture;
  uint8_t flags;
  bool operator==(const StateKey&) const = default;
};

StateKey KeyOf(const MeshDraw& d) {
  const Material& m = *d.material;
  const uint8_t flags = static_cast<uint8_t>((m.unlit ? 1 : 0) | (m.receiveShadows ? 2 : 0) | (m.castShadows ? 4 : 0) |
                                             (m.fog ? 8 : 0) | (static_cast<int>(m.blend) << 4) | (m.hatched ? 128 : 0));
  return {d.mesh, m.texture.get(), flags};
}

Batch MeshBatch(const MeshDraw& d, uint32_t first) {
  const Material& m = *d.material;
  Batch b;
  b.kind = Batch::Kind::Mesh;
  b.mesh = d.mesh;
  b.texture = m.texture.get();
  b.blend = m.blend;
  b.unlit = m.unlit;
  b.receiveShadows = m.receiveShadows;
  b.castShadows = m.castShadows && m.blend == BlendMode::Opaque;
  b.fog = m.fog;
  b.hatched = m.hatched;
  b.first = first;
  b.count = 1;
  return b;
}

struct SortEntry {
  uint64_t key;  // opaque: state; transparent: depth bits (far first)
  uint32_t index;
  bool effect;
};

}  // namespace

void PlanFrame(const RenderList& list, glm::vec3 cameraPosition, glm::vec3 cameraForward, FramePlan& plan) {
  plan.Clear();
  const std::vector<MeshDraw>& meshes = list.meshes();

  // Opaque: group by state key. Sorting by (queue, mesh pointer, texture, flags) keeps equal
  // states adjacent; the order between different states does not matter with a depth buffer.
  thread_local std::vector<SortEntry> opaque, transparent;
  opaque.clear();
  transparent.clear();
  for (uint32_t i = 0; i < meshes.size(); ++i) {
    const MeshDraw& d = meshes[i];
    if (d.mesh == nullptr || d.material == nullptr) continue;
    if (d.material->blend == BlendMode::Opaque && d.color.a >= 0.999f) {
      const StateKey k = KeyOf(d);
      const uint64_t key = (static_cast<uint64_t>(static_cast<uint16_t>(d.material->renderQueue + 32768)) << 48) ^
                           (reinterpret_cast<uintptr_t>(k.mesh) * 0x9E3779B97F4A7C15ull >> 16) ^
                           (reinterpret_cast<uintptr_t>(k.texture) << 8) ^ k.flags;
      opaque.push_back({key, i, false});
    } else {
      const glm::vec3 centre = glm::vec3(d.model * glm::vec4(d.mesh->bounds().center(), 1.0f));
      const float depth = glm::dot(centre - cameraPosition, cameraForward);
      const uint64_t queue = static_cast<uint16_t>(d.material->renderQueue + 32768);
      transparent.push_back({(queue << 32) | FarFirstBits(depth), i, false});
    }
  }
  for (uint32_t i = 0; i < list.effects().size(); ++i) {
    const float depth = glm::dot(list.effects()[i].sortPoint - cameraPosition, cameraForward);
    transparent.push_back({(uint64_t{32768} << 32) | FarFirstBits(depth), i, true});
  }

  std::stable_sort(opaque.begin(), opaque.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
  for (const SortEntry& e : opaque) {
    const MeshDraw& d = meshes[e.index];
    const uint32_t slot = static_cast<uint32_t>(plan.instances.size());
    plan.instances.push_back({d.model, d.color, d.emission});
    if (!plan.opaque.empty()) {
      Batch& last = plan.opaque.back();
      const Batch candidate = MeshBatch(d, slot);
      if (last.mesh == candidate.mesh && last.texture == candidate.texture && last.unlit == candidate.unlit &&
          last.receiveShadows == candidate.receiveShadows && last.castShadows == candidate.castShadows &&
          last.fog == candidate.fog && last.hatched == candidate.hatched && last.first + last.count == slot) {
        ++last.count;
        continue;
      }
    }
    plan.opaque.push_back(MeshBatch(d, slot));
  }

  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
  for (const SortEntry& e : transparent) {
    if (e.effect) {
      const EffectDraw& fx = list.effects()[e.index];
      if (!plan.transparent.empty()) {
        Batch& last = plan.transparent.back();
        if (last.kind == Batch::Kind::Effect && last.texture == fx.texture && last.blend == fx.blend &&
            last.fog == fx.fog && last.first + last.count == fx.firstIndex) {
          last.count += fx.indexCount;
          continue;
        }
      }
      Batch b;
      b.kind = Batch::Kind::Effect;
      b.texture = fx.texture;
      b.blend = fx.blend;
      b.unlit = true;
      b.receiveShadows = false;
      b.castShadows = false;
      b.fog = fx.fog;
      b.first = fx.firstIndex;
      b.count = fx.indexCount;
      plan.transparent.push_back(b);
      continue;
    }
    const MeshDraw& d = meshes[e.index];
    const uint32_t slot = static_cast<uint32_t>(plan.instances.size());
    plan.instances.push_back({d.model, d.color, d.emission});
    Batch candidate = MeshBatch(d, slot);
    if (candidate.blend == BlendMode::Opaque) candidate.blend = BlendMode::Transparent;  // faded by alpha
    candidate.castShadows = false;
    if (!plan.transparent.empty()) {
      Batch& last = plan.transparent.back();
      if (last.kind == Batch::Kind::Mesh && last.mesh == candidate.mesh && last.texture == candidate.texture &&
          last.blend == candidate.blend && last.unlit == candidate.unlit &&
          last.receiveShadows == candidate.receiveShadows && last.fog == candidate.fog &&
          last.first + last.count == slot) {
        ++last.count;
        continue;
      }
    }
    plan.transparent.push_back(candidate);
  }
}

}  // namespace platform::render
