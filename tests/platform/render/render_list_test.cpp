#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_list.h"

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
  for (int i = 0; i < 500; ++i) list.AddMesh(*meshes[i % 5], *materials[i % 4], At(float(i), 0, 0));
  FramePlan plan;
  PlanFrame(list, {0, 0, -10}, {0, 0, 1}, plan);
  EXPECT_EQ(plan.opaque.size(), 5u);
  EXPECT_TRUE(plan.transparent.empty());
  ASSERT_EQ(plan.instances.size(), 500u);
  int total = 0;
  for (const Batch& b : plan.opaque) {
    total += static_cast<int>(b.count);
    for (uint32_t k = b.first; k < b.first + b.count; ++k) {
      // Every instance of a batch belongs to that batch's mesh: x position encodes the source.
      const int source = static_cast<int>(plan.instances[k].model[3].x);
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
  ASSERT_EQ(plan.transparent[2].count, 2u);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first].model[3].z, 12.0f);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first + 1].model[3].z, 5.0f);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first + 1].color.a, 0.5f);
}

TEST(Material, SharedColourChangesEveryUserAndUnknownNamesReadBlack) {
  MeshPtr box = primitives::Box();
  auto shared = std::make_shared<Material>("shared", glm::vec4(1, 0, 0, 1));
  shared->SetColor(Material::kColor, {0, 0, 1, 1});
  RenderList list;
  list.AddMesh(*box, *shared, At(0, 0, 0));
  list.AddMesh(*box, *shared, At(1, 0, 0));
  for (const MeshDraw& d : list.meshes()) EXPECT_EQ(d.color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(shared->GetColor("_Missing"), glm::vec4(0.0f));
  EXPECT_FALSE(shared->HasColor("_Missing"));
  EXPECT_TRUE(shared->HasColor(Material::kEmission));
}

}  // namespace
}  // namespace platform::render
