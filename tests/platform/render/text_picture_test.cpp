#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "gl_fixture.h"

namespace platform::render {
namespace {

using platform::testing::GlTest;
using namespace platform::ui;

class TextPictureTest : public GlTest {
 protected:
  std::vector<uint8_t> Draw(const RenderList& list, glm::ivec2 size) {
    RenderList clear;  // a plain background under the text
    clear.BeginEffect(nullptr, BlendMode::Transparent, false);
    const glm::vec4 bg(0.3f, 0.5f, 0.8f, 1);
    const glm::vec2 s(size);
    clear.AddQuad({{0, 0, 0}, {0, 0}, bg}, {{s.x, 0, 0}, {1, 0}, bg}, {{s.x, s.y, 0}, {1, 1}, bg}, {{0, s.y, 0}, {0, 1}, bg});
    clear.EndEffect({});
    renderer_->RenderOverlay(clear, size);
    renderer_->RenderOverlay(list, size);
    return Renderer::ReadPixels(size);
  }
};

// An outline is the glyph drawn eight times around itself in the outline's colour, then the
// glyph on top. Drawn from one mask per glyph it must make that same picture, at whole and
// fractional widths, with two quads a glyph instead of nine.
TEST_F(TextPictureTest, AnOutlineFromOneMaskDrawsWhatItsEightCopiesDraw) {
  Font& font = *Font::Default();
  const glm::ivec2 size(128, 128);  // the fixture's window
  for (const float width : {2.0f, 2.5f, 4.5f}) {
    SCOPED_TRACE(width);
    TextStyle style;
    style.size = 44;
    style.effect = TextStyle::Effect::Outline;
    style.effectDistance = glm::vec2(width);
    style.effectColor = {0.1f, 0.05f, 0.0f, 1};
    style.color = {1, 0.9f, 0.2f, 1};
    const TextLayout layout = LayoutText(font, "Wag!", style, {110, 100});
    const glm::vec3 origin(10, 10, 0);
    RenderList masked;
    EmitText(masked, font, layout, style, origin, glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    const size_t glyphs = layout.glyphs.size();
    EXPECT_EQ(masked.effectIndices().size(), glyphs * 2 * 6) << "one outline quad and the glyph's own";

    // The eight copies, as the picture is defined.
    RenderList copies;
    copies.BeginEffect(font.atlas().get(), BlendMode::Transparent, false);
    const glm::vec2 d(width);
    const glm::vec2 offsets[] = {{-d.x, 0}, {d.x, 0}, {0, -d.y}, {0, d.y}, {-d.x, -d.y}, {d.x, -d.y}, {-d.x, d.y}, {d.x, d.y}, {0, 0}};
    for (const glm::vec2& o : offsets) {
      const glm::vec4 c = o == glm::vec2(0) ? style.color : style.effectColor;
      for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph& a = font.Glyph(g.face, g.glyph, layout.pixelSize);
        const glm::vec2 p0 = glm::vec2(origin) + g.pen + a.bearing + o, p1 = p0 + a.size;
        copies.AddQuad({{p0.x, p0.y, 0}, {a.uv.x, a.uv.y}, c}, {{p1.x, p0.y, 0}, {a.uv.z, a.uv.y}, c},
                       {{p1.x, p1.y, 0}, {a.uv.z, a.uv.w}, c}, {{p0.x, p1.y, 0}, {a.uv.x, a.uv.w}, c});
      }
    }
    copies.EndEffect({});

    const std::vector<uint8_t> one = Draw(masked, size), eight = Draw(copies, size);
    // Mask texels are resampled where the copies' quads ended sharply, so single pixels on the
    // outline's outer rim differ; the outline as a whole must not.
    double difference = 0, inkOne = 0, inkEight = 0;
    int outlined = 0;
    for (size_t i = 0; i < one.size(); i += 4) {
      for (int c = 0; c < 3; ++c) difference += std::abs(one[i + c] - eight[i + c]);
      inkOne += std::max(0, 204 - one[i + 2]);  // darker than the ground's blue
      inkEight += std::max(0, 204 - eight[i + 2]);
      outlined += eight[i] < 60 && eight[i + 2] < 60 ? 1 : 0;
    }
    EXPECT_GT(outlined, 200) << "the outline shows";
    EXPECT_LT(difference / static_cast<double>(one.size() / 4 * 3), 2.0) << "levels per channel, on average";
    EXPECT_NEAR(inkOne / inkEight, 1.0, 0.03) << "as much outline";
  }
}

}  // namespace
}  // namespace platform::render
