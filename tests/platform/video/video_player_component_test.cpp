// The video player as a component: polled by its module, drawn into a render texture, released
// with its object.

#include "platform/video/video_player_component.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/app/test_app.h"
#include "platform/app/window.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/storage/paths.h"
#include "test_clip.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono;

namespace {

// The clip folder and the hidden window are static and made once for the whole suite. The asset
// path is set again before each test, so a plain name such as "clip.ivf" is looked up in that
// folder.
class VideoComponentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps two runs at the same time from deleting each other's
    // clips.
    dir_ = fs::temp_directory_path() / ("quintaro-video-component-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(testing_support::MakeTestPatternClip(dir_ / "clip.ivf"));
    // SDL reads this variable when its video starts, so it has to be set before the window is
    // made. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window_ = Window::Create({.title = "test", .width = 64, .height = 64, .hidden = true}, &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    window_.reset();
    fs::remove_all(dir_);
  }
  void SetUp() override { Paths::SetAssetPath(dir_.string()); }

  static TestAppOptions WithVideo() {
    TestAppOptions o;
    o.setup = [](Engine& e) { VideoModule::Install(e); };
    return o;
  }
  // Frames with a little real time in between, so the decoder keeps ahead as it would.
  static bool StepUntil(TestApp& app, const std::function<bool()>& pred, int frames = 600) {
    // The condition is tested after a step, so one step runs even if it already held. One that
    // stays false costs 600 steps and at least 1.2 s, then gives false instead of hanging.
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(milliseconds(2));
      app.Step();
      if (pred()) return true;
    }
    return false;
  }

  static inline fs::path dir_;
  static inline std::unique_ptr<Window> window_;
};

}  // namespace

TEST_F(VideoComponentTest, DrawsEachNewFrameIntoItsTargetTexture) {
  struct Case {
    int width, height;
  };
  // The first size equals the clip's 64x48, so each pixel maps to itself; the second makes the
  // draw scale the frame down.
  for (Case c : {Case{64, 48}, Case{40, 30}}) {
    SCOPED_TRACE(c.width);
    VideoPlayerComponent* video = nullptr;
    TestApp app(
        [&] {
          video = &CreateObject("screen").AddComponent<VideoPlayerComponent>();
          video->targetTexture = std::make_shared<render::RenderTexture>(c.width, c.height);
          video->SetClip("clip.ivf");
          video->Play();
        },
        WithVideo());
    ASSERT_TRUE(StepUntil(app, [&] { return video->framesDrawn() > 0; }));
    EXPECT_EQ(video->framesDrawn(), 1u);

    // The target shows the frame upright (read-back rows run top to bottom, like the frame),
    // stretched to the target's size.
    const VideoFrame& f = *video->player().currentFrame();
    // Read back before the next step, so the target and `currentFrame` still hold the same
    // picture.
    const auto pixels = render::Renderer::ReadPixels({c.width, c.height}, video->targetTexture.get());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(c.width * c.height * 4));
    int mismatches = 0;
    for (int r = 0; r < c.height; ++r) {
      // Rows are scaled from the bottom edge. With 30 target rows, r = 29 gives 47 - 0 = 47 and r
      // = 0 gives 47 - 29 * 48 / 30 = 47 - 46 = 1; scaling from the top would give 0 there, one
      // row off.
      const int sy = f.height - 1 - (c.height - 1 - r) * f.height / c.height;
      for (int x = 0; x < c.width; ++x) {
        // Columns scale from the left edge: in the 40-wide target, x = 39 reads column 39 * 64 /
        // 40 = 62.
        const int sx = x * f.width / c.width;
        for (int k = 0; k < 4; ++k) {
          mismatches += pixels[(r * c.width + x) * 4 + k] != f.rgba[(sy * f.width + sx) * 4 + k];
        }
      }
    }
    EXPECT_EQ(mismatches, 0);

    // Playing on draws the clip's later frames: 5 frames at 10 a second.
    ASSERT_TRUE(StepUntil(app, [&] { return !video->isPlaying(); }));
    EXPECT_EQ(video->framesDrawn(), 5u);
    EXPECT_NE(render::Renderer::ReadPixels({c.width, c.height}, video->targetTexture.get()), pixels);

    video->ClearTarget();
    const auto cleared = render::Renderer::ReadPixels({c.width, c.height}, video->targetTexture.get());
    EXPECT_EQ(cleared, std::vector<uint8_t>(cleared.size(), 0));
  }
}

TEST_F(VideoComponentTest, PausedGameKeepsPlayingAndTheOwnerTakesThePlayerWithIt) {
  // Counted before the app starts, so the equal count at the end also requires that the running
  // app keeps no thread of its own.
  const auto threadsBefore = testing_support::ThreadCount();
  // A Ref reads null once its object is destroyed, which the end of the test relies on; a raw
  // pointer would dangle.
  Ref<VideoPlayerComponent> video;
  int prepared = 0;
  TestApp app(
      [&] {
        auto& v = CreateObject("screen").AddComponent<VideoPlayerComponent>();
        v.SetClip("clip.ivf");
        v.SetLooping(true);
        v.AddPrepareCompleted([&](VideoPlayer&) { ++prepared; });
        v.Play();
        video = &v;
      },
      WithVideo());
  Time::timeScale = 0;  // a paused game: the clip runs on real time
  ASSERT_TRUE(StepUntil(app, [&] { return video->player().loopCount() >= 1; }));
  Time::timeScale = 1;
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(video->framesDrawn(), 0u) << "no target, nothing drawn";
  EXPECT_GT(testing_support::ThreadCount(), threadsBefore);

  auto* module = app.engine().GetModule<VideoModule>();
  EXPECT_EQ(module->trackedCount(), 1u);
  video->SetEnabled(false);
  // Taken after disabling and compared after 20 steps with real time between them, long enough for
  // a polled player to move on.
  const auto serial = video->player().frameSerial();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(milliseconds(2));
    app.Step();
  }
  EXPECT_EQ(video->player().frameSerial(), serial) << "a disabled player is not polled";
  EXPECT_EQ(module->trackedCount(), 0u);

  Destroy(video->object());
  // The object and its component are gone once this step has run, so the checks wait for it.
  app.Step();
  EXPECT_EQ(video.get(), nullptr);
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore) << "the decoder thread ends with its object";
}
