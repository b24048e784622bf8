// Colour themes through completed levels, and the camera's follow and shakes.

#include <gtest/gtest.h>

#include "content/scene.h"
#include "game/game_manager.h"
#include "game_scene.h"
#include "level/cam.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/smooth_follow.h"
#include "platform/app/test_app.h"
#include "platform/render/camera.h"
#include "platform/effects/camera_shake_component.h"

namespace {

using game::ColorManager;
using platform::Object;
using platform::Vec3;
using testsupport::GameScene;

// Plays levels one after another in a single scene and checks the theme state after chosen totals.
// Each completed level moves the area on by one; a fourth returns the area to 0 and raises both
// the shown level and the theme.
TEST(Themes, AreasOfFourAdvanceTheShownLevelAndTheThemeAndWrap) {
  GameScene scene;
  auto* colors = ColorManager::colorManager;
  const int themes = static_cast<int>(colors->bgColors.size());
  // The third row expects theme 1, so the set needs at least two themes for the table to hold.
  ASSERT_GE(themes, 2);
  struct Expect {
    int completed, uiLevel, area, theme;
  };
  // With n levels completed, uiLevel is 1 + n / 4, the area is n % 4 and the theme is n / 4
  // wrapped by the theme count. With 5 themes the last row is 20 levels: uiLevel 6, area 0, theme
  // 0.
  const Expect expected[] = {{1, 1, 1, 0}, {3, 1, 3, 0}, {4, 2, 0, 1}, {4 * themes, 1 + themes, 0, 0}};
  int completed = 0;
  for (const Expect& e : expected) {
    // The count carries over between rows, so each row plays just the difference: 1 level, then 2,
    // then 1 more.
    while (completed < e.completed) {
      game::GameManager::gameManager->NextLevel(true);
      scene.Step(2);
      ++completed;
    }
    SCOPED_TRACE(std::to_string(completed) + " levels completed");
    colors = ColorManager::colorManager;
    EXPECT_EQ(game::LevelManager::levelManager->uiLevel, e.uiLevel);
    EXPECT_EQ(colors->areaColorNumber, e.area);
    EXPECT_EQ(colors->colorNumber, e.theme);
    // The scene start applied the theme to the shared materials and the fog.
    EXPECT_EQ(colors->platformMat->color(), colors->platformColors[static_cast<std::size_t>(e.theme)]);
    EXPECT_EQ(colors->playerMat->emission(), colors->playerEmissionColors[static_cast<std::size_t>(e.theme)]);
    EXPECT_EQ(colors->groundMat->color(), colors->groundColors[static_cast<std::size_t>(e.theme)]);
    EXPECT_EQ(platform::RenderSettings::fogColor, colors->bgColors[static_cast<std::size_t>(e.theme)].Evaluate(1));
    // The sky shows the same theme's gradient and meets the fog at the horizon.
    EXPECT_EQ(platform::RenderSettings::skyTopColor, colors->bgColors[static_cast<std::size_t>(e.theme)].Evaluate(0));
    EXPECT_EQ(platform::RenderSettings::skyHorizonColor, platform::RenderSettings::fogColor);
  }
}

TEST(Themes, ASavedThemeBeyondTheSetFallsBackToTheFirst) {
  auto save = testsupport::SavedAt(2);
  // This must stay past the last theme index; a set of 18 or more themes would make 17 valid and
  // defeat the test.
  save.savedColorNumber = 17;
  testsupport::SceneOptions options;
  options.before = testsupport::WithSave(save);
  GameScene scene(options);
  EXPECT_EQ(ColorManager::colorManager->colorNumber, 0);
  EXPECT_EQ(ColorManager::colorManager->platformMat->color(), ColorManager::colorManager->platformColors[0]);
}

// Runs 600 steps of 1/60 s, ten seconds in all, which is ten times the longest smoothTime. The
// velocity is carried from step to step, because SmoothDamp both reads and updates it.
TEST(Camera, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  for (float smoothTime : {0.05f, 0.25f, 1.0f}) {
    Vec3 velocity(0.0f), at(0.0f);
    const Vec3 target(10, -4, 2);
    float lastDistance = glm::length(target - at);
    for (int i = 0; i < 600; ++i) {
      at = game::SmoothDamp(at, target, velocity, smoothTime, 1.0f / 60.0f);
      const float d = glm::length(target - at);
      EXPECT_LE(d, lastDistance + 1e-5f);
      // The dot product starts at 120, the target's squared length, and shrinks towards 0; it
      // turns negative once the position passes the target.
      EXPECT_GE(glm::dot(target - at, target), -1e-4f) << "went past the target";
      lastDistance = d;
    }
    EXPECT_LT(lastDistance, 1e-3f) << "smoothTime " << smoothTime;
  }
  // After smoothTime the critically damped step has covered most, not all, of the way.
  Vec3 velocity(0.0f), at(0.0f);
  // 15 steps of 1/60 s make 0.25 s, exactly one smoothTime.
  for (int i = 0; i < 15; ++i) at = game::SmoothDamp(at, Vec3(1, 0, 0), velocity, 0.25f, 1.0f / 60.0f);
  EXPECT_GT(at.x, 0.5f);
  EXPECT_LT(at.x, 0.95f);
}

TEST(Camera, ClearingTheTargetFreezesAndSettingItResumesWithTheOldVelocity) {
  platform::Ref<Object> rig, ball;
  platform::TestApp app([&] {
    ball = &platform::CreateObject("Ball");
    rig = &platform::CreateObject("Rig");
    rig->transform().SetPosition({0, 5, -20});
    rig->AddComponent<game::SmoothFollow>().smoothTime = 0.3f;
  });
  auto* follow = game::SmoothFollow::smoothFollow;
  follow->SetOffset(ball.get());
  // The offset is the rig's position minus the ball's, and the ball is still at the origin here.
  EXPECT_EQ(follow->offset, Vec3(0, 5, -20));
  ball->transform().SetPosition({10, 0, 0});
  app.Step(10);
  const Vec3 frozenAt = rig->transform().position();
  // The rig must be caught partway to x = 10, so that it still has speed when the target is
  // cleared.
  EXPECT_GT(frozenAt.x, 0.5f);
  EXPECT_LT(frozenAt.x, 10.0f);

  follow->target.reset();
  const Vec3 keptVelocity = follow->velocity;
  EXPECT_GT(keptVelocity.x, 0.0f);
  app.Step(10);
  EXPECT_EQ(rig->transform().position(), frozenAt);
  EXPECT_EQ(follow->velocity, keptVelocity);

  follow->target = ball.get();
  // SmoothDamp writes to the velocity it is given, so the prediction works on its own copy. The
  // goal is the ball at (10, 0, 0) plus the offset, giving (10, 5, -20), and 0.3 must match the
  // rig's smoothTime.
  Vec3 v = keptVelocity;
  const Vec3 expected = game::SmoothDamp(frozenAt, Vec3(10, 5, -20), v, 0.3f, app.frameTime());
  app.Step(1);
  EXPECT_NEAR(rig->transform().position().x, expected.x, 1e-4f);
  EXPECT_NEAR(follow->velocity.x, v.x, 1e-4f);
}

TEST(Camera, ShakesMoveTheLensAndLeaveItWhereItWas) {
  GameScene scene;
  auto* cam = game::Cam::cam;
  ASSERT_NE(cam, nullptr);
  Object& lens = cam->camera->object();
  auto* shake = lens.GetComponent<platform::CameraShake>();
  ASSERT_NE(shake, nullptr);
  const Vec3 rest = lens.transform().localPosition();
  EXPECT_EQ(cam->startPosition, cam->transform().position());

  // The four shakes with their own strengths: a death shakes harder than a landing.
  auto peak = [&] {
    // Returns the largest shake displacement seen over 60 frames. Those frames also let the shake
    // run out, so the rest pose checks have to come after this call.
    float most = 0;
    for (int i = 0; i < 60; ++i) {
      scene.Step(1);
      most = std::max(most, glm::length(shake->shaker.current().position));
    }
    return most;
  };
  cam->LandShake();
  const float land = peak();
  EXPECT_GT(land, 0.0f);
  EXPECT_EQ(lens.transform().localPosition(), rest);
  cam->DeathShake();
  EXPECT_GT(peak(), 2 * land);
  EXPECT_EQ(lens.transform().localPosition(), rest) << "the camera ends exactly on its unshaken pose";
  EXPECT_EQ(shake->shaker.activeCount(), 0u);

  cam->PushCamBack();
  // No frame is stepped in between, so the field of view has to change within the call itself.
  EXPECT_EQ(cam->camera->fieldOfView, 70.0f);
}

}  // namespace
