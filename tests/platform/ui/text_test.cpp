#include <gtest/gtest.h>

#include <set>

#include "platform/ui/font.h"
#include "platform/render/render_list.h"
#include "platform/ui/text_layout.h"

namespace platform::ui {
namespace {

// One sentence per language the game speaks, in every script among them.
TEST(Font, ShippedFacesDrawASentenceInEveryLanguageAndTheIcons) {
  Font& font = *Font::Default();
  const char* sentences[] = {
      "Tap to throw the ball!",                     // English
      "Tippe, um den Ball zu werfen – großartig!",  // German
      "¡Toca para lanzar la pelota, señor!",        // Spanish
      "Touchez pour lancer la balle, très bien !",  // French
      "Tocca per lanciare la palla, così!",         // Italian
      "タップしてボールを投げよう！",               // Japanese
      "탭해서 공을 던지세요!",                      // Korean
      "Toque para lançar a bola, ótimo!",           // Portuguese
      "Нажмите, чтобы бросить мяч!",                // Russian
      "点击投球，进入下一关！",                     // Chinese, simplified
      "關卡完成！投得越少，獎牌越多",               // Chinese, traditional
      "Tik om de bal te gooien, geweldig!",         // Dutch
  };
  for (const char* text : sentences) {
    SCOPED_TRACE(text);
    for (uint32_t cp : DecodeUtf8(text)) {
      const int face = font.FaceFor(cp);
      EXPECT_GE(face, 0) << std::hex << cp;
      EXPECT_FALSE(font.IsFallbackFace(face)) << "U+" << std::hex << cp << " is not in the shipped fonts";
    }
    std::vector<uint32_t> cps;
    std::vector<ShapedGlyph> glyphs;
    font.Shape(text, 32, cps, glyphs);
    ASSERT_FALSE(glyphs.empty());
    for (const ShapedGlyph& g : glyphs) {
      EXPECT_NE(g.glyph, 0u) << "missing glyph";
      const AtlasGlyph& a = font.Glyph(g.face, g.glyph, 32);
      if (cps[g.cluster] != ' ') {
        EXPECT_TRUE(a.valid && !a.color && a.size.x > 3.0f) << std::hex << cps[g.cluster];
      }
    }
  }
  // Icons come from the build's picture, in colour, scaled to the text around them.
  for (const char* icon : {"\U0001FA99", "\U0001F947", "\u2705"}) {
    SCOPED_TRACE(icon);
    std::vector<uint32_t> cps;
    std::vector<ShapedGlyph> glyphs;
    font.Shape(icon, 32, cps, glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_TRUE(font.IsIconFace(glyphs[0].face));
    const AtlasGlyph& a = font.Glyph(glyphs[0].face, glyphs[0].glyph, 32);
    EXPECT_TRUE(a.valid && a.color);
    EXPECT_NEAR(a.size.y, 32.0f, 1.0f);
    EXPECT_GT(glyphs[0].advance, 28.0f);
  }
  // One string mixing them shapes each part with its own face, a trailing selector included.
  std::vector<uint32_t> cps;
  std::vector<ShapedGlyph> glyphs;
  font.Shape("Hi Мир 日本 한 \u2705\uFE0F!", 32, cps, glyphs);
  std::set<int> faces;
  for (const ShapedGlyph& g : glyphs) faces.insert(g.face);
  EXPECT_EQ(faces.size(), 4u);
  EXPECT_EQ(cps[glyphs.back().cluster], static_cast<uint32_t>('!'));
  EXPECT_EQ(font.fallbacksOpened(), 0) << "the game's own texts opened a whole system font";
}

TEST(Font, TextOutsideTheShippedFontsFallsBackToTheSystemFaces) {
  Font& font = *Font::Default();
  // A rare character no cut face keeps still draws, from the whole face it was cut from.
  const uint32_t rare = 0x9F98;  // a CJK character outside the common sets
  const int face = font.FaceFor(rare);
  ASSERT_GE(face, 0);
  EXPECT_TRUE(font.IsFallbackFace(face));
  std::vector<uint32_t> cps;
  std::vector<ShapedGlyph> glyphs;
  font.Shape(EncodeUtf8({rare}), 32, cps, glyphs);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_TRUE(font.Glyph(glyphs[0].face, glyphs[0].glyph, 32).valid);
}

TEST(Font, MalformedUtf8BecomesReplacementCharacters) {
  // A lead byte cut off by the end of the text yields one replacement, and the letter before it is
  // kept.
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong '/'
  // Only the first result is checked, which leaves open how many replacements the three bytes
  // become.
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").front(), 0xFFFDu);                     // surrogate
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("Мир 😀")), "Мир 😀");
}

// Finds the right edge of the visible ink: pen position plus bearing plus glyph width. Glyphs are
// fetched at the layout's own pixelSize because best fit may have picked a size other than
// style.size. An empty layout gives 0.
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
    // The second text has no spaces, so reaching three lines requires breaks between characters.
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
  // Best fit searches between minSize and size, here 10 to 80, for a size at which the wrapped
  // text fits the box.
  style.bestFit = true;
  style.size = 80;
  style.minSize = 10;
  const TextLayout fit = LayoutText(font, "A rather long sentence that cannot fit at eighty pixels", style, {300, 120});
  EXPECT_TRUE(fit.fits);
  EXPECT_LT(fit.pixelSize, 80);
  EXPECT_GE(fit.pixelSize, 10);
  EXPECT_LE(fit.extent.y, 120.5f);
  // Doubling the box on both axes has to allow a larger size; a search that stopped at the first
  // fitting size could miss that.
  const TextLayout bigger = LayoutText(font, "A rather long sentence that cannot fit at eighty pixels", style, {600, 240});
  EXPECT_GT(bigger.pixelSize, fit.pixelSize);

  // The box is wide enough for either line, so the second line can come only from the newline.
  EXPECT_EQ(LayoutText(font, "line one\nline two", style, {1000, 1000}).lineCount, 2);
}

// A word is broken only when it cannot stand whole in the box even at the smallest size: a
// button's one long word shrinks rather than read "БЕСПЛ / АТНО".
TEST(TextLayout, ShrinkingKeepsWordsWholeAndBreaksOnlyAWordWiderThanTheBoxAtTheFloor) {
  Font& font = *Font::Default();
  TextStyle style;
  style.size = 80;
  style.bestFit = true;
  style.minSize = 20;
  const char* word = "БЕСПЛАТНО";
  const glm::vec2 box(260, 260);
  TextStyle fixed = style;
  fixed.bestFit = false;
  ASSERT_TRUE(LayoutText(font, word, fixed, box).splitsWord);  // at full size it needs breaking
  const TextLayout whole = LayoutText(font, word, style, box);
  EXPECT_TRUE(whole.fits);
  EXPECT_FALSE(whole.splitsWord);
  EXPECT_EQ(whole.lineCount, 1);
  EXPECT_LT(whole.pixelSize, 80);

  const TextLayout sentence = LayoutText(font, "Nicht genug Münzen für den nächsten Ball", style, box);
  EXPECT_TRUE(sentence.fits);
  EXPECT_FALSE(sentence.splitsWord);
  EXPECT_GT(sentence.lineCount, 1);

  style.minSize = 60;
  const TextLayout broken = LayoutText(font, word, style, {120, 400});
  EXPECT_TRUE(broken.fits);
  EXPECT_TRUE(broken.splitsWord);
  EXPECT_GE(broken.pixelSize, 60);
}

// A text faded out draws nothing, its outline or shadow included: a label armed later must not
// stand as a dark ghost of itself until then.
TEST(TextLayout, AFadedTextTakesItsOutlineAndShadowWithIt) {
  Font& font = *Font::Default();
  for (const auto effect : {TextStyle::Effect::Outline, TextStyle::Effect::Shadow}) {
    TextStyle style;
    style.size = 40;
    style.effect = effect;
    style.effectColor = {0, 0, 0, 0.9f};
    style.effectDistance = {2, -2};
    const TextLayout l = LayoutText(font, "No thanks", style, {400, 100});
    for (const float alpha : {0.0f, 0.5f}) {
      style.color = {1, 1, 1, alpha};
      render::RenderList list;
      EmitText(list, font, l, style, glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
      ASSERT_FALSE(list.effectVertices().empty());
      float most = 0;
      for (const auto& v : list.effectVertices()) most = std::max(most, v.color.a);
      EXPECT_LE(most, alpha + 1e-4f) << "alpha " << alpha;
    }
  }
}

}  // namespace
}  // namespace platform::ui
