#pragma once
// Text standing in the 3D world (compliments, score pops), facing the camera by default.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/drawable.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

namespace platform {

class WorldText : public Component, public WorldDrawable {
 public:
  std::string text;
  ui::TextStyle style;          // size in pixels at pixelsPerUnit
  Vec2 boxSize{4.0f, 1.0f};     // world units, centred on the object
  float pixelsPerUnit = 64.0f;  // rasterisation density
  bool billboard = true;
  std::shared_ptr<ui::Font> font;

  int drawLayer() const override;
  void BuildWorld(render::RenderList& list, const render::ViewBasis& view) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string cachedText_;
  float cachedSize_ = -1.0f;
  Vec2 cachedBox_{0.0f};
  ui::TextLayout layout_;
};

}  // namespace platform
