#pragma once
// Things a canvas draws: images and texts. Disabling one stops drawing it (and its hits) while
// its object and children stay active.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class Graphic : public Component {
 public:
  Vec4 color{1.0f};
  bool raycastTarget = true;
  // Set by a Button or other control on its target graphic; multiplies `color`.
  Vec4 tint{1.0f};

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  Vec4 drawColor() const { return color * tint; }
  virtual void Build(render::RenderList& list, const ui::Rect& screenRect, float canvasScale) = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  SpritePtr sprite;  // null = plain colour
  Type type = Type::Simple;
  ui::FillMethod fillMethod = ui::FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Build(render::RenderList& list, const ui::Rect& screenRect, float canvasScale) override;
};

class Text : public Graphic {
 public:
  std::string text;
  // Sizes in canvas units; the colour comes from Graphic::color, not style.color. The larger-text
  // option (Comfort::textScale) grows the size as far as the box allows, never below the size set
  // here, and a mirrored layout swaps left and right alignment.
  ui::TextStyle style;
  std::shared_ptr<ui::Font> font;  // null = the default chain

  Text() { raycastTarget = false; }
  void Build(render::RenderList& list, const ui::Rect& screenRect, float canvasScale) override;
  // The layout at the current screen scale (for tests and size-to-fit callers).
  const ui::TextLayout& Layout(const ui::Rect& screenRect, float canvasScale);

 private:
  struct CacheKey {
    std::string text;
    ui::TextStyle style;
    Vec2 box{0.0f};
    float scale = 0.0f;
    float textScale = 1.0f;
    bool mirrored = false;
  };
  bool CacheValid(const Vec2& box, float scale, bool mirrored) const;
  CacheKey cacheKey_;
  ui::TextLayout cache_;
  bool cached_ = false;
};

}  // namespace platform
