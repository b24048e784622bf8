#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/comfort.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

namespace platform {

void RectTransform::StretchToParent(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  // For a parent 300 wide with insets 30 left and 10 right, sizeDelta is -40 and the position +10:
  // the rect is 260 wide, centred at 160, and spans 30 to 290.
  sizeDelta = -(insetMin + insetMax);
  anchoredPosition = (insetMin - insetMax) * 0.5f;
}

bool RectTransform::MirrorsContent() const {
  if (!Comfort::mirrored) return false;
  for (const Object* o = &object(); o != nullptr; o = o->parent()) {
    const RectTransform* r = o->GetComponent<RectTransform>();
    if (r != nullptr && r->mirror != Mirror::Inherit) return r->mirror == Mirror::Flip;
  }
  return false;
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

void RectTransform::Resolve(Space& space, ui::Rect& rect) const {
  Object* parent = object().parent();
  RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  Canvas* own = GetComponent<Canvas>();
  Space parentSpace;
  ui::Rect area;
  if (own != nullptr || parentRect == nullptr) {
    Canvas* c = own != nullptr ? own : canvas();
    const float s = c != nullptr ? c->scaleFactor() : 1.0f;
    parentSpace.scale = Vec2(s);
    area.size = c != nullptr ? c->size() : Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    if (own != nullptr) {  // a canvas always covers the whole screen
      space = parentSpace;
      rect = area;
      return;
    }
  } else {
    parentRect->Resolve(parentSpace, area);
  }
  const Vec2 aMin = area.min + area.size * anchorMin;
  const Vec2 aMax = area.min + area.size * anchorMax;
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec3 local = transform().localPosition();
  Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition + Vec2(local.x, local.y);
  rect.min = pivotPos - size * pivot;
  const bool reflected = Comfort::mirrored && (mirror == Mirror::Flip || (parentRect != nullptr && parentRect->MirrorsContent()));
  if (reflected) {
    pivotPos.x = 2.0f * area.min.x + area.size.x - pivotPos.x;
    rect.min.x = pivotPos.x - size.x * (1.0f - pivot.x);
  }
  rect.size = size;
  // This object's scale applies around its pivot, to itself and everything under it.
  const Vec2 scale(transform().localScale().x, transform().localScale().y);
  space.scale = parentSpace.scale * scale;
  space.offset = parentSpace.offset + parentSpace.scale * (pivotPos - scale * pivotPos);
}

ui::Rect RectTransform::LocalRect() const {
  Space s;
  ui::Rect r;
  Resolve(s, r);
  return r;
}

ui::Rect RectTransform::ScreenRect() const {
  Space s;
  ui::Rect r;
  Resolve(s, r);
  // A negative scale swaps the corners, so the minimum and the absolute size are taken afresh.
  const Vec2 a = s.Apply(r.min), b = s.Apply(r.max());
  return {glm::min(a, b), glm::abs(b - a)};
}

}  // namespace platform
