#pragma once
// Lays shaped text out in a box: alignment, wrapping, best-fit shrinking, and emits quads for
// it (with an outline or a drop shadow) into a render list.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_list.h"
#include "platform/ui/font.h"

namespace platform::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 40.0f;  // pixels
  glm::vec4 color{1.0f};
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = true;
  bool bestFit = false;   // shrink (down to minSize) until the text fits the box
  float minSize = 10.0f;
  float lineSpacing = 1.0f;
  enum class Effect { None, Outline, Shadow } effect = Effect::None;
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{2.0f, -2.0f};  // outline thickness or shadow offset, pixels
};

struct PlacedGlyph {
  int face;
  uint32_t glyph;
  glm::vec2 pen;  // baseline pen position relative to the box's bottom-left corner
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int pixelSize = 0;    // the size used after best fit
  int lineCount = 0;
  glm::vec2 extent{0};  // width of the widest line, height of all lines
  bool fits = true;     // false when even the smallest size overflows the box
  bool splitsWord = false;  // a line was broken inside a word (one wider than the box)
};

// `box` is the rectangle's size in pixels; the layout's coordinates start at its bottom-left.
TextLayout LayoutText(Font& font, std::string_view utf8, const TextStyle& style, glm::vec2 box);

// Emits the layout's quads. `origin` is the box's bottom-left; `right`/`up` span one pixel in
// the target space (screen pixels for the canvas, world units for world texts).
void EmitText(render::RenderList& list, Font& font, const TextLayout& layout, const TextStyle& style,
              glm::vec3 origin, glm::vec3 right = {1, 0, 0}, glm::vec3 up = {0, 1, 0}, float alpha = 1.0f);

}  // namespace platform::ui
