#include <gtest/gtest.h>

#include <set>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {
namespace {

TEST(Font, FallbackChainCoversEveryLanguageAndEmoji) {
  Font& font = *Font::Default();
  ASSERT_GE(font.faceCount(), 4) << "fonts-comfortaa, fonts-droid-fallback, fonts-nanum and fonts-noto-color-emoji are needed";
  constexpr int kLatin = 0, kCjk = 1, kHangul = 2, kEmoji = 3;
  struct Case {
    const char* text;
    int face;
  };
  const Case cases[] = {{"Play", kLatin}, {"Привет", kLatin}, {"日本語", kCjk}, {"ひらがな", kCjk}, {"한국어", kHangul}, {"中文", kCjk}, {"😀", kEmoji}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (uint32_t cp : DecodeUtf8(c.text)) EXPECT_EQ(font.FaceFor(cp), c.face);
    std::vector<uint32_t> cps;
    std::vector<ShapedGlyph> glyphs;
    font.Shape(c.text, 32, cps, glyphs);
    ASSERT_FALSE(glyphs.empty());
    for (const ShapedGlyph& g : glyphs) {
      EXPECT_NE(g.glyph, 0u) << "missing glyph";
      EXPECT_GT(g.advance, 0.0f);
      const AtlasGlyph& a = font.Glyph(g.face, g.glyph, 32);
      EXPECT_TRUE(a.valid);
      EXPECT_EQ(a.color, c.face == kEmoji);
      EXPECT_LE(a.size.y, 48.0f);  // the emoji strike is scaled down to the text size
    }
  }
  // One string mixing all of them shapes each part with its own face.
  std::vector<uint32_t> cps;
  std::vector<ShapedGlyph> glyphs;
  font.Shape("Hi Мир 日本 한 😀!", 32, cps, glyphs);
  std::set<int> faces;
  for (const ShapedGlyph& g : glyphs) faces.insert(g.face);
  EXPECT_EQ(faces, (std::set<int>{kLatin, kCjk, kHangul, kEmoji}));
}

TEST(Font, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong '/'
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").front(), 0xFFFDu);                     // surrogate
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("Мир 😀")), "Мир 😀");
}

float MaxRight(Font& font, const TextLayout& l) {
  float right = 0;
  for (const PlacedGlyph& g : l.glyphs) {
    const AtlasGlyph& a = font.Glyph(g.face, g.glyph, l.pixelSize);
    right = std::max(right, g.pen.x + a.bearing.x + a.size.x);
  }
  return right;
}

TEST(TextLayout, WrapsAlignsAndShrinksToFit) {
  Font& font = *Font::Default();
  TextStyle style;
  style.size = 40;
  style.hAlign = HAlign::Left;
  const glm::vec2 narrow(300, 1000);
  for (const char* text : {"The quick brown fox jumps over the lazy dog", "日本語のテキストはスペースなしで折り返します"}) {
    SCOPED_TRACE(text);
    const TextLayout l = LayoutText(font, text, style, narrow);
    EXPECT_GE(l.lineCount, 3);
    EXPECT_LE(l.extent.x, narrow.x + 0.5f);
    EXPECT_LE(MaxRight(font, l), narrow.x + 4.0f);  // glyph ink may overhang its advance slightly
  }
  style.wrap = false;
  style.hAlign = HAlign::Right;
  const TextLayout right = LayoutText(font, "Score", style, {400, 100});
  EXPECT_EQ(right.lineCount, 1);
  EXPECT_NEAR(MaxRight(font, right), 400.0f, 6.0f);

  style.wrap = true;
  style.bestFit = true;
  style.size = 80;
  style.minSize = 10;
  const TextLayout fit = LayoutText(font, "A rather long sentence that cannot fit at eighty pixels", style, {300, 120});
  EXPECT_TRUE(fit.fits);
  EXPECT_LT(fit.pixelSize, 80);
  EXPECT_GE(fit.pixelSize, 10);
  EXPECT_LE(fit.extent.y, 120.5f);
  const TextLayout bigger = LayoutText(font, "A rather long sentence that cannot fit at eighty pixels", style, {600, 240});
  EXPECT_GT(bigger.pixelSize, fit.pixelSize);

  EXPECT_EQ(LayoutText(font, "line one\nline two", style, {1000, 1000}).lineCount, 2);
}

}  // namespace
}  // namespace platform::ui
