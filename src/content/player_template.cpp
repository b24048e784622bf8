#include "content/player_template.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/character_models.h"
#include "content/player_values.h"
#include "content/shared_looks.h"
#include "content/sound_effects.h"
#include "level/level_parts.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite.h"
#include "player/contact_tags.h"
#include "player/magnet_reach.h"
#include "player/player.h"

namespace game {

namespace {
using platform::Object;
using platform::Vec3;
using platform::Vec4;
namespace pv = player_values;
using platform::render::Material;
using platform::render::MaterialPtr;

// The position is local to the parent. Returning the new object lets calls nest, as in
// Shape(Part(...), ...).
Object& Part(const std::string& name, Object* parent, Vec3 pos = Vec3(0.0f)) {
  Object& o = platform::CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  return o;
}

MaterialPtr Colour(const std::string& name, Vec4 c) {
  auto m = std::make_shared<Material>(name, c);
  return m;
}

// The size goes into the mesh, and the object's own scale multiplies it: debris is a box of size 1
// on an object scaled to 0.25.
void Shape(Object& o, const std::string& kind, Vec3 size, MaterialPtr material) {
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = SharedMesh(kind, size);
  r.sharedMaterial = std::move(material);
}

platform::SoundSource* Sound(Object& owner, const std::string& name, Sfx effect) {
  auto& s = Part(name, &owner).AddComponent<platform::SoundSource>();
  // A run without audio (--no-audio, the bots' games) makes no sound at all.
  if (platform::AudioModule::Find() != nullptr) s.clip = SoundEffect(effect);
  return &s;
}

// Left silent: a burst that should go off when its object appears sets playOnAwake on the result,
// and the others wait to be played. Particles leave at between half and full speed, so a speed of
// 4 gives 2 to 4.
platform::ParticleSystem& Burst(Object& o, Vec4 colour, int count, float speed) {
  auto& p = o.AddComponent<platform::ParticleSystem>();
  p.playOnAwake = false;
  p.emitter.bursts = {{0.0f, count}};
  p.emitter.startColor = colour;
  p.emitter.startSpeed = {speed * 0.5f, speed};
  p.emitter.startSize = {0.2f, 0.45f};
  p.emitter.gravity = 0.4f;
  p.emitter.duration = 1.0f;
  return p;
}

// A soft white ring on a clear ground, drawn once.
platform::render::TexturePtr RingTexture() {
  constexpr int n = 64;
  std::vector<uint8_t> px(n * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres mapped to -1..1 across the picture: column 0 gives about -0.98 and column 63
      // about 0.98, so the ring is centred exactly.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Full strength at distance 0.78 from the centre, fading to nothing 0.16 to either side. At
      // 0.86 the alpha is about half, and by 0.94 it is gone, before the picture's edge at 1 could
      // cut the ring off.
      const float a = std::clamp(1 - std::fabs(d - 0.78f) / 0.16f, 0.0f, 1.0f);
      uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      // The colour is written even where alpha is 0, so filtering between ring and clear pixels
      // does not pull in black.
      p[0] = 225;
      p[1] = 245;
      p[2] = 255;
      p[3] = static_cast<uint8_t>(255 * a);
    }
  return std::make_shared<platform::render::Texture>(n, n, std::move(px));
}

// ---- looks shared by every scene load

struct Looks {
  // Member initialisers run before the constructor body, so these materials already exist when
  // MakeTemplates copies them into its build functions.
  MaterialPtr debris = Colour("debris", {1.0f, 0.42f, 0.32f, 1});
  MaterialPtr wing = Colour("wing", {1, 1, 1, 1});
  MaterialPtr magnet = Colour("magnet", {0.85f, 0.15f, 0.2f, 1});
  MaterialPtr magnetTips = Colour("magnetTips", {0.85f, 0.88f, 0.92f, 1});
  MaterialPtr hole = Colour("warpHole", {0.08f, 0.02f, 0.14f, 1});
  MaterialPtr holeRim = Colour("warpHoleRim", {0.62f, 0.3f, 1.0f, 1});
  MaterialPtr rubble = Colour("rubble", {0.35f, 0.12f, 0.14f, 1});
  std::vector<platform::SpritePtr> emojisNormal, emojisPerfect;
  // The constructor fills all of these except `player`, which stays null until PlayerTemplate is
  // first called.
  std::shared_ptr<platform::Template> debrisTemplate, obstacleDebrisTemplate, coinBurstTemplate, emojiTemplate,
      coinTemplate, coinGetTemplate, ringBurstTemplate, warpHoleTemplate, rippleTemplate, player;
  platform::render::TexturePtr rippleTexture;
  std::vector<std::shared_ptr<platform::Template>> characters;
  // Plain pointers to the templates that `characters` owns, in the same order. Both lists must
  // change together.
  std::vector<const platform::Template*> characterPointers;

  Looks() {
    // An emoji that yields no sprite or no texture is dropped, so a list can come out shorter than
    // the one given, or empty.
    auto emojiTextures = [](std::initializer_list<const char*> list) {
      std::vector<platform::SpritePtr> out;
      for (const char* e : list)
        if (auto s = platform::SpriteFromEmoji(e, 96); s && s->texture) out.push_back(s);
      return out;
    };
    emojisNormal = emojiTextures({"\xF0\x9F\x98\x80", "\xF0\x9F\x91\x8D", "\xF0\x9F\x99\x82"});
    emojisPerfect = emojiTextures({"\xF0\x9F\x98\x8D", "\xF0\x9F\x94\xA5", "\xF0\x9F\xA4\xA9"});
    MakeTemplates();
    MakeCharacters();
  }

  void MakeTemplates() {
    debrisTemplate = std::make_shared<platform::Template>();
    debrisTemplate->name = "PlayerDeathParticle";
    // A local copy lets the build function hold the material itself instead of capturing `this`.
    MaterialPtr d = debris;
    debrisTemplate->build = [d](Object& o) {
      o.transform().SetLocalScale(Vec3(0.25f));
      Shape(o, "box", Vec3(1.0f), d);
      auto& body = o.AddComponent<platform::RigidBody>();
      body.SetMass(1);
      o.AddComponent<platform::BoxCollider>();
      // BuildGameScene turns off contact between this layer and the ball's, which is why pieces
      // can fly through the ball without deflecting it.
      o.layer = pv::kDebrisLayer;
    };
    coinBurstTemplate = std::make_shared<platform::Template>();
    coinBurstTemplate->name = "CoinBurst";
    coinBurstTemplate->build = [](Object& o) {
      // Burst leaves playOnAwake off. It is switched on here because nobody holds this object to
      // start it.
      Burst(o, {1.0f, 0.85f, 0.2f, 1}, 14, 4).playOnAwake = true;
      // The object cleans itself up, half a second after the emitter's duration of 1 has run out.
      platform::Destroy(o, 1.5f);
    };
    ringBurstTemplate = std::make_shared<platform::Template>();
    ringBurstTemplate->name = "RingBurst";
    ringBurstTemplate->build = [](Object& o) {
      Burst(o, {1.0f, 0.9f, 0.35f, 1}, 28, 6).playOnAwake = true;
      platform::Destroy(o, 1.5f);
    };
    coinTemplate = std::make_shared<platform::Template>();
    coinTemplate->name = "Coin";
    coinTemplate->build = [](Object& o) {
      o.tag = tags::kCoin;
      Shape(o, "cylinder", {0.6f, 0.1f, 0.6f}, SharedMaterial("coin"));
      // Stood up to face the side-view camera.
      o.transform().SetLocalEulerAngles({90, 0, 0});
      // A trigger, so the ball flies through without being slowed. Its radius of 0.4 is a little
      // more than the 0.3 of the visible disc, which makes a near miss count.
      auto& trigger = o.AddComponent<platform::SphereCollider>();
      trigger.SetRadius(0.4f);
      trigger.SetTrigger(true);
    };
    // The coin that flies to a magnet ball: the coin's look, nothing to touch.
    coinGetTemplate = std::make_shared<platform::Template>();
    coinGetTemplate->name = "CoinGet";
    coinGetTemplate->build = [](Object& o) { Shape(o, "cylinder", {0.6f, 0.1f, 0.6f}, SharedMaterial("coin")); };
    // Pieces of a smashed obstacle: the obstacle's red with dark rubble among it.
    obstacleDebrisTemplate = std::make_shared<platform::Template>();
    obstacleDebrisTemplate->name = "ObstacleDeathParticle";
    MaterialPtr r = rubble;
    obstacleDebrisTemplate->build = [r](Object& o) {
      o.transform().SetLocalScale(Vec3(0.32f));
      Shape(o, "box", Vec3(1.0f), SharedMaterial("danger"));
      // The chip spans -0.13 to 0.57 on each axis while the box ends at 0.5, so a dark corner
      // pokes out of the red.
      Shape(Part("Chip", &o, Vec3(0.22f)), "box", Vec3(0.7f), r);
      o.AddComponent<platform::RigidBody>().SetMass(1);
      o.AddComponent<platform::BoxCollider>();
      o.layer = pv::kDebrisLayer;
    };
    // The black hole: a dark pit in the ground under the ball with a glowing ring stood up
    // round it, so the side-view camera sees it open; it widens in x and z.
    warpHoleTemplate = std::make_shared<platform::Template>();
    warpHoleTemplate->name = "WarpHole";
    MaterialPtr pit = hole, rim = holeRim;
    warpHoleTemplate->build = [pit, rim](Object& o) {
      // Only x and z start small. The upright rim is therefore a narrow oval at first, 0.46 wide
      // and 1.15 high, and becomes round when the x scale reaches 1.
      o.transform().SetLocalScale({0.4f, 1, 0.4f});
      Shape(Part("Pit", &o), "sphere", {1.0f, 0.55f, 1.0f}, pit);
      Object& ring = Part("Rim", &o, {0, 0.05f, -0.3f});
      ring.transform().SetLocalEulerAngles({90, 0, 0});
      Shape(ring, "torus", {1.15f, 0.16f, 1.15f}, rim);
    };
    // A ring on the water where the water ball bounced.
    rippleTexture = RingTexture();
    auto ring = rippleTexture;
    rippleTemplate = std::make_shared<platform::Template>();
    rippleTemplate->name = "WaterRipple";
    rippleTemplate->build = [ring](Object& o) {
      auto& sprite = o.AddComponent<platform::WorldSprite>();
      sprite.texture = ring;
      // The square picture is stretched to 2.6 by 1, which turns the round ring into a flat
      // ellipse that seems to lie on the water.
      sprite.size = {2.6f, 1.0f};
      sprite.color = {1, 1, 1, 1};
    };
    emojiTemplate = std::make_shared<platform::Template>();
    emojiTemplate->name = "Emoji";
    // Only the size is set here. The pictures reach the player separately, as emojisNormal and
    // emojisPerfect.
    emojiTemplate->build = [](Object& o) { o.AddComponent<platform::WorldSprite>().size = {1.6f, 1.6f}; };
  }

  void MakeCharacters() {
    characters = MakeCharacterModels();
    for (const auto& t : characters) characterPointers.push_back(t.get());
  }
};

// Built on the first call and never freed, so references and pointers into it stay good across
// scene loads. The Looks constructor must not call this, directly or through a helper: re-entering
// a static's initialisation is undefined.
Looks& Shared() {
  static Looks looks;
  return looks;
}

void BuildPlayer(Object& o) {
  Looks& looks = Shared();
  o.name = "Player";
  o.tag = "Player";
  o.layer = pv::kBallLayer;
  auto& body = o.AddComponent<platform::RigidBody>();
  body.SetMass(1);
  body.SetDrag(0);
  body.SetAngularDrag(0.1f);
  body.SetUseGravity(false);
  body.SetKinematic(true);
  body.SetFreezePosition(false, false, true);
  body.SetContinuousCollision(true);
  auto& collider = o.AddComponent<platform::SphereCollider>();
  collider.SetRadius(pv::kBallRadius);
  auto material = std::make_shared<platform::PhysicsMaterial>();
  material->bounciness = pv::kBallBounciness;
  collider.SetMaterial(material);
  auto& trail = o.AddComponent<platform::TrailRenderer>();
  trail.trail.lifetime = 0.35f;
  trail.trail.startWidth = pv::kBallRadius * 1.6f;
  trail.trail.startColor = {1, 1, 1, 0.8f};

  Object& meshy = Part("Meshy", &o);
  // Ball models in shop order: the shop and the save pick them by index.
  for (int i = 0; i < kBallModelCount; ++i) BuildBallModel(Part("Ball" + std::to_string(i), &meshy), i, pv::kBallRadius);

  Object& aim = Part("AimLine", &o);
  // The line's own object carries the look (made before the trajectory, which takes the line it
  // finds); it stays hidden until an aim starts.
  auto& lr = aim.AddComponent<platform::LineRenderer>();
  lr.line.style = platform::render::Line::Style::Dotted;
  lr.line.width = pv::kAimLineWidth;
  lr.line.startColor = pv::kAimLineColor;
  lr.line.endColor = pv::kAimLineEndColor;
  lr.line.outlineWidth = pv::kAimLineRimWidth;
  lr.line.outlineColor = pv::kAimLineRimColor;
  lr.SetEnabled(false);
  auto& line = aim.AddComponent<platform::TrajectoryLine>();
  line.useWorldGravity = false;
  line.castRadius = pv::kBallRadius;
  line.params.maxPoints = 90;

  Object& fire = Part("FireTrailGroup", &o);
  fire.SetActive(false);
  auto& flames = fire.AddComponent<platform::ParticleSystem>();
  flames.playOnAwake = false;
  flames.emitter.looping = true;
  flames.emitter.emissionRate = 60;
  flames.emitter.startColor = {1.0f, 0.55f, 0.1f, 1};
  flames.emitter.startSpeed = {0.2f, 0.8f};
  // The magnet: a red horseshoe with silver poles over the ball, and a reach of its own that
  // touches coins a good way further off than the ball does.
  Object& magnet = Part("MagnetGroup", &o);
  magnet.SetActive(false);
  Object& horseshoe = Part("Horseshoe", &magnet, {0, 0.85f, 0});
  horseshoe.transform().SetLocalScale(Vec3(1.35f));
  Shape(Part("Bow", &horseshoe, {0, 0.18f, 0}), "box", {0.62f, 0.14f, 0.16f}, looks.magnet);
  Shape(Part("LegL", &horseshoe, {-0.24f, 0, 0}), "box", {0.14f, 0.36f, 0.16f}, looks.magnet);
  Shape(Part("LegR", &horseshoe, {0.24f, 0, 0}), "box", {0.14f, 0.36f, 0.16f}, looks.magnet);
  Shape(Part("PoleL", &horseshoe, {-0.24f, -0.22f, 0}), "box", {0.15f, 0.1f, 0.17f}, looks.magnetTips);
  Shape(Part("PoleR", &horseshoe, {0.24f, -0.22f, 0}), "box", {0.15f, 0.1f, 0.17f}, looks.magnetTips);
  Object& reach = Part("Reach", &magnet);
  reach.layer = pv::kIgnoreCastsLayer;
  auto& reachBody = reach.AddComponent<platform::RigidBody>();
  reachBody.SetKinematic(true);
  reachBody.SetUseGravity(false);
  auto& reachZone = reach.AddComponent<platform::SphereCollider>();
  reachZone.SetRadius(pv::kMagnetReach);
  reachZone.SetTrigger(true);
  reach.AddComponent<MagnetReach>();
  Object& flappy = Part("FlappyGroup", &o);
  flappy.SetActive(false);
  Shape(Part("WingL", &flappy, {-0.45f, 0.1f, 0}), "box", {0.6f, 0.08f, 0.35f}, looks.wing);
  Shape(Part("WingR", &flappy, {0.45f, 0.1f, 0}), "box", {0.6f, 0.08f, 0.35f}, looks.wing);

  Object& celebration = Part("CelebrationBurst", &o);
  Burst(celebration, {1, 1, 1, 1}, 60, 9).celebration = true;
  std::vector<platform::Ref<platform::ParticleSystem>> perfect;
  const Vec4 confetti[3] = {{1.0f, 0.3f, 0.4f, 1}, {0.3f, 0.8f, 1.0f, 1}, {1.0f, 0.9f, 0.2f, 1}};
  for (int i = 0; i < 3; ++i) {
    auto& burst = Burst(Part("PerfectBurst" + std::to_string(i), &o), confetti[i], 40, 11);
    burst.celebration = true;
    perfect.push_back(&burst);
  }

  auto& p = o.AddComponent<Player>();
  p.ball = &body;
  p.coly = &collider;
  p.trailie = &trail;
  p.meshy = &meshy;
  p.trajectory = &line;
  p.fireTrailGroup = &fire;
  p.fireTrailsTrails = {&flames};
  p.magnetGroup = &magnet;
  p.flappyGroup = &flappy;
  p.celebrationBurst = celebration.GetComponent<platform::ParticleSystem>();
  p.perfectCelebrationBursts = perfect;
  p.coinBurst = looks.coinBurstTemplate.get();
  p.playerDeathParticle = looks.debrisTemplate.get();
  p.obstacleDeathParticle = looks.obstacleDebrisTemplate.get();
  p.warpHole = looks.warpHoleTemplate.get();
  p.waterRipple = looks.rippleTemplate.get();
  p.emoji = looks.emojiTemplate.get();
  p.emojisNormal = looks.emojisNormal;
  p.emojisPerfect = looks.emojisPerfect;

  p.ballForceForward = pv::kBallForceForward;
  p.ballForceUp = pv::kBallForceUp;
  p.maxX = pv::kMaxX;
  p.maxY = pv::kMaxY;
  p.ballGravity = pv::kBallGravity;
  p.canShootTimeMax = pv::kCanShootTimeMax;
  p.deathTimeMax = pv::kDeathTimeMax;
  p.perfectDistance = pv::kPerfectDistance;
  p.trampolineForce = pv::kTrampolineForce;
  p.bumpForceObstacle = pv::kBumpForceObstacle;
  p.flappyForce = pv::kFlappyForce;
  p.windSpeed = pv::kWindSpeed;
  p.maxWindSpeed = pv::kMaxWindSpeed;
  p.maxWaterBounces = pv::kMaxWaterBounces;
  p.waterBounceForce = pv::kWaterBounceForce;
  p.bobMask = pv::kBobMask;
  p.coinPitchMaxTime = 1;

  p.sfx_ballThrow = Sound(o, "sfx_ballThrow", Sfx::Throw);
  p.sfx_ballCatch = Sound(o, "sfx_ballCatch", Sfx::Catch);
  p.sfx_ballExplosion = Sound(o, "sfx_ballExplosion", Sfx::Explosion);
  p.sfx_jingleWin = Sound(o, "sfx_jingleWin", Sfx::WinJingle);
  p.sfx_ballBounce = Sound(o, "sfx_ballBounce", Sfx::Bounce);
  p.sfx_collectCoin = Sound(o, "sfx_collectCoin", Sfx::Coin);
  p.sfx_collectRing = Sound(o, "sfx_collectRing", Sfx::Ring);
  p.sfx_Wind = Sound(o, "sfx_Wind", Sfx::Wind);
  p.sfx_Trampoline = Sound(o, "sfx_Trampoline", Sfx::Trampoline);
  p.sfx_suck = Sound(o, "sfx_suck", Sfx::Suck);
  p.sfx_blow = Sound(o, "sfx_blow", Sfx::Blow);
  p.sfx_block = Sound(o, "sfx_block", Sfx::Block);
  p.sfx_UI_MedalBronze = Sound(o, "sfx_UI_MedalBronze", Sfx::MedalChime1);
  p.sfx_UI_MedalSilver = Sound(o, "sfx_UI_MedalSilver", Sfx::MedalChime2);
  p.sfx_UI_MedalGold = Sound(o, "sfx_UI_MedalGold", Sfx::MedalChime3);
  p.sfx_UI_Button = Sound(o, "sfx_UI_Button", Sfx::ButtonClick);
  p.sfx_UI_Reward = Sound(o, "sfx_UI_Reward", Sfx::Reward);
}
}  // namespace

const platform::Template& PlayerTemplate() {
  Looks& looks = Shared();
  // Only the build function is stored here, and the same template is returned from then on.
  if (!looks.player) {
    looks.player = std::make_shared<platform::Template>();
    looks.player->name = "Player";
    looks.player->build = BuildPlayer;
  }
  return *looks.player;
}

// Shop character i wears models 2i and 2i + 1, so character 3 has entries 6 and 7. Reordering the
// list changes who is shown.
const std::vector<const platform::Template*>& CharacterTemplates() { return Shared().characterPointers; }

// The template lives until the program ends, so its address may be kept, as the level manager
// does.
const platform::Template& CoinTemplate() { return *Shared().coinTemplate; }

const platform::Template& CoinGetTemplate() { return *Shared().coinGetTemplate; }

const platform::Template& RingBurstTemplate() { return *Shared().ringBurstTemplate; }

void AddPipeLook(Object& mouth) {
  std::vector<Vec3> points = level_parts::ReadPipePath(mouth.transform());
  if (points.empty()) return;
  points.insert(points.begin(), mouth.transform().position());
  constexpr float kRadius = 0.55f;
  auto piece = [&](const std::string& name, const std::string& kind, Vec3 size, const std::string& material, Vec3 at,
                   platform::Quat rotation) {
    Object& o = Part(name, &mouth);
    o.transform().SetPositionAndRotation(at, rotation);
    Shape(o, kind, size, SharedMaterial(material));
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 d = points[i + 1] - points[i];
    const float length = glm::length(d);
    if (length < 1e-3f) continue;
    const platform::Quat along = platform::Quat(Vec3(0, 1, 0), d / length);
    piece("Tube", "cylinder", {2 * kRadius, length, 2 * kRadius}, "pipe", points[i] + d * 0.5f, along);
    piece("Joint", "sphere", Vec3(2 * kRadius), "pipe", points[i + 1], platform::kIdentityRotation);
  }
  // Rims: the mouth opens towards the ball that comes, the end blows it out to the right.
  const Vec3 in = glm::normalize(points[1] - points[0]);
  piece("MouthRim", "torus", {2.6f * kRadius, 0.5f * kRadius, 2.6f * kRadius}, "pipeRim", points[0],
        platform::Quat(Vec3(0, 1, 0), in));
  Object& nozzle = Part("Nozzle", &mouth);
  nozzle.transform().SetPositionAndRotation(points.back() + Vec3(0.35f, 0, 0), platform::EulerDegrees({0, 0, 90}));
  Shape(nozzle, "cylinder", {2.3f * kRadius, 0.7f, 2.3f * kRadius}, SharedMaterial("pipeRim"));
}

// The passer must have no children yet, or these two would not be children 0 and 1. The hold point
// lies 2.35 above the character's feet, over the top of the catch body.
void AddPasserAnchors(Object& passer) {
  Part("CharacterAnchor", &passer, pv::kCharacterAnchor);
  Part("HoldPoint", &passer, pv::kHoldPoint);
}

// The body and the zone carry the same tag, so a contact is told apart by its layer or by being a
// trigger.
void AddPasserBody(Object& passer) {
  passer.layer = pv::kPasserLayer;
  passer.tag = tags::kBob;
  auto& body = passer.AddComponent<platform::CapsuleCollider>();
  body.SetRadius(pv::kPasserBodyRadius);
  body.SetHeight(pv::kPasserBodyHeight);
  // Half the height is added to the feet's level: -0.55 + 1.1 = 0.55. The capsule then runs from
  // the feet at -0.55 up to 1.65.
  body.SetCenter({0, pv::kCharacterAnchor.y + pv::kPasserBodyHeight * 0.5f, 0});
  Object& zone = Part("CatchZone", &passer, {0, 1, 0});
  zone.tag = tags::kBob;
  zone.layer = pv::kIgnoreCastsLayer;  // a zone of air: coins and casts look through it
  auto& trigger = zone.AddComponent<platform::SphereCollider>();
  // At 2.5 the zone reaches 1.9 beyond the body's side, which gives the passer time to raise its
  // hands before the ball arrives.
  trigger.SetRadius(pv::kPasserZoneRadius);
  trigger.SetTrigger(true);
}

}  // namespace game
