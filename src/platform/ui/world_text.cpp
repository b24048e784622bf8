/*
 * Draws a text box in the world by laying it out in pixels, then mapping those pixels onto two
 * world-space axes; the component is in the draw list while enabled.
 */
#include "platform/ui/world_text.h"

#include "platform/core/object.h"

namespace platform {

int WorldText::drawLayer() const { return object().layer; }
void WorldText::OnEnable() { DrawList<WorldDrawable>::Add(this); }
void WorldText::OnDisable() { DrawList<WorldDrawable>::Remove(this); }
void WorldText::OnDestroy() { DrawList<WorldDrawable>::Remove(this); }

void WorldText::BuildWorld(render::RenderList& list, const render::ViewBasis& view) {
  if (text.empty() || !isActiveAndEnabled()) return;
  ui::Font& f = font ? *font : *ui::Font::Default();
  const Vec2 boxPx = boxSize * pixelsPerUnit;
  // Layout is reused until the text, size or pixel box changes.
  if (text != cachedText_ || style.size != cachedSize_ || boxPx != cachedBox_) {
    layout_ = ui::LayoutText(f, text, style, boxPx);
    cachedText_ = text;
    cachedSize_ = style.size;
    cachedBox_ = boxPx;
  }
  const Vec3 scale = transform().lossyScale();
  Vec3 right = billboard ? view.right : transform().right();
  Vec3 up = billboard ? view.up : transform().up();
  // Each axis becomes the world length of one pixel: at 64 pixels per unit and scale 1, a
  // 256-pixel box spans 4 units.
  right *= scale.x / pixelsPerUnit;
  up *= scale.y / pixelsPerUnit;
  const Vec3 origin = transform().position() - right * (boxPx.x * 0.5f) - up * (boxPx.y * 0.5f);
  ui::EmitText(list, f, layout_, style, origin, right, up);
}

}  // namespace platform
