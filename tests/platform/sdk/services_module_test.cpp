#include "platform/sdk/services_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/net/http.h"
#include "platform/sdk/camera_shake_component.h"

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

TestAppOptions WithServices() {
  TestAppOptions o;
  o.setup = [](Engine& e) { ServicesModule::Install(e); };
  return o;
}

}  // namespace

TEST(ServicesModule, ShakeNeverReachesTheFollowAndEndsExactlyOnItsPath) {
  Scene s;
  TestApp app(
      [&] {
        auto& cam = CreateObject("camera");
        cam.transform().SetPosition({0, 3, -10});
        s.shake = &cam.AddComponent<CameraShake>();
        s.drift = &cam.AddComponent<Drift>();
      },
      WithServices());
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

TEST(ServicesModule, DeliversWebRequestsInsideFrames) {
  const auto path = std::filesystem::temp_directory_path() / ("quintaro-module-" + std::to_string(getpid()) + ".txt");
  std::ofstream(path) << "document";
  std::optional<HttpResponse> got;
  TestApp app([] {}, WithServices());
  auto request = Http::Get("file://" + path.string(), [&](const HttpResponse& r) { got = r; });
  EXPECT_TRUE(app.StepUntil([&] { return got.has_value(); }, 300));
  std::filesystem::remove(path);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->body, "document");
}
