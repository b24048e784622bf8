#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x2FFFF);
}

// The range keeps trailing spaces, but the width leaves them out.
struct LineSpan {
  size_t first, last;  // code point range [first, last)
  float width;
};

TextLayout LayoutAt(Font& font, const std::vector<uint32_t>& cps, const std::vector<ShapedGlyph>& glyphs, int px,
                    const TextStyle& style, glm::vec2 box) {
  TextLayout out;
  out.pixelSize = px;
  // Each code point's advance: a ligature's whole advance goes to its first code point.
  std::vector<float> advance(cps.size(), 0.0f);
  for (const ShapedGlyph& g : glyphs) {
    if (g.cluster < advance.size()) advance[g.cluster] += g.advance;
  }
  std::vector<LineSpan> lines;
  size_t lineStart = 0, lastBreak = SIZE_MAX;
  float width = 0.0f;
  auto trimmedWidth = [&](size_t a, size_t b) {
    while (b > a && (IsSpace(cps[b - 1]) || cps[b - 1] == '\n')) --b;
    float w = 0.0f;
    for (size_t k = a; k < b; ++k) w += advance[k];
    return w;
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') {
      lines.push_back({lineStart, i, trimmedWidth(lineStart, i)});
      lineStart = i + 1;
      lastBreak = SIZE_MAX;
      width = 0.0f;
      continue;
    }
    if (i > lineStart && (IsSpace(cps[i - 1]) || BreaksAnywhere(cps[i]) || BreaksAnywhere(cps[i - 1])) &&
        !IsSpace(cps[i])) {
      lastBreak = i;
    }
    width += advance[i];
    if (style.wrap && width > box.x && !IsSpace(cps[i]) && i > lineStart) {
      // Break at the last opportunity, or mid-word when a single word is wider than the box.
      const bool between = lastBreak != SIZE_MAX && lastBreak > lineStart;
      out.splitsWord = out.splitsWord || !between;
      const size_t at = between ? lastBreak : i;
      lines.push_back({lineStart, at, trimmedWidth(lineStart, at)});
      lineStart = at;
      lastBreak = SIZE_MAX;
      width = 0.0f;
      for (size_t k = lineStart; k <= i; ++k) width += advance[k];
    }
  }
  lines.push_back({lineStart, cps.size(), trimmedWidth(lineStart, cps.size())});

  const float ascender = font.Ascender(px), descender = font.Descender(px);
  const float lineHeight = font.LineHeight(px) * style.lineSpacing;
  const float height = (ascender - descender) + lineHeight * static_cast<float>(lines.size() - 1);
  float widest = 0.0f;
  for (const LineSpan& l : lines) widest = std::max(widest, l.width);
  out.lineCount = static_cast<int>(lines.size());
  out.extent = {widest, height};
  out.fits = widest <= box.x + 0.5f && height <= box.y + 0.5f;

  float top = box.y;
  if (style.vAlign == VAlign::Middle) top = (box.y + height) * 0.5f;
  if (style.vAlign == VAlign::Bottom) top = height;

  // Which line each code point is on, so glyphs (in shaping order) find their line.
  std::vector<int> lineOf(cps.size(), 0);
  for (size_t l = 0; l < lines.size(); ++l) {
    for (size_t k = lines[l].first; k < lines[l].last && k < cps.size(); ++k) lineOf[k] = static_cast<int>(l);
    if (lines[l].last < cps.size() && cps[lines[l].last] == '\n') lineOf[lines[l].last] = -1;
  }
  std::vector<float> lineX(lines.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    const float slack = box.x - lines[l].width;
    lineX[l] = style.hAlign == HAlign::Left ? 0.0f : style.hAlign == HAlign::Center ? slack * 0.5f : slack;
  }
  // Pen positions restart at each line: subtract the shaped x of the line's first glyph.
  std::vector<float> lineOrigin(lines.size(), -1.0f);
  for (const ShapedGlyph& g : glyphs) {
    if (g.cluster >= cps.size()) continue;
    const int l = lineOf[g.cluster];
    if (l < 0 || IsSpace(cps[g.cluster])) continue;
    if (lineOrigin[static_cast<size_t>(l)] < 0.0f) lineOrigin[static_cast<size_t>(l)] = g.offset.x;
  }
  for (const ShapedGlyph& g : glyphs) {
    if (g.cluster >= cps.size()) continue;
    const int l = lineOf[g.cluster];
    if (l < 0 || IsSpace(cps[g.cluster]) || cps[g.cluster] == '\n') continue;
    const size_t li = static_cast<size_t>(l);
    const float baseline = top - ascender - lineHeight * static_cast<float>(l);
    out.glyphs.push_back({g.face, g.glyph, {lineX[li] + g.offset.x - lineOrigin[li], baseline + g.offset.y}});
  }
  return out;
}

}  // namespace

namespace {

// The largest size from style.size down to style.minSize at which the text fits with every word
// whole; failing that, the largest at which it fits at all (a word wider than the box at the
// smallest size is broken); the smallest (overflowing) layout when none does.
TextLayout BestFit(Font& font, std::string_view utf8, const TextStyle& style, glm::vec2 box) {
  std::vector<uint32_t> cps;
  std::vector<ShapedGlyph> glyphs;
  const int maxSize = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
  font.Shape(utf8, maxSize, cps, glyphs);
  TextLayout layout = LayoutAt(font, cps, glyphs, maxSize, style, box);
  if (!style.bestFit || (layout.fits && !layout.splitsWord)) return layout;
  const int smallest = std::clamp(static_cast<int>(std::lround(style.minSize)), 1, maxSize);
  // Binary search for the largest size that passes; shaping is redone per size because hinting
  // makes advances non-linear in the size.
  const auto largest = [&](bool wholeWords, TextLayout& best) {
    int lo = smallest, hi = maxSize;
    bool found = false;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      font.Shape(utf8, mid, cps, glyphs);
      TextLayout candidate = LayoutAt(font, cps, glyphs, mid, style, box);
      if (candidate.fits && !(wholeWords && candidate.splitsWord)) {
        best = std::move(candidate);
        found = true;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return found;
  };
  TextLayout best;
  if (largest(true, best)) return best;
  if (layout.fits) return layout;
  if (largest(false, best)) return best;
  font.Shape(utf8, smallest, cps, glyphs);
  return LayoutAt(font, cps, glyphs, smallest, style, box);
}

}  // namespace

TextLayout LayoutText(Font& font, std::string_view utf8, const TextStyle& style, glm::vec2 box) {
  TextLayout layout = BestFit(font, utf8, style, box);
  if (layout.fits || !style.bestFit || style.wrap) return layout;
  // A one-line text that does not fit even at its smallest size goes onto more lines, at the
  // largest size that then fits, rather than spill out of its box.
  TextStyle wrapped = style;
  wrapped.wrap = true;
  TextLayout onLines = BestFit(font, utf8, wrapped, box);
  return onLines.fits ? onLines : layout;
}

void EmitText(render::RenderList& list, Font& font, const TextLayout& layout, const TextStyle& style,
              glm::vec3 origin, glm::vec3 right, glm::vec3 up, float alpha) {
  if (layout.glyphs.empty()) return;
  // An outline's eight copies come as one mask per glyph (colour glyphs keep their copies).
  const bool outlineMasks = style.effect == TextStyle::Effect::Outline;
  const glm::vec2 outline = glm::abs(style.effectDistance);
  // Rasterise first: a full atlas may restart while glyphs are added, which would stale UVs.
  auto rasterise = [&] {
    for (const PlacedGlyph& g : layout.glyphs) {
      const AtlasGlyph& a = font.Glyph(g.face, g.glyph, layout.pixelSize);
      if (outlineMasks && a.valid && !a.color) font.OutlineGlyph(g.face, g.glyph, layout.pixelSize, outline);
    }
  };
  const uint32_t generation = font.atlasGeneration();
  rasterise();
  if (font.atlasGeneration() != generation) rasterise();
  const glm::vec2 mid = layout.extent * 0.5f;
  // Masks and colour glyphs live in two atlases: one batch each, colour on top.
  bool anyColour = false;
  for (const PlacedGlyph& g : layout.glyphs) anyColour = anyColour || font.Glyph(g.face, g.glyph, layout.pixelSize).color;
  for (const bool colourBatch : {false, true}) {
    if (colourBatch && !anyColour) break;
    list.BeginEffect(colourBatch ? font.colorAtlas().get() : font.atlas().get(), render::BlendMode::Transparent, false);
    auto pass = [&](glm::vec2 shift, glm::vec4 color, bool tintColourGlyphs) {
      for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph& a = font.Glyph(g.face, g.glyph, layout.pixelSize);
        if (!a.valid || a.color != colourBatch) continue;
        glm::vec4 c = color;
        if (a.color && !tintColourGlyphs) c = {1.0f, 1.0f, 1.0f, color.a};
        c.a *= alpha;
        const glm::vec2 p0 = g.pen + a.bearing + shift, p1 = p0 + a.size;
        const glm::vec3 a0 = origin + right * p0.x + up * p0.y;
        const glm::vec3 a1 = origin + right * p1.x + up * p0.y;
        const glm::vec3 a2 = origin + right * p1.x + up * p1.y;
        const glm::vec3 a3 = origin + right * p0.x + up * p1.y;
        list.AddQuad({a0, {a.uv.x, a.uv.y}, c}, {a1, {a.uv.z, a.uv.y}, c}, {a2, {a.uv.z, a.uv.w}, c},
                     {a3, {a.uv.x, a.uv.w}, c});
      }
    };
    // A text fading in or out takes its outline or shadow with it, never leaving it behind alone.
    glm::vec4 effectColor = style.effectColor;
    effectColor.a *= style.color.a;
    if (style.effect == TextStyle::Effect::Shadow) {
      pass(style.effectDistance, effectColor, true);
    } else if (style.effect == TextStyle::Effect::Outline && colourBatch) {
      const glm::vec2 d = outline;
      const glm::vec2 offsets[] = {{-d.x, 0}, {d.x, 0}, {0, -d.y}, {0, d.y}, {-d.x, -d.y}, {d.x, -d.y}, {-d.x, d.y}, {d.x, d.y}};
      for (const glm::vec2& o : offsets) pass(o, effectColor, true);
    } else if (style.effect == TextStyle::Effect::Outline) {
      glm::vec4 c = effectColor;
      c.a *= alpha;
      for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph& plain = font.Glyph(g.face, g.glyph, layout.pixelSize);
        if (!plain.valid || plain.color) continue;
        const AtlasGlyph& a = font.OutlineGlyph(g.face, g.glyph, layout.pixelSize, outline);
        if (!a.valid) continue;
        const glm::vec2 p0 = g.pen + a.bearing, p1 = p0 + a.size;
        list.AddQuad({origin + right * p0.x + up * p0.y, {a.uv.x, a.uv.y}, c}, {origin + right * p1.x + up * p0.y, {a.uv.z, a.uv.y}, c},
                     {origin + right * p1.x + up * p1.y, {a.uv.z, a.uv.w}, c}, {origin + right * p0.x + up * p1.y, {a.uv.x, a.uv.w}, c});
      }
    }
    pass({0, 0}, style.color, false);
    list.EndEffect(origin + right * mid.x + up * mid.y);
  }
}

}  // namespace platform::ui
