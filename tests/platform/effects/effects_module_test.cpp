#include "platform/effects/effects_module.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/effects/camera_shake_component.h"

using namespace platform;

namespace {

// A stand-in for a camera follow: moves from wherever the camera is each frame.
struct Drift : Component {
  std::vector<Vec3> seen;
  void OnFrame() override {
    seen.push_back(transform().position());
    transform().SetPosition(transform().position() + Vec3(0.01f, 0.0f, 0.0f));
  }
};

struct Scene {
  Ref<CameraShake> shake;
  Ref<Drift> drift;
};

}  // namespace

TEST(EffectsModule, ShakeNeverReachesTheFollowAndEndsExactlyOnItsPath) {
  Scene s;
  TestApp app(
      [&] {
        auto& cam = CreateObject("camera");
        cam.transform().SetPosition({0, 3, -10});
        s.shake = &cam.AddComponent<CameraShake>();
        s.drift = &cam.AddComponent<Drift>();
      });
  app.Step(1);
  s.shake->ShakeOnce(5, 15, 0.15f, 0.15f);
  bool moved = false;
  for (int i = 0; i < 40; ++i) {
    app.Step(1);
    moved = moved || s.shake->transform().position() != s.drift->seen.back() + Vec3(0.01f, 0, 0);
  }
  EXPECT_TRUE(moved) << "the shake should show between frames";
  // The follow saw a clean drift every frame: no shake fed back into its input.
  Vec3 expected = s.drift->seen.front();
  for (const Vec3& p : s.drift->seen) {
    EXPECT_EQ(p, expected);
    expected = p + Vec3(0.01f, 0, 0);
  }
  EXPECT_EQ(s.shake->transform().position(), expected);
  EXPECT_EQ(s.shake->transform().rotation(), kIdentityRotation);
}
