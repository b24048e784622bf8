/*
 * Runs an application without a window, one fixed-length frame at a time, for tests. The
 * constructor points the process-wide paths, clock, random generator and screen at test values
 * before it creates the engine, so modules and scenes see them from the start. Touch calls only
 * queue input through Input::Feed; a Step makes the engine act on it. Because that state is
 * shared, two live instances would overwrite each other's settings.
 */
#include "platform/app/test_app.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/storage/paths.h"
#include "platform/ui/ui_query.h"

namespace platform {

namespace {
std::string MakeTempDataDir(const std::string& name) {
  static std::atomic<int> counter{0};
  // Gives names such as "app-test-4711-0": the process id separates parallel runs, the counter
  // separates apps within one run. A folder left by an earlier process with the same id is cleared
  // first.
  auto dir = std::filesystem::temp_directory_path() /
             (name + "-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
}  // namespace

TestApp::TestApp(SceneBuilder scene0, TestAppOptions options)
    : TestApp(AppDesc{.name = "app", .scenes = [scene0 = std::move(scene0)](Engine& e) { e.RegisterScene(0, scene0); }},
              std::move(options)) {}

TestApp::TestApp(const AppDesc& desc, TestAppOptions options) : desc_(desc), options_(std::move(options)) {
  dataDir_ = MakeTempDataDir(desc_.name);
  Paths::SetPersistentDataPath(dataDir_);
  Clock::SetForTests(options_.clockStart);
  Random::InitState(options_.seed);
  Screen::width = options_.screenWidth;
  Screen::height = options_.screenHeight;

  engine_ = std::make_unique<Engine>();
  InstallModules(*engine_, desc_, Host::Test);
  if (options_.setup) options_.setup(*engine_);
  if (desc_.scenes) desc_.scenes(*engine_);
  if (options_.loadImmediately) engine_->LoadSceneNow(desc_.firstScene);
}

TestApp::~TestApp() {
  // The engine goes first, while the data folder still exists, because modules may write files in
  // their destructors, as ReplayRecorder does.
  engine_.reset();
  Input::Reset();
  Clock::SetForTests(std::nullopt);
  Clock::SetOffset({});
  std::error_code ec;
  // The error_code overload reports a failed removal in ec instead of throwing out of the
  // destructor.
  std::filesystem::remove_all(dataDir_, ec);
}

void TestApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(options_.frameTime);
}

void TestApp::StepSeconds(double seconds) {
  // Rounds to the nearest frame. The float 1/60 is slightly above the true value, so 0.5 seconds
  // divides to just under 30 and would otherwise be cut to 29.
  Step(static_cast<int>(seconds / options_.frameTime + 0.5));
}

bool TestApp::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Steps before asking, so one frame runs even if pred already holds.
    Step();
    if (pred()) return true;
  }
  return false;
}

void TestApp::TouchDown(Vec2 p, int finger) { Input::Feed(finger, PointerEvent::Down, p); }
void TestApp::TouchMove(Vec2 p, int finger) { Input::Feed(finger, PointerEvent::Move, p); }
void TestApp::TouchUp(Vec2 p, int finger) { Input::Feed(finger, PointerEvent::Up, p); }

void TestApp::Tap(Vec2 p, int finger) {
  TouchDown(p, finger);
  Step();
  TouchUp(p, finger);
  Step();
}

void TestApp::PressBack() {
  Input::FeedBack();
  Step();
}

bool TestApp::TapControl(std::string_view name, int finger) {
  const std::optional<Vec2> at = ui::TapPoint(name);
  if (!at) return false;
  Tap(*at, finger);
  return true;
}

void TestApp::Drag(Vec2 from, Vec2 to, int frames, int finger) {
  TouchDown(from, finger);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // From x 100 to 300 in 4 frames, the moves go to 150, 200, 250 and 300. The whole drag takes
    // frames + 2 steps. With frames at 0 the loop is skipped, so nothing divides by zero.
    TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), finger);
    Step();
  }
  TouchUp(to, finger);
  Step();
}

void TestApp::AdvanceClock(std::chrono::system_clock::duration d) { Clock::AdvanceForTests(d); }

}  // namespace platform
