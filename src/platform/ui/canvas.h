#pragma once
// The root of an interface: scales its reference resolution to the window. Widgets under it
// draw in hierarchy order (later siblings on top); canvases draw by sorting order.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // Fit: the match follows the window's shape (width on a window narrower than the reference,
  // height on a wider one), so the whole reference area is always on screen and the canvas
  // grows along the longer side. Blend: the fixed `matchWidthOrHeight`.
  enum class ScaleMode { Fit, Blend };
  ScaleMode scaleMode = ScaleMode::Fit;
  float matchWidthOrHeight = 0.5f;
  // Fit on a landscape window: the reference height shrinks towards this as the window widens
  // to 16:9, so a desktop window's texts and controls grow instead of a phone column being
  // squeezed into its height. Layouts taller than what is left shrink themselves (FitToCanvas).
  // 0: the plain reference height.
  float landscapeHeight = 1440.0f;
  int sortingOrder = 0;

  float scaleFactor() const;  // screen pixels per canvas unit
  Vec2 size() const;          // the screen in canvas units

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace platform
