#include "content/level_json.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "content/player_template.h"
#include "content/shared_looks.h"
#include "level/ball.h"
#include "level/box.h"
#include "level/character.h"
#include "level/coin.h"
#include "level/coin_ring.h"
#include "level/coin_trail.h"
#include "level/key.h"
#include "level/lpw_water_chunk.h"
#include "level/random_disappear.h"
#include "level/the_level.h"
#include "level/tween_animation.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"
#include "player/bob.h"
#include "player/contact_tags.h"

namespace game {

namespace {
using nlohmann::json;
using platform::Vec3;

// ---- the parsed tree, checked before anything is built

struct ComponentSpec {
  // One flat record serves all component types. Parser fills whichever fields the file gives, and
  // Apply reads just those that belong to the type, so a period on a Coin is type-checked and then
  // ignored.
  std::string type;
  bool firstBob = false;
  bool hasBall = false;
  // Kept in file order. Zeros mean the file gave no goals, since the lowest goal Parser accepts is
  // 1.
  std::array<int, 3> medals{0, 0, 0};
  Vec3 swing{0.0f, 2.0f, 0.0f};
  float period = 3;
  bool playOnStart = false;
};

// An empty shape block gives a 1 by 1 by 1 platform box, while leaving the block out gives the
// object no renderer at all.
struct ShapeSpec {
  std::string kind = "box";
  std::string material = "platform";
  Vec3 size{1.0f};
};

// Holds the measures of all three kinds. Apply uses size for a box, radius for a sphere, and
// radius with height for a capsule, but Node wants all of them positive whatever the kind.
struct ColliderSpec {
  std::string kind = "box";  // box, sphere, capsule
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0.0f};
  bool trigger = false;
  float bounciness = 0;
};

struct BodySpec {
  float mass = 1;
  bool kinematic = false;
  bool useGravity = true;
};

// The optional parts tell a missing block from one left at its defaults: without a body block
// there is no RigidBody, while an empty one gives a body of mass 1 with gravity.
struct NodeSpec {
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
  std::optional<ShapeSpec> shape;
  std::optional<ColliderSpec> collider;
  std::optional<BodySpec> body;
  std::vector<ComponentSpec> components;
  // A vector may be declared on a type that is still incomplete since C++17, which lets the specs
  // nest the way the file does.
  std::vector<NodeSpec> children;
};

// State for one parse. The node count runs over the whole tree, not per branch, and neither it nor
// the error is reset, so each file needs a fresh Parser.
struct Parser {
  const LevelFileLimits& limits;
  int nodes = 0;
  std::string error;

  // Returns false so that a check can report and leave in one statement; the callers hand that
  // false up to the root. A message already set is not replaced.
  bool Fail(const std::string& where, const std::string& why) {
    if (error.empty()) error = where + ": " + why;
    return false;
  }

  // An absent key counts as success and leaves the default in place, which is what makes the
  // fields optional. The contains test must stay first, because operator[] on a const json is
  // undefined for a missing key. A bad third number leaves the first two already written to out,
  // and the failure then discards the whole spec tree.
  bool Vec(const json& j, const char* key, Vec3& out, const std::string& where) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3) return Fail(where, std::string(key) + " must be [x, y, z]");
    for (std::size_t i = 0; i < 3; ++i) {
      if (!v[i].is_number() || !Finite(v[i])) return Fail(where, std::string(key) + " must hold numbers up to 1e6");
      out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
  }

  // Numbers are checked at full width before they are narrowed: a 64-bit integer must not wrap
  // into range, and a float too large for one must not become infinity.
  static bool Finite(const json& v) {
    const double d = v.get<double>();
    // The limit applies to both signs and includes its ends: 1000000 and -1000000 pass, 1000001
    // does not.
    return std::isfinite(d) && std::fabs(d) <= 1e6;
  }
  // The library stores numbers without a minus sign as unsigned, so they get their own branch:
  // 4294967297 would turn into 1 as an int, and is refused here for being over 2147483647. A
  // number written as 3.0 is a float to the library and is refused too, although it is whole.
  static bool FitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }

  // The type of out picks the check, so an int field refuses 2.5 while a float field accepts 2. A
  // new field type lands in the last branch, the one for floats, unless it is given its own.
  template <class T>
  bool Field(const json& j, const char* key, T& out, const std::string& where) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    // bool has to be tested before the integral branch: std::is_integral is true for bool as well,
    // and a flag would then be asked to be a whole number.
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) return Fail(where, std::string(key) + " must be true or false");
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) return Fail(where, std::string(key) + " must be a string");
    } else if constexpr (std::is_integral_v<T>) {
      if (!FitsInt(v)) return Fail(where, std::string(key) + " must be a whole number of 32 bits");
    } else {
      if (!v.is_number() || !Finite(v)) return Fail(where, std::string(key) + " must be a number up to 1e6");
    }
    out = v.get<T>();
    return true;
  }

  bool Component(const json& j, ComponentSpec& c, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return Fail(where, "a component needs a type");
    c.type = j["type"].get<std::string>();
    // Names match exactly, case included. Keep this list in step with the chain of types in Apply:
    // a name added only here would parse and then build nothing, and one added only there would be
    // refused before Apply runs.
    static const char* kKnown[] = {"TheLevel", "Bob",       "Box",       "Key",   "Coin",          "CoinRing",
                                   "CoinTrail", "RandomDisappear", "Character", "Ball", "LPWWaterChunk", "TweenAnimation",
                                   "Animator"};
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return c.type == k; }) == std::end(kKnown))
      return Fail(where, "unknown component " + c.type);
    if (j.contains("medalGoalAmounts")) {
      const json& m = j["medalGoalAmounts"];
      if (!m.is_array() || m.size() != 3) return Fail(where, "medalGoalAmounts must hold three numbers");
      for (std::size_t i = 0; i < 3; ++i) {
        // FitsInt has to come first, because get<int> throws on a string and narrows a large
        // number without notice.
        if (!FitsInt(m[i]) || m[i].get<int>() < 1 || m[i].get<int>() > 999)
          return Fail(where, "medal goals must be whole numbers from 1 to 999");
        c.medals[i] = m[i].get<int>();
      }
    }
    return Vec(j, "swing", c.swing, where) && Field(j, "period", c.period, where) &&
           Field(j, "playOnStart", c.playOnStart, where) && Field(j, "firstBob", c.firstBob, where) &&
           Field(j, "hasBall", c.hasBall, where);
  }

  // Calls itself once per child object. The root has depth 0, so a maxDepth of 16 allows 17
  // objects in one line of descent, and the test stands before any reading to keep the recursion
  // itself bounded. The node count includes the root and may reach maxNodes exactly.
  bool Node(const json& j, NodeSpec& n, int depth, const std::string& path) {
    if (depth > limits.maxDepth) return Fail(path, "nested deeper than " + std::to_string(limits.maxDepth));
    if (++nodes > limits.maxNodes) return Fail(path, "more than " + std::to_string(limits.maxNodes) + " objects");
    if (!j.is_object()) return Fail(path, "an object must be a JSON object");
    if (!Field(j, "name", n.name, path) || !Field(j, "tag", n.tag, path) || !Field(j, "layer", n.layer, path) ||
        !Field(j, "active", n.active, path) || !Vec(j, "position", n.position, path) ||
        !Vec(j, "rotation", n.rotation, path) || !Vec(j, "scale", n.scale, path))
      return false;
    // Error paths are built from object names, such as /Stage 1/Goal, so the path can grow only
    // after the name has passed its own check. Errors raised above this line carry the parent's
    // path.
    const std::string where = path + "/" + n.name;
    if (n.layer < 0 || n.layer > 31) return Fail(where, "layer must be 0 to 31");
    if (j.contains("shape")) {
      const json& s = j["shape"];
      if (!s.is_object()) return Fail(where, "shape must be an object");
      ShapeSpec shape;
      if (!Field(s, "kind", shape.kind, where) || !Field(s, "material", shape.material, where) ||
          !Vec(s, "size", shape.size, where))
        return false;
      // Apply asks for the shared mesh and material by these names with no check of its own, so an
      // unknown name has to stop here.
      if (!IsKnownMesh(shape.kind)) return Fail(where, "unknown shape " + shape.kind);
      if (!IsKnownMaterial(shape.material)) return Fail(where, "unknown material " + shape.material);
      // Zero is refused and 1000 is accepted. Vec alone would let through negative sizes and sizes
      // up to a million.
      if (!(shape.size.x > 0 && shape.size.y > 0 && shape.size.z > 0) || shape.size.x > 1000 || shape.size.y > 1000 ||
          shape.size.z > 1000)
        return Fail(where, "shape sizes must be from 0 to 1000");
      n.shape = shape;
    }
    if (j.contains("collider")) {
      const json& c = j["collider"];
      if (!c.is_object()) return Fail(where, "collider must be an object");
      ColliderSpec col;
      if (!Field(c, "kind", col.kind, where) || !Vec(c, "size", col.size, where) || !Field(c, "radius", col.radius, where) ||
          !Field(c, "height", col.height, where) || !Vec(c, "center", col.center, where) ||
          !Field(c, "trigger", col.trigger, where) || !Field(c, "bounciness", col.bounciness, where))
        return false;
      // Apply builds a box for any kind that is not sphere or capsule, so a misspelt kind would
      // silently become a box without this test.
      if (col.kind != "box" && col.kind != "sphere" && col.kind != "capsule") return Fail(where, "unknown collider " + col.kind);
      if (!(col.radius > 0) || !(col.height > 0) || !(col.size.x > 0 && col.size.y > 0 && col.size.z > 0))
        return Fail(where, "collider sizes must be positive");
      n.collider = col;
    }
    if (j.contains("body")) {
      const json& b = j["body"];
      if (!b.is_object()) return Fail(where, "body must be an object");
      BodySpec body;
      if (!Field(b, "mass", body.mass, where) || !Field(b, "kinematic", body.kinematic, where) ||
          !Field(b, "useGravity", body.useGravity, where))
        return false;
      if (!(body.mass > 0)) return Fail(where, "mass must be positive");
      n.body = body;
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return Fail(where, "components must be a list");
      for (const json& c : j["components"]) {
        n.components.emplace_back();
        if (!Component(c, n.components.back(), where)) return false;
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return Fail(where, "children must be a list");
      for (const json& c : j["children"]) {
        // The child is added first and filled in place. The reference from back() holds through
        // the recursion because the deeper calls grow the child's own list and not this one.
        n.children.emplace_back();
        if (!Node(c, n.children.back(), depth + 1, where)) return false;
      }
    }
    return true;
  }
};

// ---- building

void Apply(const NodeSpec& n, platform::Object& o) {
  o.name = n.name;
  o.tag = n.tag;
  o.layer = n.layer;
  o.transform().SetLocalPosition(n.position);
  o.transform().SetLocalEulerAngles(n.rotation);
  o.transform().SetLocalScale(n.scale);
  platform::MeshRenderer* look = nullptr;
  if (n.shape) {
    look = &o.AddComponent<platform::MeshRenderer>();
    look->mesh = SharedMesh(n.shape->kind, n.shape->size);
    // Ground that is part of a death zone is striped, so it reads as deadly by pattern too.
    const platform::Object* parent = o.parent();
    const bool deadly = o.tag == game::tags::kDeath || (parent != nullptr && parent->tag == game::tags::kDeath);
    look->sharedMaterial = SharedMaterial(deadly && n.shape->material == "ground" ? "groundDeadly" : n.shape->material);
  }
  platform::RigidBody* body = nullptr;
  if (n.body) {
    body = &o.AddComponent<platform::RigidBody>();
    body->SetMass(n.body->mass);
    body->SetKinematic(n.body->kinematic);
    body->SetUseGravity(n.body->useGravity);
  }
  const bool passer = std::any_of(n.components.begin(), n.components.end(), [](const ComponentSpec& c) { return c.type == "Bob"; });
  platform::Collider* collider = nullptr;
  // A passer's catch body and zone are the passer's own; a collider in the file is ignored.
  if (n.collider && !passer) {
    const ColliderSpec& c = *n.collider;
    if (c.kind == "sphere") {
      auto& sphere = o.AddComponent<platform::SphereCollider>();
      sphere.SetRadius(c.radius);
      collider = &sphere;
    } else if (c.kind == "capsule") {
      auto& capsule = o.AddComponent<platform::CapsuleCollider>();
      capsule.SetRadius(c.radius);
      capsule.SetHeight(c.height);
      collider = &capsule;
    } else {
      auto& box = o.AddComponent<platform::BoxCollider>();
      box.SetSize(c.size);
      collider = &box;
    }
    collider->SetCenter(c.center);
    collider->SetTrigger(c.trigger);
    if (c.bounciness > 0) {
      auto material = std::make_shared<platform::PhysicsMaterial>();
      material->bounciness = c.bounciness;
      collider->SetMaterial(std::move(material));
    }
  }
  for (const ComponentSpec& c : n.components) {
    if (c.type == "TheLevel") {
      o.AddComponent<TheLevel>().medalGoalAmounts = c.medals;
    } else if (c.type == "Bob") {
      auto& bob = o.AddComponent<Bob>();
      bob.firstBob = c.firstBob;
      bob.hasBall = c.hasBall;
      AddPasserAnchors(o);
    } else if (c.type == "Box") {
      o.AddComponent<Box>().body = body;
    } else if (c.type == "Key") {
      // The key's look starts hidden and is switched on from the key's own routine.
      auto& key = o.AddComponent<Key>();
      if (look) {
        look->SetEnabled(false);
        key.mesh = look;
      }
      if (auto* sphere = dynamic_cast<platform::SphereCollider*>(collider)) {
        sphere->SetEnabled(false);
        key.trigger = sphere;
      }
    } else if (c.type == "Coin") {
      o.AddComponent<Coin>();
    } else if (c.type == "CoinRing") {
      o.AddComponent<CoinRing>().ringBurst = &RingBurstTemplate();
    } else if (c.type == "CoinTrail") {
      o.AddComponent<CoinTrail>();
    } else if (c.type == "RandomDisappear") {
      o.AddComponent<RandomDisappear>();
    } else if (c.type == "Character") {
      o.AddComponent<Character>();
    } else if (c.type == "Ball") {
      o.AddComponent<Ball>();
    } else if (c.type == "LPWWaterChunk") {
      o.AddComponent<LPWWaterChunk>();
    } else if (c.type == "TweenAnimation") {
      auto& t = o.AddComponent<TweenAnimation>();
      t.swing = c.swing;
      t.period = c.period;
      t.playOnStart = c.playOnStart;
    } else if (c.type == "Animator") {
      o.AddComponent<platform::Animator>();
    }
  }
  for (const NodeSpec& child : n.children) Apply(child, platform::CreateObject(child.name, &o));
  if (passer) AddPasserBody(o);
  if (o.tag == tags::kPipe) AddPipeLook(o);
  // Activity last, so children are built under an active parent and keep their own flags.
  o.SetActive(n.active);
}
}  // namespace

// Callers tell success by tmpl, which stays null on every early return, with the reason in error.
// The size is tested before the JSON reader sees the text.
LevelTemplateResult ParseLevelTemplate(const std::string& text, const LevelFileLimits& limits) {
  LevelTemplateResult result;
  if (text.size() > limits.maxBytes) {
    result.error = "file is over " + std::to_string(limits.maxBytes) + " bytes";
    return result;
  }
  // Each object level takes at most a few JSON levels (its children list, its components and
  // their lists), and each object at most a few dozen values.
  const platform::JsonLimits jsonLimits{.maxBytes = limits.maxBytes, .maxDepth = 4 * limits.maxDepth + 8,
                                        .maxValues = 64 * static_cast<std::size_t>(limits.maxNodes)};
  // With the default limits the reader accepts 72 levels of nesting (4 * 16 + 8) and 262144 values
  // (64 * 4096), so an oversized tree is stopped before Parser begins to count objects.
  auto parsed = platform::JsonReader::Parse(text, "level", jsonLimits, &result.error);
  if (!parsed) return result;
  const json& j = *parsed;
  auto root = std::make_shared<NodeSpec>();
  Parser parser{limits};
  if (!parser.Node(j, *root, 0, "")) {
    result.error = parser.error;
    return result;
  }
  auto tmpl = std::make_shared<platform::Template>();
  tmpl->name = root->name;
  // The lambda holds a share of the specs, so they outlive this function and last as long as the
  // template does.
  tmpl->build = [root](platform::Object& o) { Apply(*root, o); };
  result.tmpl = std::move(tmpl);
  return result;
}

// Puts the path in front of each reason, since ParseLevelTemplate sees only the text and cannot
// name the file.
LevelTemplateResult LoadLevelTemplate(const std::string& path, const LevelFileLimits& limits) {
  std::string why;
  auto bytes = platform::ReadFile(path, limits.maxBytes, &why);
  if (!bytes) return {nullptr, path + ": cannot be read: " + why};
  auto result = ParseLevelTemplate(*bytes, limits);
  if (!result.tmpl) result.error = path + ": " + result.error;
  return result;
}

}  // namespace game
