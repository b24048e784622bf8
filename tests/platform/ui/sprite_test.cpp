#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/ui/font.h"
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

// A row of the build's icons is made when first drawn, and then is the picture drawn at once.
TEST(Sprites, IconRowsArePaintedLaterAsTheyWouldBeNow) {
  ui::Font& font = *ui::Font::Default();
  const char* stars = "\u2B50\u2B50\u2B50";
  const ui::RgbaImage now = font.Render(stars, 64);
  ui::Font::LaterPicture later = font.RenderIconsLater(stars, 64);
  ASSERT_GT(now.width, 64 * 2);
  EXPECT_EQ(later.width, now.width);
  EXPECT_EQ(later.height, now.height);
  ASSERT_TRUE(later.pixels);
  EXPECT_EQ(later.pixels(), now.pixels);

  SpritePtr row = SpriteFromEmoji(stars, 64);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->pixelSize, glm::vec2(now.width, now.height));
  EXPECT_TRUE(row->texture->pixels().empty());  // nothing held until it is drawn

  // Text that is not all icons is drawn at once, as before.
  EXPECT_EQ(font.RenderIconsLater("A\u2B50", 64).width, 0);
}

}  // namespace
}  // namespace platform
