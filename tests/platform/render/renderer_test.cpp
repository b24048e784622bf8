#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/render/gl.h"

namespace platform::render {
namespace {

using platform::testing::GlTest;

struct Rgb {
  int r, g, b;
};

// Pixels are four bytes each in rows from the top: with w = 128, the pixel (64, 2) starts at byte
// (2 * 128 + 64) * 4 = 1280. The point must lie inside the image.
Rgb At(const std::vector<uint8_t>& px, int w, int x, int y) {  // y from the top
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

class RendererTest : public GlTest {
 protected:
  // The view tilts down by about 27 degrees, and half of the 50 degree field is 25, so the top
  // edge looks almost level. It passes over the far end of a 20 x 20 ground, which leaves sky in
  // the top rows.
  CameraView LookingDownZ() {
    CameraView c;
    c.view = glm::lookAt(glm::vec3(0, 4, -8), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    c.fieldOfView = 50;
    return c;
  }
};

TEST_F(RendererTest, LitObjectOverSkyWithShadowOnTheGround) {
  MeshPtr ground = primitives::Plane(20, 20);
  MeshPtr box = primitives::Box({1.5f, 1.5f, 1.5f});
  Material white("white", {1, 1, 1, 1});
  Material red("red", {1, 0.1f, 0.1f, 1});
  RenderList list;
  list.AddMesh(*ground, white, glm::mat4(1.0f));
  list.AddMesh(*box, red, glm::translate(glm::mat4(1.0f), {0, 2.0f, 0}));
  Environment env;
  env.fog = false;
  env.lightDirection = {0, -1, 0};  // straight down: the shadow sits right under the box
  env.shadowStrength = 1.0f;
  const glm::ivec2 size(128, 128);
  renderer_->Render(list, LookingDownZ(), env, size);
  const auto px = Renderer::ReadPixels(size);

  const CameraView cam = LookingDownZ();
  const glm::mat4 vp = cam.Projection(1.0f) * cam.view;
  // Maps a world point to a pixel of the 128 x 128 image: dividing by w gives -1 to 1, which
  // becomes 0 to 128. y is flipped because rows count from the top. The point must be in front of
  // the camera, or w is not positive.
  auto project = [&](glm::vec3 p) {
    const glm::vec4 c = vp * glm::vec4(p, 1);
    return glm::ivec2(int((c.x / c.w * 0.5f + 0.5f) * 128), int((0.5f - c.y / c.w * 0.5f) * 128));
  };
  // The middle of the box's near face: its centre is at y = 2, and half its depth of 1.5 is 0.75
  // towards the camera.
  const glm::ivec2 boxPx = project({0, 2.0f, -0.75f});
  const Rgb boxColour = At(px, 128, boxPx.x, boxPx.y);
  EXPECT_GT(boxColour.r, 120);
  EXPECT_LT(boxColour.g, 60);
  // Ground just behind the box (in the shadow straight below it) against open ground aside.
  const glm::ivec2 shadowPx = project({0, 0, 0.5f});
  // Same distance along z as the shaded point, but 4.5 aside, far beyond the box's half width of
  // 0.75, so the shadow is the main difference between the two.
  const glm::ivec2 litPx = project({4.5f, 0, 0.5f});
  const Rgb shaded = At(px, 128, shadowPx.x, shadowPx.y), lit = At(px, 128, litPx.x, litPx.y);
  EXPECT_LT(shaded.r + 40, lit.r) << "shadow " << shaded.r << " lit " << lit.r;
  // Top rows are sky: bluish gradient, not the clear colour or black.
  const Rgb sky = At(px, 128, 64, 2);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 150);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);  // sky + two meshes
}

TEST_F(RendererTest, FogFadesDistantObjectsToTheFogColour) {
  MeshPtr box = primitives::Box({3, 3, 3});
  Material black("black", {0, 0, 0, 1});
  // A black box without lighting adds no red of its own, so the red channel shows directly how
  // much of the magenta fog was mixed in.
  black.unlit = true;
  Environment env;
  env.sky = false;
  env.shadows = false;
  env.fogColor = {1, 0, 1, 1};
  env.fogStart = 5;
  env.fogEnd = 30;
  CameraView cam;
  cam.view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const glm::ivec2 size(64, 64);
  auto centreAt = [&](float z) {
    RenderList list;
    list.AddMesh(*box, black, glm::translate(glm::mat4(1.0f), {0, 0, z}));
    renderer_->Render(list, cam, env, size);
    return At(Renderer::ReadPixels(size), 64, 32, 32);
  };
  // The near faces are 1.5 closer than the centres: 2.5 is before the fog starts at 5, 16.5 is
  // inside the fog range, and 58.5 is past its end at 30.
  const Rgb nearBox = centreAt(4.0f), midBox = centreAt(18.0f), farBox = centreAt(60.0f);
  EXPECT_LT(nearBox.r, 10);
  EXPECT_GT(midBox.r, 60);
  EXPECT_LT(midBox.r, 200);
  EXPECT_GT(farBox.r, 245);
  EXPECT_LT(farBox.g, 10);
}

// The launch's first frame draws from its cover on: a cover of one colour is cleared, not drawn,
// and gives the picture the drawn cover gives; a cover whose corners differ is still drawn.
TEST_F(RendererTest, AOneColourCoverIsClearedToThePictureItWouldDraw) {
  const glm::ivec2 size(128, 128);
  auto overlay = [&](glm::vec4 top) {
    RenderList list;
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 bottom, glm::vec4 upper, Texture* texture = nullptr) {
      list.BeginEffect(texture, BlendMode::Transparent, false);
      list.AddQuad({{lo.x, lo.y, 0}, {0, 0}, bottom}, {{hi.x, lo.y, 0}, {1, 0}, bottom}, {{hi.x, hi.y, 0}, {1, 1}, upper},
                   {{lo.x, hi.y, 0}, {0, 1}, upper});
      list.EndEffect({});
    };
    quad({0, 0}, {20, 20}, {1, 0, 0, 1}, {1, 0, 0, 1});                         // beneath the cover
    quad({0, 0}, {128, 128}, {0.4f, 0.3f, 0.6f, 1}, top);                       // the cover
    quad({40, 40}, {80, 60}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, Texture::White().get());  // a title over it
    return list;
  };
  struct Case {
    const char* what;
    glm::vec4 top;
    int drawCalls;
  };
  for (const Case& c : {Case{"one colour", {0.4f, 0.3f, 0.6f, 1}, 1}, Case{"a gradient", {0.1f, 0.9f, 0.2f, 1}, 2}}) {
    const RenderList list = overlay(c.top);
    ASSERT_EQ(Renderer::CoveringOverlayRange(list, size), 1u) << c.what;
    renderer_->RenderOverlay(list, size, nullptr, 0);  // everything drawn: the cover hides the red tile
    const std::vector<uint8_t> drawn = Renderer::ReadPixels(size);
    renderer_->RenderOverlay(overlay({1, 1, 0, 1}), size, nullptr, 0);  // something else on screen first
    renderer_->RenderOverlay(list, size, nullptr, 1);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(Renderer::ReadPixels(size), drawn) << c.what;
  }
  // The cover as the very first item (a splash on its own) is cleared as well: only the title draws.
  RenderList alone;
  alone.BeginEffect(nullptr, BlendMode::Transparent, false);
  const glm::vec4 purple(0.4f, 0.3f, 0.6f, 1);
  alone.AddQuad({{0, 0, 0}, {0, 0}, purple}, {{128, 0, 0}, {1, 0}, purple}, {{128, 128, 0}, {1, 1}, purple},
                {{0, 128, 0}, {0, 1}, purple});
  alone.EndEffect({});
  alone.BeginEffect(Texture::White().get(), BlendMode::Transparent, false);
  alone.AddQuad({{40, 40, 0}, {0, 0}, glm::vec4(1)}, {{80, 40, 0}, {1, 0}, glm::vec4(1)}, {{80, 60, 0}, {1, 1}, glm::vec4(1)},
                {{40, 60, 0}, {0, 1}, glm::vec4(1)});
  alone.EndEffect({});
  renderer_->RenderOverlay(alone, size, nullptr, 0);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
  const std::vector<uint8_t> px = Renderer::ReadPixels(size);
  EXPECT_NEAR(px[0], 102, 1);
  EXPECT_NEAR(px[1], 77, 1);
  EXPECT_NEAR(px[2], 153, 1);
}

// A timed frame puts each part's time where it was drawn (glyphs, drawn from a coverage mask, as
// text), draws the same picture as an untimed one, and the interface's fill counts its pixels.
TEST_F(RendererTest, ATimedFrameSplitsItsWorkAndDrawsTheSamePicture) {
  const glm::ivec2 size(128, 128);
  MeshPtr box = primitives::Box({1.5f, 1.5f, 1.5f});
  Material red("red", {1, 0.1f, 0.1f, 1});
  RenderList world;
  world.AddMesh(*box, red, glm::mat4(1.0f));
  Texture glyphs(4, 4, std::vector<uint8_t>(16, 255), false, TextureFormat::Alpha8);
  RenderList overlay;
  auto quad = [&](glm::vec2 lo, glm::vec2 hi, Texture* texture) {
    overlay.BeginEffect(texture, BlendMode::Transparent, false);
    const glm::vec4 c(0.2f, 0.8f, 0.3f, 0.7f);
    overlay.AddQuad({{lo.x, lo.y, 0}, {0, 0}, c}, {{hi.x, lo.y, 0}, {1, 0}, c}, {{hi.x, hi.y, 0}, {1, 1}, c},
                    {{lo.x, hi.y, 0}, {0, 1}, c});
    overlay.EndEffect({});
  };
  quad({0, 0}, {100, 20}, nullptr);     // a panel
  quad({10, 5}, {40, 15}, &glyphs);     // a word on it
  quad({0, 100}, {128, 128}, nullptr);  // a bar above

  auto frame = [&](FrameTimes* times) {
    renderer_->StartTiming(times);
    renderer_->Render(world, LookingDownZ(), Environment{}, size);
    renderer_->RenderOverlay(overlay, size);
    renderer_->StartTiming(nullptr);
    return Renderer::ReadPixels(size);
  };
  const std::vector<uint8_t> untimed = frame(nullptr);
  EXPECT_EQ(renderer_->lastFrame().overlayPixels, 100 * 20 + 30 * 10 + 128 * 28);
  FrameTimes times;
  EXPECT_EQ(frame(&times), untimed);
  EXPECT_GT(times.world, 0.0);
  EXPECT_GT(times.shadows, 0.0);
  EXPECT_GT(times.interface, 0.0);
  EXPECT_GT(times.text, 0.0);
  EXPECT_EQ(times.upscale, 0.0);  // nothing was stretched
  // Untimed frames leave the last times alone.
  const FrameTimes before = times;
  frame(nullptr);
  EXPECT_EQ(times.world, before.world);
}

TEST_F(RendererTest, RenderTextureReceivesASecondCamera) {
  RenderTexture target(32, 32);
  ASSERT_TRUE(target.valid());
  MeshPtr box = primitives::Box({4, 4, 4});
  Material green("green", {0, 1, 0, 1});
  green.unlit = true;
  RenderList list;
  list.AddMesh(*box, green, glm::translate(glm::mat4(1.0f), {0, 0, 5}));
  CameraView cam;
  cam.view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  Environment env;
  env.fog = env.sky = env.shadows = false;
  // The near face is at z = 3 and covers the middle of the picture. Without light or fog the green
  // must arrive unchanged as 255.
  renderer_->Render(list, cam, env, {32, 32}, &target);
  const Rgb c = At(Renderer::ReadPixels({32, 32}, &target), 32, 16, 16);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.r, 0);
}

// A picture whose depth buffer was let go is drawn with depth again: the near box hides the far one.
TEST_F(RendererTest, ARenderTextureDrawnAgainAfterItsDepthWentStillHidesWhatIsBehind) {
  RenderTexture target(32, 32);
  ASSERT_TRUE(target.valid());
  MeshPtr near = primitives::Box({4, 4, 1}), far = primitives::Box({8, 8, 1});
  Material green("green", {0, 1, 0, 1}), red("red", {1, 0, 0, 1});
  green.unlit = red.unlit = true;
  RenderList list;
  list.AddMesh(*near, green, glm::translate(glm::mat4(1.0f), {0, 0, 4}));
  list.AddMesh(*far, red, glm::translate(glm::mat4(1.0f), {0, 0, 8}));
  CameraView cam;
  cam.view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  Environment env;
  env.fog = env.sky = env.shadows = false;
  for (int pass = 0; pass < 2; ++pass) {
    renderer_->Render(list, cam, env, {32, 32}, &target);
    const Rgb c = At(Renderer::ReadPixels({32, 32}, &target), 32, 16, 16);
    EXPECT_EQ(c.g, 255) << "pass " << pass;
    EXPECT_EQ(c.r, 0) << "pass " << pass;
    target.DropDepth();
  }
}

TEST_F(RendererTest, FiveHundredObjectsStayWellUnderTwoHundredDrawCalls) {
  MeshPtr meshes[] = {primitives::Box(), primitives::Sphere(), primitives::Cylinder(), primitives::Capsule(),
                      primitives::Torus(), primitives::Cone(), primitives::RoundedBox({1, 1, 1}, 0.2f)};
  std::vector<std::unique_ptr<Material>> materials;
  for (int i = 0; i < 12; ++i) materials.push_back(std::make_unique<Material>("m", glm::vec4(i / 12.0f, 0.5f, 0.5f, 1)));
  materials[3]->blend = BlendMode::Transparent;
  materials[3]->SetColor(Material::kColor, {1, 1, 1, 0.5f});
  RenderList list;
  // Cycling 7 meshes against 12 materials mixes all 84 pairs. One material is transparent and is
  // used by 42 of the 500 objects. Those are sorted by depth, so they may need many draws of their
  // own, while the opaque ones can be grouped by mesh.
  for (int i = 0; i < 500; ++i) {
    list.AddMesh(*meshes[i % 7], *materials[i % 12], glm::translate(glm::mat4(1.0f), {float(i % 25) - 12, 0, float(i / 25)}));
  }
  renderer_->Render(list, LookingDownZ(), Environment{}, {128, 128});
  const FrameStats& s = renderer_->lastFrame();
  EXPECT_EQ(s.instances, 500);
  EXPECT_LE(s.drawCalls + s.shadowDrawCalls, 200);
}

}  // namespace
}  // namespace platform::render
