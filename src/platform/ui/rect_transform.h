#pragma once
// Interface layout. A RectTransform places its object's rectangle inside the parent's by
// anchors (fractions of the parent), a pivot and offsets, in canvas units (the reference
// resolution). The object's Transform adds its local position (x, y) and scales the rectangle
// and everything under it around the pivot, so move and scale tweens work on widgets too.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};  // pivot offset from the anchors' reference point
  Vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span
  // While the left-handed layout is on (Comfort::mirrored): Flip places this rect and
  // everything under it reflected left to right in its parent, as if its anchors, pivot and
  // offsets were mirrored; Hold keeps what is under it in its own order (a track that runs
  // with the level) while its own place stays reflected. Inherit follows the parent.
  enum class Mirror { Inherit, Flip, Hold };
  Mirror mirror = Mirror::Inherit;
  // Whether what is under this rect is laid out reflected now (texts swap left and right).
  bool MirrorsContent() const;

  // Stretches to fill the parent with the given insets (left, bottom) and (right, top).
  void StretchToParent(Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f));

  // The rectangle in screen pixels (bottom-left origin), with every ancestor's scale applied.
  ui::Rect ScreenRect() const;
  // The same in this object's own canvas units, before any scale.
  ui::Rect LocalRect() const;
  Canvas* canvas() const;

  // Affine map from this rect's local canvas units to screen pixels: screen = offset + scale * p.
  struct Space {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
  };
  // The space its children are laid out in, and their parent rect in it.
  void Resolve(Space& space, ui::Rect& rect) const;
};

}  // namespace platform
