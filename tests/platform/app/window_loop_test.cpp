#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/app/app.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace platform {
namespace {

// Counts the loop's frames and notes the first one that sees a finger down.
class TouchProbe : public Component {
 public:
  static inline int frames = 0, firstTouchFrame = -1;
  void OnFrame() override {
    if (firstTouchFrame < 0 && Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) firstTouchFrame = frames;
    if (++frames >= 8) Engine::Current().RequestQuit();
  }
};

// A press that arrives while the loop waits out a frame is read right after the wait, so the
// frame drawn next is the one that answers it: the touch shows in the next swap, not the second.
TEST(WindowLoop, ReadsInputAfterTheFrameWaitSoATouchShowsInTheNextFrame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  int waits = 0, pressedDuringWait = -1;
  FramePacer::SetWaitForTests([&](FramePacer::Clock::time_point deadline) {
    if (++waits == 3) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.x = 50;
      e.button.y = 50;
      SDL_PushEvent(&e);
      pressedDuringWait = waits;
    }
    std::this_thread::sleep_until(deadline);
  });
  const AppDesc desc{.name = "quintaro-window-loop-test",
                     .scenes = [](Engine& e) { e.RegisterScene(0, [] { CreateObject("Probe").AddComponent<TouchProbe>(); }); }};
  AppOptions options;
  options.windowWidth = 200;
  options.windowHeight = 300;
  const auto data = std::filesystem::temp_directory_path() / "quintaro-window-loop-test";
  options.dataDir = data.string();
  EXPECT_EQ(RunApp(desc, options).exitCode, 0);
  FramePacer::SetWaitForTests(nullptr);
  std::filesystem::remove_all(data);
  ASSERT_EQ(TouchProbe::frames, 8);
  // Frame 0 goes at once; wait k comes before frame k.
  EXPECT_EQ(waits, 7);
  EXPECT_EQ(TouchProbe::firstTouchFrame, pressedDuringWait);
}

}  // namespace
}  // namespace platform
