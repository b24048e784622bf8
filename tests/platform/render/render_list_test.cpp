#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace platform::render {
namespace {

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

TEST(PlanFrame, ColoursTravelPerInstanceSoMaterialsDoNotSplitBatches) {
  MeshPtr meshes[] = {primitives::Box(), primitives::Sphere(), primitives::Cylinder(), primitives::Cone(),
                      primitives::RoundedBox({1, 1, 1}, 0.2f)};
  Material red("red", {1, 0, 0, 1}), green("green", {0, 1, 0, 1}), blue("blue", {0, 0, 1, 1});
  Material glow("glow", {1, 1, 1, 1});
  glow.SetColor(Material::kEmission, {0.5f, 0.5f, 0, 1});
  const Material* materials[] = {&red, &green, &blue, &glow};
  RenderList list;
  // 5 and 4 share no factor, so every mesh meets every material. Splitting by material would give
  // 20 batches where 5 are expected.
  for (int i = 0; i < 500; ++i) list.AddMesh(*meshes[i % 5], *materials[i % 4], At(float(i), 0, 0));
  FramePlan plan;
  PlanFrame(list, {0, 0, -10}, {0, 0, 1}, plan);
  EXPECT_EQ(plan.opaque.size(), 5u);
  EXPECT_TRUE(plan.transparent.empty());
  ASSERT_EQ(plan.instances.size(), 500u);
  // Summed over the batches, so that an instance missing from them shows up even when the instance
  // array has the right size.
  int total = 0;
  for (const Batch& b : plan.opaque) {
    total += static_cast<int>(b.count);
    for (uint32_t k = b.first; k < b.first + b.count; ++k) {
      // Every instance of a batch belongs to that batch's mesh: x position encodes the source.
      const int source = static_cast<int>(plan.instances[k].model[3].x);
      // An instance at x = 7 must have mesh 7 % 5 = 2, the cylinder, and the colours of material 7
      // % 4 = 3, glow.
      EXPECT_EQ(meshes[source % 5].get(), b.mesh);
      EXPECT_EQ(plan.instances[k].color, materials[source % 4]->color());
      EXPECT_EQ(plan.instances[k].emission, materials[source % 4]->emission());
    }
  }
  EXPECT_EQ(total, 500);
}

TEST(PlanFrame, RenderStateAndTexturesDoSplitBatches) {
  MeshPtr box = primitives::Box();
  Material lit("lit"), unlit("unlit"), textured("textured");
  unlit.unlit = true;
  textured.texture = Texture::White();
  RenderList list;
  // Five draws with three different states. The repeats of lit and unlit are not next to their
  // first use, so three batches means equal states are brought together. Sharing one position
  // keeps depth out of it.
  for (const Material* m : {&lit, &unlit, &textured, &lit, &unlit}) list.AddMesh(*box, *m, At(0, 0, 0));
  FramePlan plan;
  PlanFrame(list, {0, 0, -10}, {0, 0, 1}, plan);
  EXPECT_EQ(plan.opaque.size(), 3u);
}

TEST(PlanFrame, TransparentThingsDrawBackToFrontWithEffects) {
  MeshPtr quad = primitives::Quad();
  Material glass("glass", {1, 1, 1, 0.5f});
  glass.blend = BlendMode::Transparent;
  Material faded("faded", {1, 1, 1, 1});
  RenderList list;
  // The camera will be at the origin facing +Z, so z is the depth. Things are added as 5, 20, 12
  // and 15, an order that is neither front to back nor back to front, so the plan has to sort
  // them.
  list.AddMesh(*quad, glass, At(0, 0, 5));
  list.AddMesh(*quad, glass, At(0, 0, 20));
  // An opaque material whose override alpha is below one fades, so it must sort too.
  list.AddMesh(*quad, faded, At(0, 0, 12), {1, 1, 1, 0.3f}, {0, 0, 0, 0});
  list.BeginEffect(nullptr, BlendMode::Additive);
  list.AddQuad({{0, 0, 15}, {0, 0}, {1, 1, 1, 1}}, {{1, 0, 15}, {1, 0}, {1, 1, 1, 1}},
               {{1, 1, 15}, {1, 1}, {1, 1, 1, 1}}, {{0, 1, 15}, {0, 1}, {1, 1, 1, 1}});
  list.EndEffect({0, 0, 15});
  list.BeginEffect(nullptr, BlendMode::Additive);
  list.EndEffect({0, 0, 0});  // empty ranges are dropped
  FramePlan plan;
  PlanFrame(list, {0, 0, 0}, {0, 0, 1}, plan);
  EXPECT_TRUE(plan.opaque.empty());
  // 20, the effect at 15, then 12 and 5 merged into one instanced draw (instances keep order).
  ASSERT_EQ(plan.transparent.size(), 3u);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[0].first].model[3].z, 20.0f);
  EXPECT_EQ(plan.transparent[1].kind, Batch::Kind::Effect);
  // These two share a mesh and are both blended, so they can be one draw although their materials
  // differ. The quad at 20 has the same mesh but must stay apart, because the effect at 15 has to
  // be drawn between them.
  ASSERT_EQ(plan.transparent[2].count, 2u);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first].model[3].z, 12.0f);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first + 1].model[3].z, 5.0f);
  // The alpha of 0.5 is the glass material's own, not the 0.3 override of its neighbour, so
  // merging keeps colours per instance.
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first + 1].color.a, 0.5f);
}

// The first frame leaves out what an interface covering the whole window hides, so the test for
// "covers" must never take something see-through, partial or textured for a cover.
TEST(CoveringOverlayRange, OnlyAnOpaqueFlatQuadOverTheWholeTargetHidesWhatCameBefore) {
  const glm::ivec2 size(540, 960);
  // 2 x 2 pixels of 4 bytes, all 255, so the picture is fully opaque. Having a texture at all is
  // what must rule the quad out.
  Texture picture(2, 2, std::vector<uint8_t>(16, 255));
  struct Case {
    const char* what;
    glm::vec2 min, max;
    float alpha;
    Texture* texture;
    BlendMode blend;
    bool covers;
  };
  const Case cases[] = {
      {"opaque flat full-window quad", {0, 0}, {540, 960}, 1.0f, nullptr, BlendMode::Transparent, true},
      {"larger than the window", {-10, -10}, {600, 1000}, 1.0f, nullptr, BlendMode::Transparent, true},
      {"see-through", {0, 0}, {540, 960}, 0.99f, nullptr, BlendMode::Transparent, false},
      {"textured (its picture may have holes)", {0, 0}, {540, 960}, 1.0f, &picture, BlendMode::Transparent, false},
      {"added light", {0, 0}, {540, 960}, 1.0f, nullptr, BlendMode::Additive, false},
      {"a pixel short", {0, 0}, {540, 959}, 1.0f, nullptr, BlendMode::Transparent, false},
  };
  // Each list holds three effect ranges: the tile is 0, the quad being tested is 1 and the title
  // is 2.
  for (const Case& c : cases) {
    RenderList list;
    list.BeginEffect(nullptr, BlendMode::Transparent, false);  // something beneath, a HUD tile
    list.AddQuad({{10, 10, 0}, {0, 0}, {1, 1, 1, 1}}, {{50, 10, 0}, {1, 0}, {1, 1, 1, 1}},
                 {{50, 50, 0}, {1, 1}, {1, 1, 1, 1}}, {{10, 50, 0}, {0, 1}, {1, 1, 1, 1}});
    list.EndEffect({});
    const glm::vec4 colour(0.4f, 0.3f, 0.6f, c.alpha);
    list.BeginEffect(c.texture, c.blend, false);
    list.AddQuad({{c.min.x, c.min.y, 0}, {0, 0}, colour}, {{c.max.x, c.min.y, 0}, {1, 0}, colour},
                 {{c.max.x, c.max.y, 0}, {1, 1}, colour}, {{c.min.x, c.max.y, 0}, {0, 1}, colour});
    list.EndEffect({});
    list.BeginEffect(nullptr, BlendMode::Transparent, false);  // a title drawn over it still shows
    list.AddQuad({{100, 400, 0}, {0, 0}, {1, 1, 1, 1}}, {{400, 400, 0}, {1, 0}, {1, 1, 1, 1}},
                 {{400, 500, 0}, {1, 1}, {1, 1, 1, 1}}, {{100, 500, 0}, {0, 1}, {1, 1, 1, 1}});
    list.EndEffect({});
    // The result is the index of the covering range, so 1 means that only the tile before it is
    // hidden. 0 means that nothing can be left out.
    EXPECT_EQ(Renderer::CoveringOverlayRange(list, size), c.covers ? 1u : 0u) << c.what;
  }
}

// A blended triangle too faint to move a pixel is not kept (a faded-out panel costs no fill);
// one visible corner keeps it, and an opaque draw is kept whatever its alpha says.
TEST(RenderList, BlendedTrianglesTooFaintToShowAreLeftOut) {
  struct Case {
    const char* what;
    BlendMode blend;
    float alphas[3];
    bool kept;
  };
  const float faint = RenderList::kFaintestShown * 0.9f;
  for (const Case& c : {Case{"faded out", BlendMode::Transparent, {0, 0, 0}, false},
                        Case{"below half a step", BlendMode::Additive, {faint, 0, faint}, false},
                        Case{"one corner shows", BlendMode::Transparent, {0, 0, 0.01f}, true},
                        Case{"opaque", BlendMode::Opaque, {0, 0, 0}, true}}) {
    RenderList list;
    list.BeginEffect(nullptr, c.blend, false);
    uint32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = list.AddVertex({{static_cast<float>(i), static_cast<float>(i * i), 0}, {0, 0}, {1, 1, 1, c.alphas[i]}});
    list.AddTriangle(v[0], v[1], v[2]);
    list.EndEffect({});
    EXPECT_EQ(list.effects().size(), c.kept ? 1u : 0u) << c.what;
    EXPECT_EQ(list.effectIndices().size(), c.kept ? 3u : 0u) << c.what;
  }
}

TEST(Material, SharedColourChangesEveryUserAndUnknownNamesReadBlack) {
  MeshPtr box = primitives::Box();
  auto shared = std::make_shared<Material>("shared", glm::vec4(1, 0, 0, 1));
  shared->SetColor(Material::kColor, {0, 0, 1, 1});
  RenderList list;
  list.AddMesh(*box, *shared, At(0, 0, 0));
  list.AddMesh(*box, *shared, At(1, 0, 0));
  for (const MeshDraw& d : list.meshes()) EXPECT_EQ(d.color, glm::vec4(0, 0, 1, 1));
  // A missing name reads as zero in all four channels, alpha included, which a stored colour could
  // also hold. HasColor is what tells the two apart. Emission counts as present although this test
  // never sets it.
  EXPECT_EQ(shared->GetColor("_Missing"), glm::vec4(0.0f));
  EXPECT_FALSE(shared->HasColor("_Missing"));
  EXPECT_TRUE(shared->HasColor(Material::kEmission));
}

}  // namespace
}  // namespace platform::render
