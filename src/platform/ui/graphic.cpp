#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/comfort.h"
#include "platform/core/object.h"

namespace platform {

void Image::Build(render::RenderList& list, const ui::Rect& screenRect, float) {
  ui::Rect r = screenRect;
  if (preserveAspect && sprite && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
    const float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
    // The larger size of the sprite's shape that fits: a square sprite in a 200x100 box becomes
    // 100x100, and min.x moves 50 to centre it.
    const Vec2 fitted = r.size.x / r.size.y > aspect ? Vec2(r.size.y * aspect, r.size.y) : Vec2(r.size.x, r.size.x / aspect);
    r.min += (r.size - fitted) * 0.5f;
    r.size = fitted;
  }
  list.BeginEffect(sprite ? sprite->texture.get() : nullptr, render::BlendMode::Transparent, false);
  const Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
  if (type == Type::Filled) {
    ui::AddFilledRect(list, r, uv, drawColor(), {fillMethod, fillAmount, fillOrigin, fillClockwise});
  } else {
    ui::AddRect(list, r, uv, drawColor());
  }
  list.EndEffect(Vec3(r.center(), 0.0f));
}

bool Text::CacheValid(const Vec2& box, float scale, bool mirrored) const {
  const ui::TextStyle& a = cacheKey_.style;
  return cached_ && cacheKey_.text == text && cacheKey_.box == box && cacheKey_.scale == scale &&
         cacheKey_.textScale == Comfort::textScale && cacheKey_.mirrored == mirrored && a.size == style.size &&
         a.hAlign == style.hAlign && a.vAlign == style.vAlign && a.wrap == style.wrap && a.bestFit == style.bestFit &&
         a.minSize == style.minSize && a.lineSpacing == style.lineSpacing;
}

const ui::TextLayout& Text::Layout(const ui::Rect& screenRect, float canvasScale) {
  const RectTransform* rect = rectTransform();
  const bool mirrored = rect != nullptr && rect->MirrorsContent();
  if (CacheValid(screenRect.size, canvasScale, mirrored)) return cache_;
  ui::TextStyle scaled = style;
  const float larger = std::max(1.0f, Comfort::textScale);
  if (larger > 1.0f) {
    // Larger where the box has room, and never smaller than designed.
    scaled.minSize = scaled.bestFit ? scaled.minSize : scaled.size;
    scaled.bestFit = true;
    scaled.size *= larger;
  }
  scaled.size *= canvasScale;
  scaled.minSize *= canvasScale;
  if (mirrored && scaled.hAlign != ui::HAlign::Center)
    scaled.hAlign = scaled.hAlign == ui::HAlign::Left ? ui::HAlign::Right : ui::HAlign::Left;
  ui::Font& f = font ? *font : *ui::Font::Default();
  cache_ = ui::LayoutText(f, text, scaled, screenRect.size);
  cacheKey_ = {text, style, screenRect.size, canvasScale, Comfort::textScale, mirrored};
  cached_ = true;
  return cache_;
}

void Text::Build(render::RenderList& list, const ui::Rect& screenRect, float canvasScale) {
  if (text.empty()) return;
  const ui::TextLayout& layout = Layout(screenRect, canvasScale);
  ui::TextStyle drawn = style;
  drawn.color = drawColor();
  drawn.effectDistance *= canvasScale;
  ui::Font& f = font ? *font : *ui::Font::Default();
  ui::EmitText(list, f, layout, drawn, Vec3(screenRect.min, 0.0f));
}

}  // namespace platform
