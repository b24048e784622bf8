// The game scene's own costs: an idle frame at the main menu, and a level change (next level:
// save, reload, restore, build). The ratio says how many idle frames one level change costs.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/game_app.h"
#include "game/game_manager.h"
#include "platform/app/test_app.h"
#include "platform/sdk/analytics.h"
#include "ratio.h"

namespace {

// The SDK back ends write into the data folder they first saw; they go before it does.
void ResetServices() {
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

QUINTARO_RATIO(game_next_level_in_idle_frames, "BM_GameSceneNextLevel", "BM_GameSceneIdleFrame");

}  // namespace
