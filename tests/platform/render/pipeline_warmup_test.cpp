#include <gtest/gtest.h>

#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/render/gl.h"
#include "platform/render/pipeline_warmup.h"

namespace platform::render {
namespace {

using platform::testing::GlTest;

class PipelineWarmupTest : public GlTest {};

TEST(PipelineStateTest, EveryCombinationHasItsOwnKey) {
  std::set<uint32_t> keys;
  int combinations = 0;
  for (int program = 0; program <= static_cast<int>(ProgramId::Blit); ++program)
    for (int target = 0; target <= static_cast<int>(TargetKind::ShadowMap); ++target)
      for (int blend = 0; blend <= static_cast<int>(BlendMode::Additive); ++blend)
        for (int bits = 0; bits < 64; ++bits) {
          PipelineState s;
          s.program = static_cast<ProgramId>(program);
          s.target = static_cast<TargetKind>(target);
          s.blend = static_cast<BlendMode>(blend);
          s.sampling.textured = (bits & 1) != 0;
          s.sampling.format = (bits & 2) != 0 ? TextureFormat::Alpha8 : TextureFormat::Rgba8;
          s.sampling.smooth = (bits & 4) != 0;
          s.sampling.mipmaps = (bits & 8) != 0;
          s.sampling.powerOfTwo = (bits & 16) != 0;
          s.depthTest = (bits & 32) != 0;
          keys.insert(s.Key());
          ++combinations;
        }
  EXPECT_EQ(keys.size(), static_cast<size_t>(combinations));
}

// The world's picture stretched onto the window keeps its orientation and fills it.
TEST_F(PipelineWarmupTest, TheStretchKeepsThePictureUprightAndFillsTheWindow) {
  RenderTexture picture(2, 2);
  ASSERT_TRUE(picture.valid());
  // GL rows run bottom to top: red, green along the bottom; blue, white along the top.
  const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  picture.texture()->Bind(0);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  const glm::ivec2 size(64, 48);
  renderer_->Upscale(picture, size);
  const std::vector<uint8_t> px = Renderer::ReadPixels(size);
  auto at = [&](int x, int y) {  // y from the top
    const size_t i = (static_cast<size_t>(y) * size.x + static_cast<size_t>(x)) * 4;
    return glm::ivec3(px[i], px[i + 1], px[i + 2]);
  };
  EXPECT_EQ(at(1, 1), glm::ivec3(0, 0, 255));           // top left
  EXPECT_EQ(at(62, 1), glm::ivec3(255, 255, 255));      // top right
  EXPECT_EQ(at(1, 46), glm::ivec3(255, 0, 0));          // bottom left
  EXPECT_EQ(at(62, 46), glm::ivec3(0, 255, 0));         // bottom right
  const glm::ivec3 middle = at(32, 24);                 // filtered: a blend of all four
  EXPECT_GT(middle.x, 60);
  EXPECT_GT(middle.y, 60);
  EXPECT_GT(middle.z, 60);
}

TEST_F(PipelineWarmupTest, DrawsTheWorldIntoAPictureAndStretchesItOnce) {
  MeshPtr box = primitives::Box({1, 1, 1});
  Material red("red", {1, 0.1f, 0.1f, 1});
  RenderList list;
  list.AddMesh(*box, red, glm::mat4(1.0f));
  CameraView view;
  view.view = glm::lookAt(glm::vec3(0, 2, -5), glm::vec3(0), glm::vec3(0, 1, 0));
  Environment env;
  Renderer renderer;  // its own: nothing drawn by another test counts
  std::string error;
  ASSERT_TRUE(renderer.Init(false, &error)) << error;
  PipelineWarmup warmup;
  PipelineState litPicture;
  litPicture.program = ProgramId::Lit;
  litPicture.target = TargetKind::Picture;
  litPicture.blend = BlendMode::Opaque;
  litPicture.sampling = Sampling::Of(Texture::White().get());
  litPicture.depthTest = true;
  PipelineState copy;
  copy.program = ProgramId::Copy;
  copy.blend = BlendMode::Opaque;
  copy.sampling.textured = true;
  copy.sampling.powerOfTwo = false;

  EXPECT_TRUE(warmup.Step(renderer, list, view, env));
  EXPECT_TRUE(renderer.drawnStates().Seen(litPicture));
  EXPECT_FALSE(renderer.drawnStates().Seen(copy));
  EXPECT_TRUE(warmup.Step(renderer, list, view, env));
  EXPECT_TRUE(renderer.drawnStates().Seen(copy));
  EXPECT_TRUE(warmup.done());
  EXPECT_FALSE(warmup.Step(renderer, list, view, env));
}

}  // namespace
}  // namespace platform::render
