#include <gtest/gtest.h>

#include <vector>

#include "gl_fixture.h"
#include "platform/render/renderer.h"
#include "platform/ui/kit.h"
#include "platform/ui/ui_shapes.h"

namespace platform::render {
namespace {

using platform::testing::GlTest;

class PanelPictureTest : public GlTest {
 protected:
  std::vector<uint8_t> Draw(const RenderList& list, int64_t* fill) {
    const glm::ivec2 size(128, 128);
    RenderList ground;
    ground.BeginEffect(nullptr, BlendMode::Transparent, false);
    ui::AddRoundedRect(ground, {{0, 0}, {128, 128}}, 0, {0.9f, 0.6f, 0.3f, 1}, 0.01f);
    ground.EndEffect({});
    renderer_->RenderOverlay(ground, size);
    renderer_->RenderOverlay(list, size);
    *fill = renderer_->lastFrame().overlayPixels;
    return Renderer::ReadPixels(size);
  }
};

// A panel's shadow and lip are drawn only where its face does not hide them: the very same
// pixels as drawing both whole under the face, with less fill, and whole again wherever the
// face lets them show through (a fading panel) or its corners do not nest in the lip's.
TEST_F(PanelPictureTest, AnOpaqueFaceLeavesOutWhatItHidesAndNothingElse) {
  struct Case {
    const char* what;
    ui::Rect rect;
    float alpha;
    double most;  // the fill left, as a share of the whole panel's
  };
  for (const Case& c : {Case{"opaque", {{14, 30}, {100, 70}}, 1.0f, 0.7}, Case{"fading", {{14, 30}, {100, 70}}, 0.7f, 1.0},
                        Case{"too short for its radius", {{14, 50}, {100, 36}}, 1.0f, 0.99}}) {
    SCOPED_TRACE(c.what);
    ui::RoundedBox box;
    box.color = {0.2f, 0.5f, 0.9f, c.alpha};
    box.radius = 20;
    box.lip = 8;
    box.shadowBlur = 12;
    box.shadowOffset = {3, -6};
    RenderList holed;
    box.Build(holed, c.rect, 1.0f);

    // The same panel with its shadow and lip whole, as it is defined.
    RenderList whole;
    whole.BeginEffect(nullptr, BlendMode::Transparent, false);
    Vec4 shadow = box.shadowColor;
    shadow.a *= c.alpha;
    ui::AddRoundedRect(whole, {c.rect.min + box.shadowOffset, c.rect.size}, box.radius + box.shadowBlur * 0.25f, shadow, box.shadowBlur);
    ui::AddRoundedRect(whole, c.rect, box.radius, ui::Darker(box.color, 0.32f));
    const ui::Rect top{{c.rect.min.x, c.rect.min.y + box.lip}, {c.rect.size.x, c.rect.size.y - box.lip}};
    ui::AddRoundedRect(whole, top, box.radius, box.color, ui::Lighter(box.color, box.gradient));
    whole.EndEffect({});

    int64_t holedFill = 0, wholeFill = 0;
    const std::vector<uint8_t> a = Draw(holed, &holedFill), b = Draw(whole, &wholeFill);
    EXPECT_EQ(a, b);
    EXPECT_LE(static_cast<double>(holedFill), c.most * static_cast<double>(wholeFill));
    if (c.most >= 1.0) {
      EXPECT_EQ(holedFill, wholeFill);
    }
  }
}

}  // namespace
}  // namespace platform::render
