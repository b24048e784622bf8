// Frames in play, measured from outside: the game autoplays in a window and logs the work of
// its drawn frames, which is read from its log.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
using bench::kAutoplayDone;
using bench::TempDir;
using bench::Watched;
using bench::WatchUntil;

// Frames in play: the autoplayer plays two levels in a window of each size and the game logs the
// work of its drawn frames; the 99th percentile against the 16.7 ms of a 60 Hz frame, with the
// world scale the game settled on and the last frame's draw calls and world fill beside it.
void FramePlay(benchmark::State& state, const char* size, const std::string& name) {
  TempDir data;
  double p99 = -1, p50 = -1, scale = 0, fill = 0;
  int draws = 0, shadowDraws = 0;
  for (auto _ : state) {
    fs::remove_all(data.path);
    const Watched w = WatchUntil({QUINTARO_GAME_BINARY, "--window", size, "--autoplay", "2", "--seed", "1", "--frame-stats",
                                  "--data-dir", data.path.string()},
                                 kAutoplayDone, 300);
    const size_t at = w.output.rfind("frame-stats:");
    if (!w.reached || at == std::string::npos ||
        std::sscanf(w.output.c_str() + at, "frame-stats: %*d drawn, work p50 %lf ms p99 %lf ms, draws %d (+%d shadow), world fill %lf, world scale %lf",
                    &p50, &p99, &draws, &shadowDraws, &fill, &scale) != 6) {
      state.SkipWithError("the autoplayed levels did not finish with frame figures");
      return;
    }
    state.SetIterationTime(p99 / 1000.0);
  }
  state.counters["p50_ms"] = p50;
  state.counters["draws"] = draws;
  state.counters["shadow_draws"] = shadowDraws;
  state.counters["world_fill"] = fill;
  state.counters["world_scale"] = scale;
  bench::ReportRatio(name, p99 / (1000.0 / 60.0));
  bench::ReportRatio(name + "-world-scale", scale);
}
void BM_FramePlay1080x1920(benchmark::State& state) { FramePlay(state, "1080x1920", "frame-play-1080x1920"); }
void BM_FramePlay540x960(benchmark::State& state) { FramePlay(state, "540x960", "frame-play-540x960"); }
BENCHMARK(BM_FramePlay1080x1920)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FramePlay540x960)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
