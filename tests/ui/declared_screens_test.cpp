// Every declared screen as the game builds it, at every window shape: all its names bound, and
// every control inside the window, reached at its centre and clear of the others.

#include <gtest/gtest.h>

#include "content/no_world_screen.h"
#include "content/screen_table.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/kit_screen.h"
#include "platform/ui/ui_query.h"
#include "support/game_scene.h"
#include "support/layout_check.h"

namespace {

using testsupport::GameScene;
using testsupport::SceneOptions;

platform::Object& OwnCanvas() {
  platform::Object& canvas = platform::CreateObject("OwnCanvas");
  canvas.AddComponent<platform::RectTransform>();
  canvas.AddComponent<platform::Canvas>().sortingOrder = 200;
  return canvas;
}

class DeclaredScreens : public ::testing::TestWithParam<testsupport::Shape> {};

TEST_P(DeclaredScreens, BindEveryNameAndHoldTogether) {
  const testsupport::Shape shape = GetParam();
  platform::ui::ClearScreenProblems();
  GameScene scene(SceneOptions{.screenWidth = shape.width, .screenHeight = shape.height});
  scene.app().StepSeconds(2);  // past the splash
  EXPECT_EQ(platform::ui::ScreenProblems(), std::vector<std::string>{}) << "every name a declaration uses is in the table";
  // The broken install's screen with a reason as long as a real one, which must fit too.
  game::SetNoWorldReason("no stage levels and no daily gift levels in /home/player/games/quintaro/assets/levels/levels.json "
                         "(levels.json: not valid JSON at line 1; and 2 more)");
  for (const game::DeclaredScreen& declared : game::DeclaredScreens()) {
    const std::string where = shape.name() + " " + declared.name;
    // A screen of another scene is built here, on a canvas of its own over the game's.
    if (!declared.inGameScene) game::BuildDeclared(OwnCanvas(), declared.name);
    platform::Object* root = platform::Engine::Current().FindObject(declared.name);
    ASSERT_NE(root, nullptr) << where << " is not in the scene";
    root->SetActive(true);
    scene.app().StepSeconds(1);  // the pop-in comes to rest
    testsupport::ExpectLayoutHolds(platform::ui::QueryUi(), where);
    root->SetActive(false);
    scene.app().Step(2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeclaredScreens, ::testing::ValuesIn(testsupport::Shapes()),
                         [](const ::testing::TestParamInfo<testsupport::Shape>& p) { return "w" + p.param.name(); });

}  // namespace
