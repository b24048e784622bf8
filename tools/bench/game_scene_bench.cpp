// The game scene's own costs: an idle frame at the main menu, and a level change (next level:
// save, reload, restore, build). The ratio says how many idle frames one level change costs.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "content/game_app.h"
#include "game/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/time.h"
#include "platform/ui/ui_query.h"
#include "player/player.h"
#include "ui/ui_manager.h"
#include "platform/app/test_app.h"
#include "platform/sdk/analytics.h"
#include "ratio.h"

namespace {

// Saves are written off the frame: the last one lands before the data folder goes. The SDK back
// ends write into the data folder they first saw; they go before it does too.
void ResetServices() {
  game::GameManager::FlushSave();
  platform::Analytics::SetBackend(nullptr);
  platform::Attribution::SetBackend(nullptr);
}

std::unique_ptr<platform::TestApp> MakeGame() {
  auto app = std::make_unique<platform::TestApp>(game::GameApp());
  app->Step(3);
  return app;
}

void BM_GameSceneIdleFrame(benchmark::State& state) {
  auto app = MakeGame();
  for (auto _ : state) app->Step(1);
  ResetServices();
}
BENCHMARK(BM_GameSceneIdleFrame);

void BM_GameSceneNextLevel(benchmark::State& state) {
  auto app = MakeGame();
  for (auto _ : state) {
    game::GameManager::gameManager->NextLevel(true);
    app->Step(1);  // the reload happens at the end of this frame, first-active steps on the next
    app->Step(1);
  }
  ResetServices();
}
BENCHMARK(BM_GameSceneNextLevel)->Unit(benchmark::kMicrosecond);

// Frames from a tap on Next (pressed and released between two frames, as a quick tap at the
// frame rate is) to the next level's first frame, counting both: the tap's frame answers it,
// so the level that follows is drawn in the frame after.
void BM_NextToPlayableFrames(benchmark::State& state) {
  auto app = MakeGame();
  app->StepSeconds(2);  // past the splash
  int frames = 0;
  for (auto _ : state) {
    auto* player = game::Player::player;
    auto* ui = game::UI_Manager::uiManager;
    const int level = game::LevelManager::levelManager->currentLevel;
    player->levelCompleted = true;
    player->StartRoutine(ui->SetEndScreen(2));
    app->StepSeconds(10);  // the celebration, the count-up, then Next can be tapped
    const std::optional<platform::Vec2> next = platform::ui::TapPoint("NextLevelButton");
    if (!next) {
      state.SkipWithError("the win screen's Next button never showed");
      break;
    }
    app->TouchDown(*next);
    app->TouchUp(*next);
    for (frames = 1; frames <= 10; ++frames) {
      app->Step(1);
      if (game::LevelManager::levelManager->currentLevel != level && platform::Time::timeSinceSceneLoad > 0) break;
    }
    app->StepSeconds(2);
  }
  ResetServices();
  state.counters["frames"] = frames;
  bench::ReportRatio("next-to-playable-frames", frames);
}
BENCHMARK(BM_NextToPlayableFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

QUINTARO_RATIO(game_next_level_in_idle_frames, "BM_GameSceneNextLevel", "BM_GameSceneIdleFrame");

}  // namespace
