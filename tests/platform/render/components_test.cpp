/*
 * Scene components are created inside a TestApp setup callback, stepped frame by frame, and judged
 * by the draw list that RenderModule::Collect fills or by their own state. Nothing here reads a
 * pixel. The callbacks hand component pointers out to the test body, so those pointers are good
 * only while the app and their objects live. The Effects tests use an emitter or a line directly
 * and call Build themselves, with no engine around them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"

namespace platform {
namespace {

// RenderModule is built on a null pointer here, so tests using these options look at collected
// lists instead of rendered frames.
TestAppOptions Headless() {
  return {.setup = [](Engine& e) { e.AddModule(std::make_unique<RenderModule>(nullptr)); }};
}

// Tests place the camera at z = -10, so things near the origin come out in front of it at a depth
// of about 10. The new object owns the returned component.
Camera& MakeCamera(Vec3 at) {
  Object& o = CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().SetPosition(at);
  return o.AddComponent<Camera>();  // looks along +Z
}

TEST(RenderComponents, SharedMaterialRecoloursAllWhileOverridesStayLocal) {
  Camera* cam = nullptr;
  MeshRenderer *a = nullptr, *b = nullptr, *hidden = nullptr;
  auto shared = std::make_shared<render::Material>("shared", Vec4(1, 0, 0, 1));
  TestApp app(
      [&] {
        cam = &MakeCamera({0, 0, -10});
        // Clears bit 5 alone, so objects on layer 5 are skipped and the other layers stay visible.
        cam->cullingMask = ~(1u << 5);
        // Looping over the addresses fills the three outer pointers in turn. The creation order a,
        // b, hidden is what the checks on meshes()[0] and meshes()[1] rely on.
        for (MeshRenderer** r : {&a, &b, &hidden}) {
          Object& o = CreateObject("thing");
          *r = &o.AddComponent<MeshRenderer>();
          (*r)->mesh = render::primitives::Box();
          (*r)->sharedMaterial = shared;
        }
        hidden->object().layer = 5;
      },
      Headless());
  // The override on b comes before the shared colour changes: a must still turn blue through the
  // shared pointer while b keeps its green.
  b->SetColor(render::Material::kColor, {0, 1, 0, 1});
  shared->SetColor(render::Material::kColor, {0, 0, 1, 1});
  render::RenderList list;
  RenderModule::Collect(*cam, list);
  ASSERT_EQ(list.meshes().size(), 2u);  // layer 5 is culled
  EXPECT_EQ(list.meshes()[0].color, Vec4(0, 0, 1, 1));
  EXPECT_EQ(list.meshes()[1].color, Vec4(0, 1, 0, 1));
  a->object().SetActive(false);
  // The list is passed again without clearing it. A size of 1, not 2 + 1, shows that Collect drops
  // the old entries as well as skipping the inactive object.
  RenderModule::Collect(*cam, list);
  EXPECT_EQ(list.meshes().size(), 1u);
  EXPECT_EQ(Camera::main(), cam);
}

TEST(RenderComponents, TrailReenabledAfterATeleportLeavesNoStreak) {
  Camera* cam = nullptr;
  TrailRenderer* trail = nullptr;
  TestApp app(
      [&] {
        cam = &MakeCamera({0, 0, -10});
        trail = &CreateObject("ball").AddComponent<TrailRenderer>();
        trail->trail.lifetime = 1.0f;
      },
      Headless());
  // Walks from x = 0 to 1.9 in steps of 0.1, leaving plenty of points far away from the later
  // position at 50.
  for (int i = 0; i < 20; ++i) {
    trail->transform().SetPosition({i * 0.1f, 0, 0});
    app.Step();
  }
  EXPECT_GT(trail->trail.pointCount(), 10u);
  // The jump and one whole frame happen while the trail is off. If the points near 1.9 survived
  // this, the trail would stretch from there to 50.
  trail->SetEnabled(false);
  trail->transform().SetPosition({50, 0, 0});
  app.Step();
  trail->SetEnabled(true);
  for (int i = 0; i < 5; ++i) {
    trail->transform().SetPosition({50 + i * 0.1f, 0, 0});
    app.Step();
  }
  render::RenderList list;
  RenderModule::Collect(*cam, list);
  ASSERT_FALSE(list.effectVertices().empty());
  // The new path runs from 50 to 50.4. The margin of 1 leaves room for the trail's width, while a
  // vertex kept from the old path would be far below 49.
  for (const render::ColorVertex& v : list.effectVertices()) EXPECT_GT(v.position.x, 49.0f);
  // The head is opaque, the tail fades out.
  EXPECT_GT(list.effectVertices().back().color.a, list.effectVertices().front().color.a);
}

TEST(RenderComponents, ParticleBurstsLiveTheirLifetimeAndOutliveTheirParent) {
  ParticleSystem* ps = nullptr;
  Object* parent = nullptr;
  TestApp app(
      [&] {
        MakeCamera({0, 0, -10});
        parent = &CreateObject("ball");
        parent->transform().SetPosition({3, 0, 0});
        Object& fx = CreateObject("burst", parent);
        ps = &fx.AddComponent<ParticleSystem>();
        ps->emitter.bursts = {{0.0f, 25}};
        // Equal ends take chance out of the lifetime, so the particle counts at set times can be
        // exact.
        ps->emitter.startLifetime = {0.5f, 0.5f};
        ps->emitter.gravity = 1.0f;
        ps->emitter.duration = 0.2f;
      },
      Headless());
  app.Step();
  EXPECT_EQ(ps->emitter.particleCount(), 25u);
  // Detaching has to come before Destroy, so that the burst is no longer a child when its parent
  // goes. It was given no position of its own, so x = 3 afterwards means its world position was
  // kept.
  ps->DetachFromParent();
  Destroy(*parent);
  app.Step();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->transform().parent(), nullptr);
  EXPECT_NEAR(ps->transform().position().x, 3.0f, 1e-5f);
  // At this point the time is past the 0.2 duration but short of the 0.5 lifetime, so playing has
  // ended and particles remain. The next 0.3 seconds take it beyond 0.5 and the last ones die.
  app.StepSeconds(0.3);
  EXPECT_FALSE(ps->isPlaying());  // its duration is over, not looping
  EXPECT_TRUE(ps->isAlive());
  app.StepSeconds(0.3);
  EXPECT_EQ(ps->emitter.particleCount(), 0u);
  EXPECT_FALSE(ps->isAlive());
  // Emission over time: 100 per second for half a second.
  ps->emitter.bursts.clear();
  // 100 per second for 0.5 seconds gives 50. The lifetime of 5 lets none die within the second
  // that is stepped, and the tolerance of 2 absorbs rounding at frame edges.
  ps->emitter.emissionRate = 100.0f;
  ps->emitter.duration = 0.5f;
  ps->emitter.startLifetime = {5, 5};
  ps->Play();
  app.StepSeconds(1.0);
  EXPECT_NEAR(static_cast<double>(ps->emitter.particleCount()), 50.0, 2.0);
}

TEST(Effects, LocalSpaceParticlesFollowTheEmitterWorldSpaceOnesStay) {
  for (auto space : {render::ParticleEmitter::Space::World, render::ParticleEmitter::Space::Local}) {
    render::ParticleEmitter e;
    e.space = space;
    // No speed and no shape radius: the single particle starts exactly at the emitter, so only the
    // space setting can decide whether it ends at x = 1 or 5.
    e.startSpeed = {0, 0};
    e.shapeRadius = 0;
    e.startLifetime = {10, 10};
    glm::mat4 at = glm::translate(glm::mat4(1.0f), {1, 0, 0});
    e.Emit(1, at);
    at = glm::translate(glm::mat4(1.0f), {5, 0, 0});  // the emitter moves away
    e.Update(0.1f, at);
    render::RenderList list;
    e.Build(list, render::ViewBasis{}, at);
    ASSERT_EQ(list.effectVertices().size(), 4u);
    glm::vec3 centre(0.0f);
    // Averaging the four corners gives the particle's centre whatever the size of its quad.
    for (const auto& v : list.effectVertices()) centre += v.position / 4.0f;
    EXPECT_NEAR(centre.x, space == render::ParticleEmitter::Space::World ? 1.0f : 5.0f, 1e-4f);
  }
}

TEST(RenderComponents, CameraMapsBetweenWorldAndScreen) {
  Camera* cam = nullptr;
  TestApp app([&] { cam = &MakeCamera({0, 2, -10}); }, {.screenWidth = 540, .screenHeight = 960});
  // The point is level with the camera and straight ahead, so it lands at the middle of 540 x 960,
  // which is (270, 480). The z result is the depth, 0 - (-10) = 10.
  const Vec3 centre = cam->WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  const Vec3 world(1.5f, 3.0f, 4.0f);
  // The depth kept in z is what lets the screen point be turned back into one world point instead
  // of a whole ray.
  const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  // A wider field of view pulls an off-centre point towards the middle.
  const float before = cam->WorldToScreenPoint(world).x;
  EXPECT_GT(before, 270.0f);  // +X is to the right, as the level runs
  cam->fieldOfView = 90.0f;
  EXPECT_LT(cam->WorldToScreenPoint(world).x, before);
}

TEST(Effects, DottedLineSpacesDotsAndFadesAlongIt) {
  render::Line line;
  line.style = render::Line::Style::Dotted;
  line.width = 0.2f;
  line.gapLength = 0.3f;  // a dot every 0.5
  line.points = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}};
  render::RenderList list;
  line.Build(list, render::ViewBasis{{1, 1, -10}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_EQ(list.effects().size(), 1u);
  EXPECT_EQ(list.effectVertices().size(), 11u * 4u);  // 5 units long: dots at 0, 0.5, ..., 5
  EXPECT_FLOAT_EQ(list.effectVertices().front().color.a, 1.0f);
  EXPECT_NEAR(list.effectVertices().back().color.a, 0.0f, 1e-4f);
  line.style = render::Line::Style::Dashed;
  line.dashLength = 0.5f;
  line.gapLength = 0.5f;
  // Build adds to the list, so without this the 44 dotted vertices would be counted too.
  list.Clear();
  line.Build(list, render::ViewBasis{});
  // A dash and its gap take 0.5 + 0.5 = 1 unit, so 5 units hold five dashes of one quad each. They
  // start at 0, 1, 2, 3 and 4, and none of them spans the corner at 2.
  EXPECT_EQ(list.effectVertices().size(), 5u * 4u);
}

}  // namespace
}  // namespace platform
