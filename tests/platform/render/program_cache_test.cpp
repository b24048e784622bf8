#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gl_fixture.h"
#include "platform/render/program_cache.h"

namespace platform::render {
namespace {

namespace fs = std::filesystem;
using platform::testing::GlTest;

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
const char* const kFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.25, 1.0); }
)";

class ProgramCacheTest : public GlTest {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("program-cache-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    ProgramCache::SetFolder(folder_);
  }
  void TearDown() override {
    ProgramCache::SetFolder({});
    fs::remove_all(folder_);
  }
  static bool Build(const char* fragment = kFragment) {
    Shader s;
    std::string error;
    const bool ok = s.Compile("probe", kVertex, fragment, false, &error);
    EXPECT_TRUE(ok) << error;
    return ok && s.program() != 0;
  }
  fs::path File() const { return folder_ / "probe.bin"; }
  std::string Bytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& bytes) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes; }
  fs::path folder_;
};

TEST_F(ProgramCacheTest, AProgramBuiltOnceIsLoadedAfterwards) {
  const ProgramCache::Counts before = ProgramCache::counts();
  ASSERT_TRUE(Build());
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(ProgramCache::counts().stored, before.stored + 1);
  ASSERT_TRUE(Build());
  EXPECT_EQ(ProgramCache::counts().loaded, before.loaded + 1);
  EXPECT_EQ(ProgramCache::counts().stored, before.stored + 1);  // nothing to keep again
}

// Whatever is wrong with a kept file, the program is still built, and kept again, good.
TEST_F(ProgramCacheTest, AnUnusableFileIsDroppedAndTheProgramBuiltFromSource) {
  ASSERT_TRUE(Build());
  const std::string good = Bytes();
  ASSERT_GT(good.size(), 40u);
  std::string flipped = good;
  flipped[flipped.size() / 2 + 20] ^= 0x5a;
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a byte of the binary changed", flipped},
      {"not one of ours", wrongMagic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    const ProgramCache::Counts before = ProgramCache::counts();
    EXPECT_TRUE(Build());
    EXPECT_EQ(ProgramCache::counts().dropped, before.dropped + 1);
    EXPECT_EQ(ProgramCache::counts().stored, before.stored + 1);
    EXPECT_EQ(Bytes(), good);
  }
}

TEST_F(ProgramCacheTest, ChangedSourcesAreBuiltAgainNotLoaded) {
  ASSERT_TRUE(Build());
  const ProgramCache::Counts before = ProgramCache::counts();
  ASSERT_TRUE(Build(R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)"));
  EXPECT_EQ(ProgramCache::counts().loaded, before.loaded);
  EXPECT_EQ(ProgramCache::counts().dropped, before.dropped + 1);
  EXPECT_EQ(ProgramCache::counts().stored, before.stored + 1);
}

// A renderer whose programs all came from kept files draws what one that built them draws.
TEST_F(ProgramCacheTest, LoadedProgramsDrawTheSamePicture) {
  MeshPtr box = primitives::Box({1.5f, 1.5f, 1.5f});
  Material red("red", {1, 0.2f, 0.1f, 1});
  RenderList list;
  list.AddMesh(*box, red, glm::mat4(1.0f));
  CameraView view;
  view.view = glm::lookAt(glm::vec3(0, 3, -6), glm::vec3(0), glm::vec3(0, 1, 0));
  Environment env;
  const glm::ivec2 size(64, 64);
  auto draw = [&] {
    Renderer renderer;
    std::string error;
    EXPECT_TRUE(renderer.Init(false, &error)) << error;
    renderer.Render(list, view, env, size);
    return Renderer::ReadPixels(size);
  };
  const ProgramCache::Counts before = ProgramCache::counts();
  const std::vector<uint8_t> built = draw();
  EXPECT_GE(ProgramCache::counts().stored, before.stored + 4);  // sprite, lit, depth, sky
  const int loaded = ProgramCache::counts().loaded;
  EXPECT_EQ(draw(), built);
  EXPECT_GE(ProgramCache::counts().loaded, loaded + 4);
}

}  // namespace
}  // namespace platform::render
