#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace platform {
namespace {

TEST(Sprites, FromPngFilesBottomRowFirstAndFromEmoji) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string good = (dir / "quintaro-sprite.png").string();
  // 2 x 2: top row red, bottom row blue (PNG rows run top to bottom).
  const uint8_t px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_NE(stbi_write_png(good.c_str(), 2, 2, 4, px, 8), 0);
  SpritePtr s = LoadSprite(good);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pixelSize, glm::vec2(2, 2));
  EXPECT_EQ(s->texture->pixels()[2], 255);  // texture row 0 is the bottom: blue
  EXPECT_EQ(s->texture->pixels()[0], 0);

  const std::string bad = (dir / "quintaro-not-a.png").string();
  std::ofstream(bad) << "not an image";
  LogCapture log;
  EXPECT_EQ(LoadSprite(bad), nullptr);
  EXPECT_EQ(LoadSprite((dir / "missing.png").string()), nullptr);
  EXPECT_TRUE(log.Contains("cannot read image"));

  SpritePtr medal = SpriteFromEmoji("🏅", 64);
  ASSERT_NE(medal, nullptr);
  EXPECT_GT(medal->pixelSize.x, 32);
  int coloured = 0;
  const auto& p = medal->texture->pixels();
  for (size_t i = 0; i < p.size(); i += 4) coloured += p[i + 3] > 128 && (p[i] != p[i + 1] || p[i + 1] != p[i + 2]);
  EXPECT_GT(coloured, 200);  // a colour picture, not a grey glyph mask
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

}  // namespace
}  // namespace platform
