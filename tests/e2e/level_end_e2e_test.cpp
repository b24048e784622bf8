// The end of a level through the game executable: a replay written by hand wins level 1, taps
// the next button and is on level 2 with the win saved; an autoplayed session of several levels,
// recorded, plays back to the same state.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "content/player_values.h"
#include "support/game_scene.h"
#include "platform/app/replay.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "support/run_process.h"
#include "ui/ui_manager.h"

namespace {
namespace fs = std::filesystem;
namespace pv = game::player_values;
using platform::PointerEvent;
using platform::Vec2;
using platform::Vec3;

class LevelEndRun : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quintaro-end-e2e-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game headless on its own data folder and returns its state at exit.
  std::string Run(const std::string& name, std::vector<std::string> flags) {
    const auto state = (dir / (name + ".json")).string();
    std::vector<std::string> argv{QUINTARO_EXE, "--headless", "--data-dir", (dir / name).string(), "--dump-state", state};
    argv.insert(argv.end(), flags.begin(), flags.end());
    const auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return platform::ReadFile(state).value_or("");
  }
};

// Where the next button of the win screen sits in a 540 × 960 window.
Vec2 NextButtonAt540x960() {
  testsupport::SceneOptions o;
  o.screenWidth = 540;
  o.screenHeight = 960;
  testsupport::GameScene scene(o);
  // Laid out as in play: the banner's strip reserved (it is asked for 1.5 s after start) and the
  // win screen shown, so its card has been fitted into the room left.
  scene.app().StepSeconds(2);
  game::UI_Manager::uiManager->endScreenWin->SetActive(true);
  scene.Step(2);
  auto& next = *game::UI_Manager::uiManager->nextLevelButton;
  return next.GetComponent<platform::RectTransform>()->ScreenRect().center();
}

// The drag that throws from `from` through `target`, rising at `vy` (impulse = launch velocity).
Vec2 DragFor(Vec3 from, Vec3 target, float vy) {
  const float g = pv::kBallGravity, dy = target.y - from.y;
  const float t = (vy + std::sqrt(vy * vy - 2 * g * dy)) / g;
  return {(target.x - from.x) / t / pv::kBallForceForward, vy / pv::kBallForceUp};
}

TEST_F(LevelEndRun, AHandMadeReplayWinsLevelOneTapsNextAndIsOnLevelTwoWithTheWinSaved) {
  // Level 1: a passer at (0, 0.5), the next at (8, 1.5), the goal's net at (16, 3.5).
  platform::Replay replay;
  replay.seed = 3;
  replay.screenWidth = 540;
  replay.screenHeight = 960;
  int64_t f = 150;  // after the splash
  const Vec2 from{100, 300};
  auto drag = [&](Vec2 d) {
    replay.events.push_back({f++, 0, PointerEvent::Down, from});
    for (int i = 1; i <= 15; ++i) replay.events.push_back({f++, 0, PointerEvent::Move, from + d * (float(i) / 15)});
    replay.events.push_back({f++, 0, PointerEvent::Up, from + d});
    f += 150;  // the flight and the catch
  };
  drag(DragFor(Vec3(0, 0.5f, 0) + pv::kHoldPoint, Vec3(7.3f, 2.1f, 0), 10));
  drag(DragFor(Vec3(8, 1.5f, 0) + pv::kHoldPoint, Vec3(16, 3.5f, 0), 12));
  f += 600;  // the end screen counts its medals up, fills the bar and arms next
  const Vec2 next = NextButtonAt540x960();
  replay.events.push_back({f++, 0, PointerEvent::Down, next});
  replay.events.push_back({f++, 0, PointerEvent::Up, next});
  const auto file = (dir / "level1.replay").string();
  ASSERT_TRUE(platform::WriteFileAtomic(file, replay.ToJson()));

  const auto text = Run("hand", {"--replay", file, "--frames", std::to_string(f + 120)});
  const auto state = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(state.is_object()) << text;
  EXPECT_EQ(state["currentLevel"], 2);
  EXPECT_EQ(state["level"], "Stage 2");
  EXPECT_GE(state["coinAmount"].get<int>(), 40) << "two throws on level 1 earn bronze and silver";

  const auto dump = testsupport::RunProcess({QUINTARO_SAVE_EXE, "dump", (dir / "hand" / "gameSaveData.dat").string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const auto saved = nlohmann::json::parse(dump.out, nullptr, false);
  EXPECT_EQ(saved["savedCurrentLevel"], 2);
  EXPECT_EQ(saved["savedCoinAmount"], state["coinAmount"]);
  EXPECT_EQ(saved["isCompleted"], true);
}

TEST_F(LevelEndRun, AnAutoplayedSessionOfThreeLevelsReplaysToTheSameState) {
  const auto recording = (dir / "session.replay").string();
  const auto played = Run("autoplay", {"--autoplay", "3", "--seed", "11", "--record", recording});
  const auto state = nlohmann::json::parse(played, nullptr, false);
  ASSERT_TRUE(state.is_object()) << played;
  EXPECT_EQ(state["currentLevel"], 3) << "three levels played: the third is where the session ends";
  EXPECT_EQ(Run("replayed", {"--replay", recording}), played);
}

}  // namespace
