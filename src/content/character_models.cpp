/*
 * Builds the game's characters and balls out of scaled primitive meshes, with no model assets.
 * Catalogue describes each character as a Look, and Model wraps that in a template whose build
 * function later creates the legs, torso, head, arms and face, runs the outfit callback and hands
 * the moving parts to the rig. The outfit helpers place parts relative to the sizes held in Build,
 * so one hat fits heads of different sizes. Balls are assembled from sphere patches and spots in
 * BuildBallModel. Meshes and plain colours come from caches that last for the whole run and are
 * shared between models, so they must not be edited for one model alone.
 */
#include "content/character_models.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/character_rig.h"
#include "content/shared_looks.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec3;
using platform::Vec4;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshPtr;
namespace prim = platform::render::primitives;
constexpr float kPi = 3.14159265f;

// ---- shared meshes and materials

// One material per colour: parts of the same colour on any model batch together.
MaterialPtr Paint(Vec4 c) {
  // The key is the exact four floats, alpha included, so colours that differ in the last digit get
  // separate materials. Changing a returned material recolours each part painted with it.
  static std::map<std::array<float, 4>, MaterialPtr> cache;
  auto& m = cache[{c.r, c.g, c.b, c.a}];
  if (!m) m = std::make_shared<Material>("paint", c);
  return m;
}

// Unit meshes (1 across, 1 high) scaled per part, so every model reuses the same few meshes.
MeshPtr Unit(const std::string& kind) {
  // Each kind is created on first use. An unknown name falls through to a plain box, which is then
  // cached under that name.
  static std::map<std::string, MeshPtr> cache;
  auto& m = cache[kind];
  if (m) return m;
  if (kind == "sphere") m = prim::Sphere(0.5f, 20, 14);
  else if (kind == "rbox") m = prim::RoundedBox(Vec3(1.0f), 0.22f, 3);
  else if (kind == "box") m = prim::Box(Vec3(1.0f));
  else if (kind == "cyl") m = prim::Cylinder(0.5f, 1.0f, 20);
  else if (kind == "capsule") m = prim::Capsule(0.5f, 2.0f, 16, 6);
  else if (kind == "cone") m = prim::Cone(0.5f, 1.0f, 20);  // base at 0, tip at 1
  else if (kind == "torus") m = prim::Torus(0.5f, 0.12f, 28, 10);
  else if (kind == "ring") m = prim::Torus(0.5f, 0.05f, 28, 8);
  else m = prim::Box(Vec3(1.0f));
  return m;
}

// A zero rotation is skipped, which leaves the new object's own default rotation in place.
Object& Node(const std::string& name, Object& parent, Vec3 pos = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
  Object& o = platform::CreateObject(name, &parent);
  o.transform().SetLocalPosition(pos);
  if (euler != Vec3(0.0f)) o.transform().SetLocalEulerAngles(euler);
  return o;
}

// A drawn part: `size` is its extent along x, y, z (a capsule's y is its full height, a cone's
// `pos` is its base).
Object& Part(Object& parent, const std::string& kind, Vec3 pos, Vec3 size, Vec4 colour, Vec3 euler = Vec3(0.0f)) {
  Object& o = Node(kind, parent, pos, euler);
  // The shared capsule is 2 high where the other solids are 1, so its y scale is halved. A leg of
  // height 0.4 gets scale 0.2, and 0.2 times 2 is 0.4 again.
  o.transform().SetLocalScale(kind == "capsule" ? Vec3(size.x, size.y * 0.5f, size.z) : size);
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = Unit(kind);
  r.sharedMaterial = Paint(colour);
  return o;
}

// A point on the front (-z) of an ellipsoid of half-extents `e`, at fractions (u, v) of its
// half width and height; `out` pushes it outwards along z.
Vec3 Front(Vec3 e, float u, float v, float out = 1.0f) {
  // Solves the ellipsoid equation for depth. At u = 0.34, v = 0.08 the root of 1 - 0.1156 - 0.0064
  // is about 0.937, so the point lies at 94% of the half depth. The clamp puts points outside the
  // outline at depth 0 instead of taking the root of a negative number.
  const float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
  // A factor below 1 sinks the part's centre into the head and one above 1 lifts it off the
  // surface, which is how layered features are kept in order.
  return {u * e.x, v * e.y, -z * e.z * out};
}

Vec4 C(float r, float g, float b) { return {r, g, b, 1}; }

const Vec4 kInk = C(0.12f, 0.1f, 0.16f);
const Vec4 kWhite = C(1, 1, 1);
const Vec4 kBlush = C(1.0f, 0.55f, 0.6f);
const Vec4 kGold = C(1.0f, 0.8f, 0.2f);

// ---- the model's frame

enum class Body { Round, Tall, Boxy, Gown, Pear, Blob };

// Working data for one build, passed to the outfit helpers. The pointers do not own their objects,
// and Model fills them all before the outfit callback runs.
struct Build {
  Object* root = nullptr;
  Object* body = nullptr;   // pivot at the feet: the rig bobs, leans and squashes it
  Object* torso = nullptr;  // at the torso's centre
  Object* head = nullptr;   // pivot at the neck; `face` is the head's centre
  Object* face = nullptr;
  Object* armL = nullptr;
  Object* armR = nullptr;
  // Full extents, not half ones; helpers that need a radius multiply by 0.5 themselves.
  Vec3 torsoSize{1.0f};
  Vec3 headSize{0.9f};  // ellipsoid extents of the head (or of the blob's upper half)
  Vec4 skin{1.0f};
};

// The recipe for one character. Catalogue fills it by position as body, main, skin, shoes, so the
// order of the first four fields must not change without changing each entry there.
struct Look {
  Body body = Body::Round;
  Vec4 main, skin, shoes = kInk;
  // Height and width multiply a base torso of 0.95 by 1.0 by 0.8; width scales the depth too.
  float height = 1;  // torso height
  float width = 1;
  float headSize = 0.92f;
  bool boxHead = false;
  bool legs = true;
  bool face = true;  // eyes, cheeks and a smile on the head's front
  bool cheeks = true;
  Vec4 hands{0, 0, 0, 0};  // transparent = skin
  // Runs after the frame and the standard face exist. An empty function means no outfit.
  std::function<void(Build&)> dress;
};

// Spread and height are fractions of the head's half extents, while part sizes scale with its half
// width. White, pupil and glint are centred at 0.9, 0.97 and 1.01 of the surface depth, so each
// shows in front of the one before.
void Eyes(Build& b, float spread, float up, float size, bool cheeks) {
  const Vec3 e = b.headSize * 0.5f;
  const float r = e.x;
  for (int side = -1; side <= 1; side += 2) {
    const float u = spread * static_cast<float>(side);
    Part(*b.face, "sphere", Front(e, u, up, 0.9f), Vec3(0.3f, 0.38f, 0.16f) * r * size * 1.05f, kWhite);
    // Pupils look a little towards +x, where the throw goes.
    Part(*b.face, "sphere", Front(e, u + 0.05f, up - 0.02f, 0.97f), Vec3(0.18f, 0.24f, 0.1f) * r * size, kInk);
    Part(*b.face, "sphere", Front(e, u + 0.09f, up + 0.07f, 1.01f), Vec3(0.07f) * r * size, kWhite);
    // Cheeks keep their own sideways position of 0.58 and ignore the size factor, so bigger eyes
    // do not move or enlarge them.
    if (cheeks) Part(*b.face, "sphere", Front(e, 0.58f * static_cast<float>(side), up - 0.38f, 0.88f),
                     Vec3(0.26f, 0.15f, 0.12f) * r, kBlush);
  }
}

// A negative height puts the mouth below the face centre. The width stretches the ring along x
// only, so a wide smile does not become a taller one.
void Smile(Build& b, float up, float width = 1) {
  const Vec3 e = b.headSize * 0.5f;
  const float r = e.x;
  // A ring stood up against the face and sunk into it: only its lower arc shows, as a smile.
  const Vec3 at = Front(e, 0, up, 0.86f);
  Part(*b.face, "ring", at + Vec3(0, 0.12f * r, 0), Vec3(0.36f * r * width, 0.36f * r, 0.36f * r), kInk, {80, 0, 0});
}

// Builds the frame of a model: feet, body, head and arms, then the face and the outfit.
std::shared_ptr<platform::Template> Model(int index, Look look) {
  auto t = std::make_shared<platform::Template>();
  t->name = "Character" + std::to_string(index);
  // Index and look are captured by value, because the template is built later, when the list from
  // Catalogue is gone.
  t->build = [index, look](Object& root) {
    Build b;
    b.root = &root;
    b.skin = look.skin;
    Object& body = Node("Body", root);  // child 0: the game finds the animator here
    auto& animator = body.AddComponent<platform::Animator>();
    b.body = &body;
    // The height at which the torso starts. Figures without legs keep a small gap of 0.08 above
    // the ground.
    const float legTop = look.legs ? 0.32f : 0.08f;
    if (look.legs) {
      // Legs hang from the root and not from the body, so they stay planted when the rig moves the
      // body. They are added after the body, which has to remain child 0.
      for (int side = -1; side <= 1; side += 2) {
        const float x = 0.2f * look.width * static_cast<float>(side);
        // Scaling the colour but not the alpha darkens the trousers to 72% of the main colour and
        // keeps them opaque.
        Part(root, "capsule", {x, 0.2f, 0}, {0.2f, 0.4f, 0.2f}, Vec4(Vec3(look.main) * 0.72f, 1));
        Part(root, "sphere", {x + 0.03f, 0.07f, -0.06f}, {0.3f, 0.18f, 0.38f}, look.shoes);
      }
    }
    // With height 1.2 and width 0.9 the torso is 0.855 wide, 1.2 high and 0.72 deep, and its
    // centre sits at 0.32 + 0.6 = 0.92 above the feet.
    const float w = 0.95f * look.width, h = 1.0f * look.height, d = 0.8f * look.width;
    b.torsoSize = {w, h, d};
    Object& torso = Node("Torso", body, {0, legTop + h * 0.5f, 0});
    b.torso = &torso;
    // The drawn shape may exceed the nominal torso size, but shoulders, head and outfits are
    // placed from the nominal size in all cases.
    switch (look.body) {
      case Body::Round: Part(torso, "sphere", Vec3(0), {w * 1.08f, h * 1.08f, d}, look.main); break;
      case Body::Tall: Part(torso, "capsule", Vec3(0), {w * 0.92f, h * 1.05f, d * 0.95f}, look.main); break;
      case Body::Boxy: Part(torso, "rbox", Vec3(0), {w, h, d}, look.main); break;
      case Body::Gown:
        // The cone's origin is its base. Dropping it by half the torso and the leg height brings
        // the hem down to the level of the feet.
        Part(torso, "cone", {0, -h * 0.5f - legTop, 0}, {w * 1.35f, h * 1.5f, d * 1.35f}, look.main);
        Part(torso, "sphere", {0, h * 0.25f, 0}, {w * 0.75f, h * 0.6f, d * 0.75f}, look.main);
        break;
      case Body::Pear:
        Part(torso, "sphere", {0, -h * 0.12f, 0}, {w * 1.2f, h * 0.85f, d * 1.05f}, look.main);
        Part(torso, "sphere", {0, h * 0.22f, 0}, {w * 0.8f, h * 0.7f, d * 0.8f}, look.main);
        break;
      case Body::Blob:
        // One capsule forms body and head: it reaches from 0.525 of the height below the torso
        // centre to 1.025 above it.
        Part(torso, "capsule", {0, h * 0.25f, 0}, {w * 1.15f, h * 1.55f, d * 1.05f}, look.main);
        break;
    }
    const float torsoTop = legTop + h;
    // Head: big, toy-like; a blob wears its face on the upper body instead.
    const float hs = look.headSize;
    // No head part is drawn for a blob. The head size is derived from the torso instead, so Front
    // still finds a surface to place the face on.
    if (look.body == Body::Blob) {
      b.headSize = {w * 1.1f, w * 1.1f, d * 1.14f};
      b.head = &Node("Head", body, {0, legTop + h * 0.95f, 0});
      b.face = &Node("Face", *b.head, {0, 0, 0});
    } else {
      b.headSize = look.boxHead ? Vec3(hs * 1.05f, hs * 0.85f, hs * 0.85f) : Vec3(hs, hs * 0.96f, hs * 0.92f);
      // The neck pivot is sunk 0.06 into the torso, so no gap opens when the head turns.
      b.head = &Node("Head", body, {0, torsoTop - 0.06f, 0});
      // The face node sits a little under half the head height above the neck. For the default
      // size of 0.92 the head is about 0.88 high and its centre about 0.42 above the pivot.
      b.face = &Node("Face", *b.head, {0, b.headSize.y * 0.48f, 0});
      Part(*b.face, look.boxHead ? "rbox" : "sphere", Vec3(0), b.headSize, look.skin);
    }
    // Arms hang from the shoulders; the rig turns them about z.
    const Vec4 hands = look.hands.a > 0 ? look.hands : look.skin;
    const float shoulderY = look.body == Body::Blob ? legTop + h * 0.7f : torsoTop - 0.22f;
    const float shoulderX = look.body == Body::Gown ? w * 0.4f : w * 0.47f;
    for (int side = -1; side <= 1; side += 2) {
      // The node is the shoulder and its parts hang below it, so turning the node swings the hand
      // in an arc. ArmL is the arm at -x.
      Object& arm = Node(side < 0 ? "ArmL" : "ArmR", body, {shoulderX * static_cast<float>(side), shoulderY, 0});
      Part(arm, "capsule", {0, -0.3f, 0}, {0.19f, 0.62f, 0.19f}, look.main);
      Part(arm, "sphere", {0, -0.63f, 0}, Vec3(0.24f), hands);
      (side < 0 ? b.armL : b.armR) = &arm;
    }
    // Characters with their own kind of face switch this off and draw eyes or mouth in their
    // outfit.
    if (look.face) {
      Eyes(b, look.boxHead ? 0.36f : 0.34f, 0.08f, 1, look.cheeks);
      Smile(b, -0.34f);
    }
    // Called once sizes and pivots are final. The callback may change the head size in Build,
    // which affects only the helpers it calls afterwards.
    if (look.dress) look.dress(b);
    // The rig gets the pivots collected above. The phase grows by 1.37 per index, so neighbouring
    // characters differ in phase.
    auto& rig = root.AddComponent<CharacterRig>();
    rig.animator = &animator;
    rig.body = b.body;
    rig.head = b.head;
    rig.armL = b.armL;
    rig.armR = b.armR;
    rig.phase = static_cast<float>(index) * 1.37f;
  };
  return t;
}

// ---- hats and accessories, placed on the head (its centre is `face`, its extents `headSize`)

float Top(const Build& b) { return b.headSize.y * 0.5f; }
// Half the head's width, the unit in which most headwear is measured. Top is the matching height
// of the head above the face centre.
float HeadR(const Build& b) { return b.headSize.x * 0.5f; }

// The dome is 2.08 half widths across against the head's 2, so the head does not show through at
// the sides. The peak sits towards -z and is turned 20 degrees to one side.
void Cap(Build& b, Vec4 colour, Vec4 brim) {
  const float r = HeadR(b);
  Part(*b.face, "sphere", {0, r * 0.28f, 0.02f}, {r * 2.08f, r * 1.5f, r * 2.0f}, colour);
  Part(*b.face, "cyl", {r * 0.2f, r * 0.62f, -r * 0.8f}, {r * 1.3f, r * 0.08f, r * 0.9f}, brim, {-8, 20, 0});
  Part(*b.face, "sphere", {0, r * 1.02f, 0}, Vec3(r * 0.22f), brim);
}

void TopHat(Build& b, Vec4 colour, Vec4 band) {
  const float r = HeadR(b), y = Top(b) * 0.78f;
  // All three cylinders share a roll of 6 degrees, and their sideways offsets follow that lean:
  // 0.7 up times sin 6° is about 0.07, the shift of the crown below. Changing the angle means
  // changing the offsets.
  Part(*b.face, "cyl", {0, y, 0}, {r * 2.3f, r * 0.1f, r * 2.3f}, colour, {0, 0, 6});
  Part(*b.face, "cyl", {-r * 0.07f, y + r * 0.7f, 0}, {r * 1.4f, r * 1.4f, r * 1.4f}, colour, {0, 0, 6});
  Part(*b.face, "cyl", {-r * 0.02f, y + r * 0.22f, 0}, {r * 1.44f, r * 0.28f, r * 1.44f}, band, {0, 0, 6});
}

void Crown(Build& b, Vec4 gem) {
  const float r = HeadR(b), y = Top(b) * 0.82f;
  Part(*b.face, "cyl", {0, y + r * 0.15f, 0}, {r * 1.35f, r * 0.4f, r * 1.35f}, kGold);
  for (int i = 0; i < 5; ++i) {
    // Runs from 207 to 333 degrees in five even steps, where the sine is negative and so z faces
    // front. The middle point, at 270 degrees, is dead centre.
    const float a = kPi * (0.15f + 0.175f * static_cast<float>(i)) + kPi;  // across the front half
    const Vec3 at{std::cos(a) * r * 0.62f, y + r * 0.32f, std::sin(a) * r * 0.62f};
    Part(*b.face, "cone", at, {r * 0.32f, r * 0.5f, r * 0.32f}, kGold);
    Part(*b.face, "sphere", at + Vec3(0, r * 0.52f, 0), Vec3(r * 0.14f), kGold);
  }
  Part(*b.face, "sphere", {0, y + r * 0.15f, -r * 0.68f}, {r * 0.26f, r * 0.26f, r * 0.12f}, gem);
}

// The cuff is slightly wider than the dome, 2.12 against 2.08, so it stands out as a rolled edge.
void Beanie(Build& b, Vec4 colour, Vec4 cuff, Vec4 pompom) {
  const float r = HeadR(b);
  Part(*b.face, "sphere", {0, r * 0.3f, 0}, {r * 2.08f, r * 1.65f, r * 2.02f}, colour);
  Part(*b.face, "torus", {0, r * 0.42f, 0}, {r * 2.12f, r * 1.0f, r * 2.06f}, cuff);
  Part(*b.face, "sphere", {0, r * 1.2f, 0}, Vec3(r * 0.55f), pompom);
}

void PartyHat(Build& b, Vec4 colour, Vec4 dots, Vec4 pompom) {
  const float r = HeadR(b), y = Top(b) * 0.7f;
  // The node carries the tilt, and the parts are placed along the untilted hat. The pompom at 1.9
  // therefore meets the tip of a cone 1.9 high.
  Object& hat = Node("PartyHat", *b.face, {r * 0.12f, y, 0}, {0, 0, -12});
  Part(hat, "cone", Vec3(0), {r * 1.1f, r * 1.9f, r * 1.1f}, colour);
  // Dots lie on the cone's slope. At height 0.5 the cone's radius is 0.55 · (1 - 0.5 / 1.9), about
  // 0.41, and this dot is about 0.42 from the axis.
  Part(hat, "sphere", {-r * 0.2f, r * 0.5f, -r * 0.37f}, Vec3(r * 0.2f), dots);
  Part(hat, "sphere", {r * 0.18f, r * 0.95f, -r * 0.25f}, Vec3(r * 0.17f), dots);
  Part(hat, "sphere", {0, r * 1.9f, 0}, Vec3(r * 0.42f), pompom);
}

void Headband(Build& b, Vec4 colour, Vec4 tails) {
  const float r = HeadR(b);
  // Narrower than the head's full width because it sits above the widest point, where the head
  // already curves in.
  Part(*b.face, "torus", {0, r * 0.5f, 0}, {r * 1.82f, r * 1.2f, r * 1.76f}, colour, {0, 0, -6});
  Part(*b.face, "sphere", {r * 0.9f, r * 0.55f, r * 0.3f}, {r * 0.5f, r * 0.22f, r * 0.2f}, tails, {0, 0, -30});
}

// The rings use the same sideways 0.34 and height 0.08 as the standard eyes of a round head, so
// those need to change together. Turning a ring 90 degrees about x stands it upright, facing
// front.
void Glasses(Build& b, Vec4 frame, float up = 0.08f) {
  const Vec3 e = b.headSize * 0.5f;
  for (int side = -1; side <= 1; side += 2)
    Part(*b.face, "ring", Front(e, 0.34f * static_cast<float>(side), up, 1.02f), Vec3(e.x * 0.62f, e.x * 0.62f, e.x * 0.62f), frame,
         {90, 0, 0});
  Part(*b.face, "cyl", Front(e, 0, up + 0.04f, 1.06f), {e.x * 0.1f, e.x * 0.1f, e.x * 0.1f}, frame, {0, 0, 90});
}

// The lenses are larger than the eye whites and lie further out than the glints, 1.04 against
// 1.01, so they cover the standard eyes.
void Shades(Build& b, Vec4 lens) {
  const Vec3 e = b.headSize * 0.5f;
  for (int side = -1; side <= 1; side += 2)
    Part(*b.face, "sphere", Front(e, 0.33f * static_cast<float>(side), 0.1f, 1.04f), {e.x * 0.58f, e.x * 0.44f, e.x * 0.16f}, lens);
  Part(*b.face, "box", Front(e, 0, 0.16f, 1.1f), {e.x * 0.3f, e.x * 0.07f, e.x * 0.07f}, lens);
}

void Scarf(Build& b, Vec4 colour, Vec4 stripe) {
  // The head's local height is the neck level in body space. The scarf hangs from the body, so it
  // uses the same space and does not turn with the head.
  const float w = b.torsoSize.x, top = b.head->transform().localPosition().y;
  Part(*b.body, "torus", {0, top + 0.02f, 0}, {w * 0.95f, 0.9f, w * 0.85f}, colour);
  Part(*b.body, "rbox", {w * 0.22f, top - 0.25f, -b.torsoSize.z * 0.45f}, {0.2f, 0.45f, 0.08f}, colour, {0, 0, 8});
  Part(*b.body, "box", {w * 0.23f, top - 0.4f, -b.torsoSize.z * 0.5f}, {0.21f, 0.06f, 0.06f}, stripe, {0, 0, 8});
}

void BowTie(Build& b, Vec4 colour) {
  // Read from the head pivot so that the bow follows the torso height of each character.
  const float top = b.head->transform().localPosition().y;
  const float z = -b.torsoSize.z * 0.42f;
  Part(*b.body, "cone", {-0.02f, top - 0.1f, z}, {0.2f, 0.2f, 0.12f}, colour, {0, 0, 90});
  Part(*b.body, "cone", {0.02f, top - 0.1f, z}, {0.2f, 0.2f, 0.12f}, colour, {0, 0, -90});
  Part(*b.body, "sphere", {0, top - 0.1f, z - 0.02f}, Vec3(0.1f), colour);
}

// The scale changes width and height but not depth. The centre at 0.8 of the half depth plus a
// half thickness of 0.3 reaches 1.1, just in front of the torso.
void Belly(Build& b, Vec4 colour, float scale = 1) {
  const Vec3 e = b.torsoSize * 0.5f;
  // Sits proud of the torso's front, so none of the body shows through it.
  Part(*b.torso, "sphere", {0, -e.y * 0.1f, -e.z * 0.8f}, Vec3(e.x * 1.2f * scale, e.y * 1.3f * scale, e.z * 0.6f), colour);
}

void Ears(Build& b, Vec4 outer, Vec4 inner, bool tall) {
  const float r = HeadR(b);
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    if (tall) {
      // Tall ears get a pivot at their base so that the outer and inner parts lean outwards
      // together.
      Object& ear = Node("Ear", *b.face, {s * r * 0.42f, r * 0.75f, 0}, {0, 0, -s * 10});
      Part(ear, "capsule", {0, r * 0.75f, 0}, {r * 0.48f, r * 1.7f, r * 0.3f}, outer);
      Part(ear, "capsule", {0, r * 0.75f, -r * 0.12f}, {r * 0.26f, r * 1.3f, r * 0.1f}, inner);
    } else {
      Part(*b.face, "sphere", {s * r * 0.72f, r * 0.72f, 0}, {r * 0.62f, r * 0.62f, r * 0.35f}, outer);
      // Moved forward just enough to be seen: its front is at 0.12 + 0.075 = 0.195, while the
      // outer ear ends at 0.175.
      Part(*b.face, "sphere", {s * r * 0.72f, r * 0.72f, -r * 0.12f}, {r * 0.36f, r * 0.36f, r * 0.15f}, inner);
    }
  }
}

void Antennae(Build& b, Vec4 stalk, Vec4 tip, int count) {
  const float r = HeadR(b), top = Top(b);
  for (int i = 0; i < count; ++i) {
    // One antenna stands in the middle; two give -1 and +1, one on each side. The formula is
    // centred for those two counts, and a third would land at +3.
    const float s = count == 1 ? 0.0f : (static_cast<float>(i) - 0.5f) * 2;
    Object& a = Node("Antenna", *b.face, {s * r * 0.35f, top * 0.9f, 0}, {0, 0, -s * 18});
    Part(a, "cyl", {0, r * 0.35f, 0}, {r * 0.08f, r * 0.7f, r * 0.08f}, stalk);
    Part(a, "sphere", {0, r * 0.75f, 0}, Vec3(r * 0.3f), tip);
  }
}

// The roll changes sign with the side, so the outer ends of both halves point up.
void Moustache(Build& b, Vec4 colour) {
  const Vec3 e = b.headSize * 0.5f;
  for (int side = -1; side <= 1; side += 2)
    Part(*b.face, "sphere", Front(e, 0.17f * static_cast<float>(side), -0.22f, 1.0f), {e.x * 0.5f, e.x * 0.2f, e.x * 0.2f}, colour,
         {0, 0, 14.0f * static_cast<float>(side)});
}

void Nose(Build& b, Vec4 colour, float size = 0.22f) {
  Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0, -0.1f, 1.0f), Vec3(HeadR(b) * size), colour);
}

// The back is +z. The bag is shifted a little towards -x, and two straps cross the chest on the -z
// side.
void Backpack(Build& b, Vec4 colour, Vec4 flap) {
  const Vec3 e = b.torsoSize * 0.5f;
  Part(*b.torso, "rbox", {-e.x * 0.2f, e.y * 0.05f, e.z * 0.95f}, {e.x * 1.5f, e.y * 1.4f, e.z * 0.9f}, colour);
  Part(*b.torso, "rbox", {-e.x * 0.2f, e.y * 0.45f, e.z * 0.95f}, {e.x * 1.55f, e.y * 0.5f, e.z * 0.95f}, flap);
  for (int side = -1; side <= 1; side += 2)
    Part(*b.torso, "box", {e.x * 0.45f * static_cast<float>(side), e.y * 0.1f, -e.z * 0.92f}, {0.09f, e.y * 1.5f, 0.04f}, flap);
}

// ---- the catalogue: pairs share a theme and differ in body, colour and headwear

std::vector<Look> Catalogue() {
  const Vec4 fair = C(1.0f, 0.85f, 0.72f), tan = C(0.86f, 0.62f, 0.45f), brown = C(0.58f, 0.4f, 0.28f);
  // The position in this list is the character's index and also sets its name and rig phase, so
  // reordering entries changes which character an index means. The count must cover the highest
  // index written below, 23.
  std::vector<Look> l(kCharacterModelCount);
  // 0, 1 — sport
  l[0] = {Body::Round, C(0.96f, 0.33f, 0.3f), fair, C(0.2f, 0.45f, 0.95f)};
  l[0].dress = [](Build& b) { Cap(b, C(0.2f, 0.45f, 0.95f), kWhite); };
  l[1] = {Body::Tall, C(0.12f, 0.72f, 0.72f), tan, C(1.0f, 0.55f, 0.15f)};
  l[1].height = 1.2f;
  l[1].width = 0.9f;
  // The outfit callbacks run at build time, long after this function has returned, so they work
  // from the Build they are given and capture nothing from here unless by value.
  l[1].dress = [](Build& b) {
    Headband(b, kWhite, C(1.0f, 0.55f, 0.15f));
    Part(*b.torso, "box", {0, 0.05f, -b.torsoSize.z * 0.47f}, {0.26f, 0.26f, 0.05f}, kWhite);
  };
  // 2, 3 — party
  l[2] = {Body::Pear, C(1.0f, 0.8f, 0.22f), fair, C(0.55f, 0.3f, 0.85f)};
  l[2].dress = [](Build& b) { PartyHat(b, C(0.95f, 0.3f, 0.6f), kWhite, C(0.3f, 0.85f, 1.0f)); };
  l[3] = {Body::Boxy, C(1.0f, 0.5f, 0.72f), brown, C(0.3f, 0.3f, 0.35f)};
  l[3].height = 1.1f;
  l[3].dress = [](Build& b) {
    PartyHat(b, C(0.2f, 0.8f, 0.75f), C(1.0f, 0.85f, 0.2f), C(1.0f, 0.85f, 0.2f));
    Glasses(b, C(0.55f, 0.25f, 0.85f));
  };
  // 4, 5 — royals
  l[4] = {Body::Round, C(0.55f, 0.32f, 0.88f), fair, kGold};
  l[4].width = 1.1f;
  l[4].dress = [](Build& b) {
    Crown(b, C(0.95f, 0.2f, 0.3f));
    // Finds the neck level in body space, where the collar is attached.
    const float top = b.head->transform().localPosition().y;
    Part(*b.body, "torus", {0, top, 0}, {b.torsoSize.x * 0.8f, 1.1f, b.torsoSize.x * 0.72f}, kWhite);
  };
  l[5] = {Body::Gown, C(0.98f, 0.55f, 0.78f), tan, kGold};
  l[5].legs = false;
  l[5].height = 1.15f;
  l[5].dress = [](Build& b) {
    // The hair is larger than the head but pushed back: its front ends at 0.70 half widths, while
    // the face reaches 0.92, so the face stays clear.
    const float r = HeadR(b);
    Part(*b.face, "sphere", {0, r * 0.1f, r * 0.25f}, {r * 2.15f, r * 2.0f, r * 1.9f}, C(0.45f, 0.25f, 0.15f));  // hair
    Part(*b.face, "ring", {0, Top(b) * 0.85f, 0}, {r * 1.2f, r * 1.6f, r * 1.2f}, kGold, {-10, 0, 0});
    Part(*b.face, "sphere", {0, Top(b) * 1.05f, -r * 0.5f}, Vec3(r * 0.25f), C(0.3f, 0.8f, 1.0f));
  };
  // 6, 7 — winter
  l[6] = {Body::Round, C(0.5f, 0.78f, 1.0f), fair, C(0.9f, 0.2f, 0.3f)};
  l[6].dress = [](Build& b) {
    Beanie(b, C(0.92f, 0.22f, 0.3f), kWhite, kWhite);
    Scarf(b, C(0.92f, 0.22f, 0.3f), kWhite);
  };
  l[7] = {Body::Tall, C(0.16f, 0.2f, 0.36f), C(0.16f, 0.2f, 0.36f), C(1.0f, 0.6f, 0.1f)};
  l[7].shoes = C(1.0f, 0.6f, 0.15f);
  l[7].height = 1.15f;
  l[7].dress = [](Build& b) {
    Belly(b, kWhite);
    const float r = HeadR(b);
    Part(*b.face, "sphere", {0, -r * 0.15f, -r * 0.25f}, {r * 1.6f, r * 1.2f, r * 1.6f}, kWhite);  // face patch
    // A cone points along +y, and -90 degrees about x turns the tip to -z, out of the face as a
    // beak.
    Part(*b.face, "cone", Front(b.headSize * 0.5f, 0, -0.2f, 0.95f), {r * 0.35f, r * 0.45f, r * 0.35f}, C(1.0f, 0.6f, 0.15f),
         {-90, 0, 0});
    Scarf(b, C(0.3f, 0.8f, 0.45f), kWhite);
  };
  // 8, 9 — bear and bunny
  l[8] = {Body::Round, C(0.66f, 0.43f, 0.26f), C(0.66f, 0.43f, 0.26f), C(0.95f, 0.8f, 0.6f)};
  l[8].width = 1.1f;
  l[8].dress = [](Build& b) {
    Belly(b, C(0.95f, 0.8f, 0.6f));
    Ears(b, C(0.66f, 0.43f, 0.26f), C(0.95f, 0.75f, 0.6f), false);
    // The muzzle reaches roughly as far as the surface of the head's front, and the nose below is
    // centred there, so the nose shows in front of it.
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0, -0.3f, 0.82f), Vec3(HeadR(b) * 0.75f, HeadR(b) * 0.55f, HeadR(b) * 0.4f),
         C(0.95f, 0.8f, 0.6f));
    Nose(b, kInk, 0.25f);
  };
  l[9] = {Body::Tall, C(0.96f, 0.94f, 1.0f), C(0.96f, 0.94f, 1.0f), C(1.0f, 0.6f, 0.7f)};
  l[9].height = 1.05f;
  l[9].width = 0.9f;
  l[9].shoes = C(1.0f, 0.6f, 0.7f);
  l[9].dress = [](Build& b) {
    Ears(b, C(0.96f, 0.94f, 1.0f), C(1.0f, 0.6f, 0.7f), true);
    Nose(b, C(1.0f, 0.5f, 0.6f), 0.18f);
    BowTie(b, C(0.3f, 0.6f, 1.0f));
  };
  // 10, 11 — gentlefolk
  l[10] = {Body::Tall, C(0.24f, 0.24f, 0.32f), fair, C(0.9f, 0.2f, 0.25f)};
  l[10].height = 1.2f;
  l[10].dress = [](Build& b) {
    TopHat(b, C(0.14f, 0.13f, 0.18f), C(0.9f, 0.2f, 0.25f));
    BowTie(b, C(0.9f, 0.2f, 0.25f));
    Part(*b.torso, "box", {0, -0.05f, -b.torsoSize.z * 0.44f}, {0.22f, b.torsoSize.y * 0.6f, 0.05f}, kWhite);
    // A single ring around the eye at +x, placed with the same fractions as that eye.
    Part(*b.face, "ring", Front(b.headSize * 0.5f, 0.34f, 0.08f, 1.04f), Vec3(HeadR(b) * 0.66f), kGold, {90, 0, 0});
  };
  l[11] = {Body::Boxy, C(0.88f, 0.62f, 0.24f), tan, C(0.45f, 0.28f, 0.16f)};
  l[11].width = 1.1f;
  l[11].height = 0.95f;
  l[11].dress = [](Build& b) {
    const float r = HeadR(b), y = Top(b) * 0.75f;
    Part(*b.face, "cyl", {0, y, 0}, {r * 2.2f, r * 0.1f, r * 2.2f}, C(0.4f, 0.25f, 0.15f));
    Part(*b.face, "sphere", {0, y, 0}, {r * 1.5f, r * 1.3f, r * 1.5f}, C(0.4f, 0.25f, 0.15f));  // bowler
    Moustache(b, C(0.35f, 0.2f, 0.12f));
    BowTie(b, C(0.25f, 0.7f, 0.4f));
  };
  // 12, 13 — space
  l[12] = {Body::Round, C(0.95f, 0.95f, 0.98f), C(0.95f, 0.95f, 0.98f), C(1.0f, 0.5f, 0.15f)};
  // The standard face would be hidden behind the visor, so the outfit draws the eyes itself.
  l[12].face = false;
  l[12].hands = C(1.0f, 0.5f, 0.15f);
  l[12].shoes = C(0.55f, 0.6f, 0.7f);
  l[12].dress = [](Build& b) {
    const Vec3 e = b.headSize * 0.5f;
    Part(*b.face, "sphere", Front(e, 0, 0, 0.6f), {e.x * 1.6f, e.y * 1.25f, e.z * 1.0f}, C(0.15f, 0.25f, 0.5f));  // visor
    // Eyes places its parts from this size, so the change must come first. The visor reaches 1.1
    // of the half depth and the new ellipsoid is 1.16 deep, which brings the eyes forward. The
    // antenna below is measured from the reduced size too.
    b.headSize = b.headSize * Vec3(0.8f, 0.7f, 1.16f);  // eyes drawn on the visor
    Eyes(b, 0.36f, 0.05f, 1.1f, false);
    Antennae(b, C(0.7f, 0.7f, 0.75f), C(1.0f, 0.3f, 0.3f), 1);
    Part(*b.torso, "rbox", {0, 0.02f, -b.torsoSize.z * 0.5f}, {0.36f, 0.26f, 0.1f}, C(1.0f, 0.5f, 0.15f));
    Part(*b.torso, "sphere", {-0.07f, 0.04f, -b.torsoSize.z * 0.56f}, Vec3(0.08f), C(0.3f, 0.85f, 1.0f));
  };
  l[13] = {Body::Blob, C(0.45f, 0.9f, 0.38f), C(0.45f, 0.9f, 0.38f), C(1.0f, 0.45f, 0.75f)};
  l[13].height = 1.2f;
  l[13].face = false;
  // One eye in the middle, layered as Eyes does it: white at 0.95, pupil at 1.02, glint at 1.06.
  l[13].dress = [](Build& b) {
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0, 0.22f, 0.95f), Vec3(HeadR(b) * 0.62f, HeadR(b) * 0.62f, HeadR(b) * 0.3f),
         kWhite);
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0.06f, 0.2f, 1.02f), Vec3(HeadR(b) * 0.34f, HeadR(b) * 0.38f, HeadR(b) * 0.2f),
         kInk);
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0.12f, 0.3f, 1.06f), Vec3(HeadR(b) * 0.12f), kWhite);
    Smile(b, -0.3f, 1.3f);
    // Done after the smile, which needs the true size. The blob's capsule rises above its head
    // ellipsoid, so without this the antennae would start inside the body.
    b.headSize.y = b.headSize.y * 1.6f;
    Antennae(b, C(0.35f, 0.75f, 0.3f), C(1.0f, 0.45f, 0.75f), 2);
  };
  // 14, 15 — robots
  l[14] = {Body::Boxy, C(0.66f, 0.74f, 0.84f), C(0.78f, 0.85f, 0.92f), C(0.3f, 0.9f, 1.0f)};
  l[14].boxHead = true;
  l[14].face = false;
  l[14].shoes = C(0.4f, 0.45f, 0.55f);
  l[14].hands = C(0.4f, 0.45f, 0.55f);
  l[14].dress = [](Build& b) {
    // This head is a box with a flat front, so parts are set at plain fractions of its half
    // extents and not through Front, which follows a curve.
    const Vec3 e = b.headSize * 0.5f;
    // The panel is centred at 0.95 of the half depth and the lights at 1.0 with the same
    // thickness, so the lights stand out from it.
    Part(*b.face, "rbox", {0, e.y * 0.05f, -e.z * 0.95f}, {e.x * 1.6f, e.y * 1.0f, 0.06f}, C(0.15f, 0.18f, 0.28f));
    for (int side = -1; side <= 1; side += 2)
      Part(*b.face, "rbox", {e.x * 0.38f * static_cast<float>(side), e.y * 0.12f, -e.z * 1.0f}, {e.x * 0.36f, e.y * 0.42f, 0.06f},
           C(0.3f, 0.95f, 1.0f));
    Part(*b.face, "box", {0, -e.y * 0.3f, -e.z * 1.0f}, {e.x * 0.6f, e.y * 0.08f, 0.06f}, C(0.3f, 0.95f, 1.0f));
    Antennae(b, C(0.5f, 0.55f, 0.65f), C(1.0f, 0.3f, 0.3f), 1);
    // A cylinder's axis is y, and a roll of 90 degrees lays it along x. The y size is therefore
    // the thickness of these side discs.
    for (int side = -1; side <= 1; side += 2)
      Part(*b.face, "cyl", {e.x * 1.02f * static_cast<float>(side), 0, 0}, {e.y * 0.5f, e.x * 0.2f, e.y * 0.5f}, C(1.0f, 0.3f, 0.3f),
           {0, 0, 90});
    Part(*b.torso, "rbox", {0, 0, -b.torsoSize.z * 0.5f}, {0.42f, 0.3f, 0.08f}, C(0.3f, 0.35f, 0.45f));
    Part(*b.torso, "sphere", {-0.1f, 0, -b.torsoSize.z * 0.55f}, Vec3(0.1f), C(1.0f, 0.8f, 0.2f));
    Part(*b.torso, "sphere", {0.1f, 0, -b.torsoSize.z * 0.55f}, Vec3(0.1f), C(0.4f, 1.0f, 0.5f));
  };
  l[15] = {Body::Tall, C(1.0f, 0.56f, 0.16f), C(1.0f, 0.7f, 0.3f), C(0.3f, 0.9f, 1.0f)};
  l[15].face = false;
  l[15].height = 1.15f;
  l[15].width = 0.95f;
  l[15].shoes = C(0.35f, 0.35f, 0.42f);
  l[15].hands = C(0.35f, 0.35f, 0.42f);
  l[15].dress = [](Build& b) {
    // A single camera eye: dark housing, lit lens and glint at 0.85, 0.98 and 1.04. Using the half
    // width for both directions keeps it round although the head is not.
    const Vec3 e = b.headSize * 0.5f;
    Part(*b.face, "sphere", Front(e, 0, 0.05f, 0.85f), {e.x * 0.95f, e.x * 0.95f, e.z * 0.4f}, C(0.15f, 0.18f, 0.28f));
    Part(*b.face, "sphere", Front(e, 0.06f, 0.05f, 0.98f), {e.x * 0.5f, e.x * 0.5f, e.z * 0.2f}, C(0.3f, 0.95f, 1.0f));
    Part(*b.face, "sphere", Front(e, 0.12f, 0.14f, 1.04f), Vec3(e.x * 0.15f), kWhite);
    Part(*b.face, "torus", {0, e.y * 0.1f, 0}, {e.x * 2.1f, e.x * 0.8f, e.z * 2.1f}, C(0.35f, 0.35f, 0.42f));
    // The cone starts at 0.85 of the half height and is 0.6 high, so its tip at 1.45 ends inside
    // the ball centred at 1.5.
    Part(*b.face, "cone", {0, e.y * 0.85f, 0}, {e.x * 0.4f, e.y * 0.6f, e.x * 0.4f}, C(0.35f, 0.35f, 0.42f));
    Part(*b.face, "sphere", {0, e.y * 1.5f, 0}, Vec3(e.x * 0.3f), C(0.3f, 0.95f, 1.0f));
  };
  // 16, 17 — beach
  l[16] = {Body::Pear, C(0.15f, 0.78f, 0.82f), tan, C(1.0f, 0.85f, 0.4f)};
  l[16].dress = [](Build& b) {
    const float r = HeadR(b), y = Top(b) * 0.65f;
    Part(*b.face, "cyl", {0, y, 0}, {r * 3.0f, r * 0.08f, r * 3.0f}, C(0.98f, 0.86f, 0.5f), {-6, 0, 8});
    Part(*b.face, "sphere", {0, y, 0}, {r * 1.6f, r * 1.2f, r * 1.6f}, C(0.98f, 0.86f, 0.5f));
    Part(*b.face, "torus", {0, y + r * 0.1f, 0}, {r * 1.6f, r * 0.5f, r * 1.6f}, C(1.0f, 0.35f, 0.45f));
    Shades(b, kInk);
    // Gives x at -0.25, 0 and 0.25, with the middle flower 0.12 higher and in its own colour.
    for (int i = 0; i < 3; ++i)  // flowers on the shirt
      Part(*b.torso, "sphere", {-0.25f + 0.25f * static_cast<float>(i), -0.1f + 0.12f * static_cast<float>(i % 2), -b.torsoSize.z * 0.58f},
           {0.14f, 0.14f, 0.06f}, i == 1 ? C(1.0f, 0.9f, 0.3f) : C(1.0f, 0.45f, 0.55f));
  };
  l[17] = {Body::Tall, C(1.0f, 0.42f, 0.36f), fair, C(1.0f, 0.88f, 0.2f)};
  l[17].height = 1.1f;
  l[17].dress = [](Build& b) {
    // A torus lies flat, so x and z set how far the ring stands out from the body while the y
    // scale of 1.8 only makes the tube taller.
    Part(*b.torso, "torus", {0, -b.torsoSize.y * 0.18f, 0}, {b.torsoSize.x * 1.45f, 1.8f, b.torsoSize.z * 1.5f}, C(1.0f, 0.88f, 0.2f),
         {0, 0, -8});
    const float r = HeadR(b);
    Part(*b.face, "torus", {0, r * 0.45f, 0}, {r * 1.84f, r * 0.7f, r * 1.8f}, C(0.2f, 0.5f, 1.0f));
    // Goggles pushed up on the forehead, at 0.62 of the half height against 0.08 for the eyes, so
    // both can be seen.
    for (int side = -1; side <= 1; side += 2)
      Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0.3f * static_cast<float>(side), 0.62f, 0.95f), {r * 0.5f, r * 0.36f, r * 0.2f},
           C(0.6f, 0.9f, 1.0f));
  };
  // 18, 19 — adventure
  l[18] = {Body::Tall, C(0.76f, 0.66f, 0.42f), tan, C(0.5f, 0.32f, 0.2f)};
  l[18].height = 1.1f;
  l[18].shoes = C(0.45f, 0.28f, 0.18f);
  l[18].dress = [](Build& b) {
    // Brim, crown and band are measured from one height, so lowering the hat means changing this
    // value alone.
    const float r = HeadR(b), y = Top(b) * 0.7f;
    Part(*b.face, "cyl", {0, y, 0}, {r * 2.6f, r * 0.08f, r * 2.6f}, C(0.9f, 0.82f, 0.6f), {0, 0, -5});
    Part(*b.face, "sphere", {0, y + r * 0.05f, 0}, {r * 1.7f, r * 1.2f, r * 1.7f}, C(0.9f, 0.82f, 0.6f));
    Part(*b.face, "torus", {0, y + r * 0.08f, 0}, {r * 1.7f, r * 0.4f, r * 1.7f}, C(0.5f, 0.32f, 0.2f));
    Backpack(b, C(0.3f, 0.55f, 0.3f), C(0.22f, 0.42f, 0.22f));
  };
  l[19] = {Body::Round, C(0.95f, 0.95f, 0.92f), tan, C(0.85f, 0.15f, 0.2f)};
  l[19].width = 1.05f;
  l[19].dress = [](Build& b) {
    const Vec3 e = b.torsoSize * 0.5f;
    for (int i = 0; i < 3; ++i) {  // a striped shirt
      // The stripes fall at -0.4, 0.1 and 0.6 of the half height, so they sit slightly above
      // centre as a group.
      const float y = (static_cast<float>(i) - 0.8f) * e.y * 0.5f;
      // Narrows each stripe with the round body. The top one, at 0.6, gets the root of 1 - 0.36 ·
      // 0.85, about 0.83 of the full width. The floor of 0.1 keeps the root valid if a stripe is
      // moved near the top or bottom.
      const float rr = std::sqrt(std::max(0.1f, 1 - (y / e.y) * (y / e.y) * 0.85f));
      Part(*b.torso, "torus", {0, y, 0}, {e.x * 2.1f * rr, 0.5f, e.z * 2.0f * rr}, C(0.2f, 0.3f, 0.6f));
    }
    const float r = HeadR(b);
    Part(*b.face, "sphere", {0, r * 0.32f, 0.02f}, {r * 2.08f, r * 1.45f, r * 2.04f}, C(0.85f, 0.15f, 0.2f));  // bandana
    Part(*b.face, "sphere", {r * 0.95f, r * 0.3f, r * 0.4f}, Vec3(r * 0.35f), C(0.85f, 0.15f, 0.2f));
    const Vec3 he = b.headSize * 0.5f;
    // Lies over the eye at -x, using that eye's sideways 0.34 and height 0.08, and further out
    // than its glint.
    Part(*b.face, "sphere", Front(he, -0.34f, 0.08f, 1.02f), {r * 0.46f, r * 0.5f, r * 0.14f}, kInk);  // eye patch
    Part(*b.face, "ring", {0, r * 0.28f, 0}, {r * 2.0f, r * 2.0f, r * 2.0f}, kInk, {0, 0, -25});
    Part(*b.face, "ring", {r * 0.98f, -r * 0.3f, 0}, Vec3(r * 0.3f), kGold, {0, 90, 90});
  };
  // 20, 21 — magic
  l[20] = {Body::Gown, C(0.22f, 0.34f, 0.86f), fair, kGold};
  l[20].legs = false;
  l[20].height = 1.1f;
  l[20].dress = [](Build& b) {
    const float r = HeadR(b), y = Top(b) * 0.7f;
    Part(*b.face, "cyl", {0, y, 0}, {r * 2.6f, r * 0.08f, r * 2.6f}, C(0.22f, 0.34f, 0.86f));
    Object& hat = Node("WizardHat", *b.face, {0, y, 0}, {0, 0, 10});
    Part(hat, "cone", Vec3(0), {r * 1.5f, r * 2.6f, r * 1.5f}, C(0.22f, 0.34f, 0.86f));
    // Both gold spots follow the slope of the cone. At height 0.8 its radius is 0.75 · (1 - 0.8 /
    // 2.6), about 0.52, against the 0.5 used here.
    Part(hat, "sphere", {0.0f, r * 0.8f, -r * 0.5f}, {r * 0.4f, r * 0.4f, r * 0.14f}, kGold);
    Part(hat, "sphere", {r * 0.12f, r * 1.55f, -r * 0.3f}, {r * 0.22f, r * 0.22f, r * 0.1f}, kGold);
    // The beard is two overlapping spheres sunk into the lower face, and the moustache is added at
    // the full surface depth so that it lies across the top.
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0, -0.55f, 0.7f), {r * 1.3f, r * 1.5f, r * 0.8f}, kWhite);  // beard
    Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0, -0.9f, 0.55f) + Vec3(0, -r * 0.3f, 0), {r * 0.8f, r * 1.0f, r * 0.5f}, kWhite);
    Moustache(b, kWhite);
  };
  l[21] = {Body::Gown, C(0.3f, 0.72f, 0.36f), fair, C(0.85f, 0.2f, 0.25f)};
  l[21].legs = false;
  l[21].height = 1.05f;
  l[21].width = 0.9f;
  l[21].dress = [](Build& b) {
    const float r = HeadR(b), y = Top(b) * 0.6f;
    // The roll of 70 degrees away from upright points each tip outwards and slightly up. The skin
    // colour comes from Build, so the ears match the head.
    for (int side = -1; side <= 1; side += 2)  // pointed ears
      Part(*b.face, "cone", {static_cast<float>(side) * r * 0.9f, 0, 0}, {r * 0.3f, r * 0.7f, r * 0.2f}, b.skin,
           {0, 0, -static_cast<float>(side) * 70});
    // Only the cone and its ball tilt with this node; the red trim below is attached to the face
    // and stays level.
    Object& hat = Node("ElfHat", *b.face, {0, y, 0}, {0, 0, 28});
    Part(hat, "cone", Vec3(0), {r * 1.9f, r * 2.2f, r * 1.9f}, C(0.2f, 0.6f, 0.3f));
    Part(hat, "sphere", {0, r * 2.2f, 0}, Vec3(r * 0.45f), C(0.95f, 0.2f, 0.25f));
    Part(*b.face, "torus", {0, y + r * 0.02f, 0}, {r * 1.95f, r * 0.7f, r * 1.95f}, C(0.95f, 0.2f, 0.25f));
    Nose(b, C(1.0f, 0.6f, 0.55f), 0.2f);
  };
  // 22, 23 — friendly monsters
  l[22] = {Body::Tall, C(0.36f, 0.78f, 0.42f), C(0.36f, 0.78f, 0.42f), C(1.0f, 0.55f, 0.2f)};
  l[22].height = 1.1f;
  l[22].width = 1.05f;
  l[22].shoes = C(0.25f, 0.6f, 0.3f);
  l[22].dress = [](Build& b) {
    Belly(b, C(1.0f, 0.92f, 0.55f), 0.9f);
    const float r = HeadR(b);
    for (int i = 0; i < 4; ++i) {  // spikes down the back, seen above the head and beside the body
      // The angle from straight up, in radians: about 20, 36, 52 and 68 degrees towards -x. The
      // same angle, converted by 57.3 to degrees, rolls each spike so that it points away from the
      // head's centre.
      const float a = 0.35f + 0.28f * static_cast<float>(i);
      Part(*b.face, "cone", {-std::sin(a) * r * 0.8f, std::cos(a) * r * 0.8f, r * 0.2f}, Vec3(r * 0.5f, r * 0.55f, r * 0.5f),
           C(1.0f, 0.55f, 0.2f), {0, 0, a * 57.3f});
    }
    // A roll of 110 degrees points the cone to -x and a little downwards.
    Part(*b.torso, "cone", {-b.torsoSize.x * 0.35f, -b.torsoSize.y * 0.35f, 0.1f}, {0.4f, 0.75f, 0.4f}, C(0.36f, 0.78f, 0.42f),
         {0, 0, 110});  // tail
    for (int side = -1; side <= 1; side += 2)  // nostrils
      Part(*b.face, "sphere", Front(b.headSize * 0.5f, 0.1f * static_cast<float>(side), -0.12f, 1.0f), Vec3(r * 0.08f), C(0.2f, 0.45f, 0.25f));
  };
  const Vec4 kGhost = C(0.84f, 0.98f, 0.92f);
  l[23] = {Body::Blob, kGhost, kGhost, C(0.6f, 0.45f, 0.95f)};
  l[23].legs = false;
  l[23].height = 1.5f;
  l[23].face = false;
  l[23].hands = kGhost;
  // The colour is a local of this function, so it is captured by value to be there when the
  // callback runs.
  l[23].dress = [kGhost](Build& b) {
    Eyes(b, 0.32f, 0.12f, 1.2f, true);
    const Vec3 e = b.headSize * 0.5f;
    Part(*b.face, "sphere", Front(e, 0, -0.28f, 0.96f), {e.x * 0.3f, e.x * 0.34f, e.x * 0.16f}, kInk);  // "oo"
    // Centres are 0.26 of the width apart and the spheres are 0.34 across, so they overlap into a
    // continuous edge from one side to the other.
    for (int i = 0; i < 5; ++i)  // a wavy hem
      Part(*b.torso, "sphere", {(static_cast<float>(i) - 2) * b.torsoSize.x * 0.26f, -b.torsoSize.y * 0.5f + 0.1f, 0},
           Vec3(b.torsoSize.x * 0.34f), kGhost);
    // The blob's capsule ends at 1.025 of the height above the torso centre, so a base at 0.98 is
    // set into it and leaves no gap.
    const float r = HeadR(b), top = b.torsoSize.y * 0.98f;  // a curl on top and a bow beside it
    Part(*b.torso, "cone", {r * 0.1f, top, 0}, {r * 0.35f, r * 0.55f, r * 0.35f}, kGhost, {0, 0, -30});
    Part(*b.torso, "sphere", {-r * 0.75f, top - r * 0.15f, -r * 0.3f}, {r * 0.6f, r * 0.4f, r * 0.3f}, C(0.65f, 0.4f, 0.95f), {0, 0, 20});
    Part(*b.torso, "sphere", {-r * 0.3f, top - r * 0.1f, -r * 0.3f}, {r * 0.6f, r * 0.4f, r * 0.3f}, C(0.65f, 0.4f, 0.95f), {0, 0, -20});
    Part(*b.torso, "sphere", {-r * 0.52f, top - r * 0.12f, -r * 0.42f}, Vec3(r * 0.25f), C(0.5f, 0.3f, 0.85f));
  };
  return l;
}

// ---- balls

// A patch of a sphere between two latitudes and two longitudes (degrees), so patterns (bands,
// wedges, halves) tile the ball exactly instead of floating over it.
MeshPtr SpherePatch(float lat0, float lat1, float lon0, float lon1) {
  // Cached by the four angles at unit size, so a ball of another diameter reuses the same mesh
  // with a different scale.
  static std::map<std::array<float, 4>, MeshPtr> cache;
  auto& m = cache[{lat0, lat1, lon0, lon1}];
  if (m) return m;
  // About one segment per 8 degrees, and at least two. A cap from 72 to 90 gets 2 rows and a full
  // turn gets 45 columns. Bands with the same longitudes thus have the same columns, and their
  // shared edges meet without cracks.
  const int rows = std::max(2, static_cast<int>((lat1 - lat0) / 8)), cols = std::max(2, static_cast<int>((lon1 - lon0) / 8));
  std::vector<platform::render::Vertex> v;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= rows; ++r) {
    const float a = (lat0 + (lat1 - lat0) * static_cast<float>(r) / static_cast<float>(rows)) * kPi / 180;
    // Runs one past the segment count. In a full turn the last column repeats the first position,
    // which lets the texture coordinate reach 1 at the seam.
    for (int c = 0; c <= cols; ++c) {
      const float o = (lon0 + (lon1 - lon0) * static_cast<float>(c) / static_cast<float>(cols)) * kPi / 180;
      // Latitude is measured from the x-z plane towards +y, and longitude 0 lies on +x. The vector
      // has length 1, so it is the normal, and half of it is a point on a ball of diameter 1.
      const Vec3 n{std::cos(a) * std::cos(o), std::sin(a), std::cos(a) * std::sin(o)};
      v.push_back({n * 0.5f, n, {static_cast<float>(c) / static_cast<float>(cols), static_cast<float>(r) / static_cast<float>(rows)}});
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Corners a and b are on this row, d and e on the next. Both triangles of the quad go round
      // the same way; reversing one would turn it to face the other side.
      const auto a = static_cast<uint32_t>(r * (cols + 1) + c), b = a + 1, d = a + static_cast<uint32_t>(cols + 1), e = d + 1;
      idx.insert(idx.end(), {a, e, b, a, d, e});
    }
  m = std::make_shared<platform::render::Mesh>("SpherePatch", std::move(v), std::move(idx));
  return m;
}

// The diameter is a plain scale, and the rotation turns the whole pattern about the ball's centre.
// Patches that belong to one pattern need the same rotation to keep their edges together.
void Patch(Object& ball, float d, float lat0, float lat1, float lon0, float lon1, const MaterialPtr& m, Vec3 euler = Vec3(0.0f)) {
  Object& o = Node("Patch", ball, Vec3(0.0f), euler);
  o.transform().SetLocalScale(Vec3(d));
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = SpherePatch(lat0, lat1, lon0, lon1);
  r.sharedMaterial = m;
}

// A round spot sitting on the surface, facing out along `dir`.
void Spot(Object& ball, float d, Vec3 dir, float size, Vec4 colour) {
  // The direction may have any length except zero, which cannot be normalised.
  dir = glm::normalize(dir);
  // Turns the local z axis onto the direction. Straight ahead at (0, 0, -1) gives yaw 180 and
  // pitch 0; straight up gives pitch -90.
  const float yaw = std::atan2(dir.x, dir.z) * 180 / kPi, pitch = -std::asin(dir.y) * 180 / kPi;
  // The centre lies just under the surface, which is at 0.5. A spot of size 0.34 has a half
  // thickness of about 0.06, so it rises to about 0.53 of the diameter.
  Object& o = Node("Spot", ball, dir * d * 0.47f, {pitch, yaw, 0});
  Part(o, "sphere", Vec3(0), {size * d, size * d, size * d * 0.35f}, colour);
}

// One representative colour per ball index. Several balls in BuildBallModel also paint themselves
// from this table, so a change here alters the model as well as the list. Entry 0 is replaced in
// BallColours.
const Vec4 kBallColours[kBallModelCount] = {
    C(1.0f, 0.42f, 0.32f), C(1.0f, 0.3f, 0.3f),  C(1.0f, 0.5f, 0.75f), C(0.55f, 0.4f, 0.95f),
    C(0.12f, 0.12f, 0.16f), C(1.0f, 0.6f, 0.12f), C(0.97f, 0.97f, 0.97f), C(0.95f, 0.95f, 0.95f),
    C(0.3f, 0.75f, 1.0f),  C(1.0f, 0.82f, 0.15f), C(0.9f, 0.15f, 0.2f),  C(0.3f, 0.75f, 0.3f)};

}  // namespace

// The result is ordered by character index. Each template holds its own copy of its look, so the
// list can be dropped on return.
std::vector<std::shared_ptr<platform::Template>> MakeCharacterModels() {
  std::vector<std::shared_ptr<platform::Template>> out;
  std::vector<Look> looks = Catalogue();
  for (int i = 0; i < kCharacterModelCount; ++i) out.push_back(Model(i, looks[static_cast<std::size_t>(i)]));
  return out;
}

std::vector<Vec4> BallColours() {
  std::vector<Vec4> out(std::begin(kBallColours), std::end(kBallColours));
  // Reads the theme colour at the time of the call, so a list fetched earlier does not follow a
  // later change of the material.
  out[0] = SharedMaterial("player")->color();
  return out;
}

// Adds the parts under the given object and removes nothing, so it expects an object without an
// earlier ball. Sizes are fractions of the diameter. An index outside the listed cases, whatever
// its value, gives the last ball.
void BuildBallModel(Object& model, int index, float radius) {
  const float d = radius * 2;
  const auto solid = [&](Vec4 c) { Part(model, "sphere", Vec3(0), Vec3(d), c); };
  const auto dots = [&](int n, float size, Vec4 c) {  // spread evenly over the ball
    for (int i = 0; i < n; ++i) {
      // Heights are spaced evenly, which gives each dot an equal share of the surface. Ten dots
      // run from 0.9 down to -0.9, and the half step keeps them off the poles.
      const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      // Each dot turns by the golden angle, about 137.5 degrees in radians, so that dots do not
      // line up in columns. The root gives the circle's radius at this height.
      const float a = static_cast<float>(i) * 2.39996f, rr = std::sqrt(1 - y * y);
      Spot(model, d, {std::cos(a) * rr, y, std::sin(a) * rr}, size, c);
    }
  };
  switch (index) {
    case 0: {  // the theme's colour with a white stripe
      // Uses the shared player material itself and not a painted copy, so a change to that
      // material shows on the ball. The three bands meet at -14 and 14 degrees.
      Patch(model, d, -90, -14, 0, 360, SharedMaterial("player"));
      Patch(model, d, 14, 90, 0, 360, SharedMaterial("player"));
      Patch(model, d, -14, 14, 0, 360, Paint(kWhite));
      break;
    }
    case 1: {  // beach ball: six wedges and white poles
      // Even wedges take the colours in turn, 0, 2 and 4 giving entries 0, 1 and 2, and the odd
      // ones between them are white.
      const Vec4 wedge[3] = {C(1.0f, 0.3f, 0.3f), C(1.0f, 0.85f, 0.2f), C(0.25f, 0.55f, 1.0f)};
      for (int i = 0; i < 6; ++i)
        Patch(model, d, -72, 72, static_cast<float>(i) * 60, static_cast<float>(i + 1) * 60, Paint(i % 2 ? kWhite : wedge[i / 2]));
      Patch(model, d, 72, 90, 0, 360, Paint(kWhite));
      Patch(model, d, -90, -72, 0, 360, Paint(kWhite));
      break;
    }
    case 2:  // polka dots
      solid(kBallColours[2]);
      dots(10, 0.34f, kWhite);
      break;
    case 3:  // a planet with a ring
      Patch(model, d, -90, -20, 0, 360, Paint(kBallColours[3]));
      Patch(model, d, -20, 10, 0, 360, Paint(C(0.75f, 0.6f, 1.0f)));
      Patch(model, d, 10, 90, 0, 360, Paint(kBallColours[3]));
      // The ring is half as wide again as the ball and flattened in y, so it stands clear of the
      // surface all the way round.
      Part(model, "torus", Vec3(0), {d * 1.5f, d * 0.45f, d * 1.5f}, C(1.0f, 0.8f, 0.35f), {0, 0, 22});
      break;
    case 4: {  // a black ball with a white number spot
      solid(kBallColours[4]);
      // Two rings, one above the other, form the figure. They are centred at 0.525 of the
      // diameter, exactly where the white spot ends: 0.4 + 0.125.
      Object& spot = Node("NumberSpot", model, Vec3(0), {0, 0, 0});
      Part(spot, "sphere", {0, 0, -d * 0.4f}, {d * 0.56f, d * 0.56f, d * 0.25f}, kWhite);
      Part(spot, "ring", {0, d * 0.08f, -d * 0.525f}, Vec3(d * 0.17f), kInk, {90, 0, 0});
      Part(spot, "ring", {0, -d * 0.09f, -d * 0.525f}, Vec3(d * 0.2f), kInk, {90, 0, 0});
      break;
    }
    case 5:  // an orange with a leaf
      solid(kBallColours[5]);
      Part(model, "cyl", {0, d * 0.5f, 0}, {d * 0.08f, d * 0.16f, d * 0.08f}, C(0.45f, 0.3f, 0.15f));
      Part(model, "sphere", {d * 0.14f, d * 0.54f, 0}, {d * 0.32f, d * 0.07f, d * 0.16f}, C(0.3f, 0.75f, 0.3f), {0, 0, 25});
      break;
    case 6:  // an eye
      // The pattern is built around the +y pole, and -90 degrees about x brings that pole to the
      // front. The limits 50 and 72 are shared by neighbours, so iris and pupil fit without a gap.
      Patch(model, d, -90, 50, 0, 360, Paint(kBallColours[6]), {-90, 0, 0});
      Patch(model, d, 50, 72, 0, 360, Paint(C(0.2f, 0.6f, 1.0f)), {-90, 0, 0});
      Patch(model, d, 72, 90, 0, 360, Paint(kInk), {-90, 0, 0});
      // The slightly larger diameter lifts the glint off the eye's surface.
      Spot(model, d * 1.04f, {0.25f, 0.3f, -1}, 0.14f, kWhite);
      break;
    case 7:  // a kick ball: dark spots on white
      solid(kBallColours[7]);
      dots(12, 0.36f, kInk);
      break;
    case 8: {  // rainbow bands
      const Vec4 bands[6] = {C(0.6f, 0.35f, 0.95f), C(0.3f, 0.6f, 1.0f), C(0.35f, 0.85f, 0.4f),
                             C(1.0f, 0.85f, 0.2f),  C(1.0f, 0.55f, 0.2f), C(1.0f, 0.3f, 0.35f)};
      // Six bands of 30 degrees fill the 180 from pole to pole, and the common roll of 30 degrees
      // slants them all alike.
      for (int i = 0; i < 6; ++i)
        Patch(model, d, -90 + 30 * static_cast<float>(i), -60 + 30 * static_cast<float>(i), 0, 360, Paint(bands[i]), {0, 0, 30});
      break;
    }
    case 9:  // a star: five points in the screen plane
      solid(kBallColours[9]);
      // Points are 72 degrees apart, each cone hanging from a node at the ball's centre. The base
      // at 0.38 of the diameter is narrow enough to stay inside the ball, and the tip reaches
      // 0.83.
      for (int i = 0; i < 5; ++i) {
        const float a = 72.0f * static_cast<float>(i);
        Object& arm = Node("Point", model, Vec3(0), {0, 0, a});
        Part(arm, "cone", {0, d * 0.38f, 0}, {d * 0.42f, d * 0.45f, d * 0.3f}, kBallColours[9]);
      }
      for (int side = -1; side <= 1; side += 2)  // a smiling star
        Spot(model, d * 1.02f, {0.22f * static_cast<float>(side), 0.12f, -1}, 0.12f, kInk);
      break;
    case 10:  // a ladybird
      // The roll of -90 degrees moves the dark cap from the +y pole to +x, which makes that end
      // the head.
      Patch(model, d, -90, 60, 0, 360, Paint(kBallColours[10]), {0, 0, -90});
      Patch(model, d, 60, 90, 0, 360, Paint(kInk), {0, 0, -90});
      // This band is not rolled, so it runs level along the body from the head. The extra half
      // percent in size keeps it in front of the red patch where both would share one surface.
      Patch(model, d * 1.005f, -4, 4, 0, 360, Paint(kInk));
      for (int i = 0; i < 4; ++i) {
        // Gives two spots above and two below the dark line, at x of -0.25 and 0.35, all on the
        // front half.
        const float sx = i % 2 ? 0.35f : -0.25f, sy = i < 2 ? 0.45f : -0.45f;
        Spot(model, d, {sx, sy, -0.8f}, 0.26f, kInk);
      }
      break;
    default: {  // a watermelon: striped rind with a darker pattern
      // Twelve wedges of 30 degrees close the full circle, with the two greens alternating. As 12
      // is even, no two neighbours share a colour where the circle closes.
      for (int i = 0; i < 12; ++i)
        Patch(model, d, -90, 90, static_cast<float>(i) * 30, static_cast<float>(i + 1) * 30,
              Paint(i % 2 ? C(0.15f, 0.5f, 0.2f) : kBallColours[11]));
      Part(model, "cyl", {0, d * 0.5f, 0}, {d * 0.07f, d * 0.14f, d * 0.07f}, C(0.45f, 0.35f, 0.15f));
      break;
    }
  }
}

}  // namespace game
