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
// world scale the game settled on beside it. The table also shows the last frame's draw calls
// and fill (the world's pixels and the interface's, each per window pixel), where the timed
// frames' work went (mean ms per part) and the slowest frame with its share outside the render.
struct Parts {
  double logic = 0, build = 0, gather = 0, shadows = 0, world = 0, upscale = 0, interface = 0, text = 0, present = 0,
         fill = 0, slowest = 0, slowestLogic = 0;
};
void FramePlay(benchmark::State& state, const char* size, const std::string& name) {
  TempDir data;
  double p99 = -1, p50 = -1, scale = 0, fill = 0;
  int draws = 0, shadowDraws = 0, timed = 0;
  Parts parts;
  for (auto _ : state) {
    fs::remove_all(data.path);
    const Watched w = WatchUntil({QUINTARO_GAME_BINARY, "--window", size, "--autoplay", "2", "--seed", "1", "--frame-stats",
                                  "--data-dir", data.path.string()},
                                 kAutoplayDone, 300);
    const size_t at = w.output.rfind("frame-stats:");
    const size_t partsAt = w.output.rfind("frame-parts:");
    if (!w.reached || at == std::string::npos || partsAt == std::string::npos ||
        std::sscanf(w.output.c_str() + at, "frame-stats: %*d drawn, work p50 %lf ms p99 %lf ms, draws %d (+%d shadow), world fill %lf, world scale %lf",
                    &p50, &p99, &draws, &shadowDraws, &fill, &scale) != 6 ||
        std::sscanf(w.output.c_str() + partsAt,
                    "frame-parts: %d timed, mean ms: logic %lf, interface build %lf, gather %lf, shadows %lf, world %lf, "
                    "upscale %lf, interface %lf, text %lf, present %lf; interface fill %lf; slowest %lf ms, %lf",
                    &timed, &parts.logic, &parts.build, &parts.gather, &parts.shadows, &parts.world, &parts.upscale,
                    &parts.interface, &parts.text, &parts.present, &parts.fill, &parts.slowest, &parts.slowestLogic) != 13) {
      state.SkipWithError("the autoplayed levels did not finish with frame figures");
      return;
    }
    state.SetIterationTime(p99 / 1000.0);
  }
  state.counters["p50_ms"] = p50;
  state.counters["draws"] = draws;
  state.counters["shadow_draws"] = shadowDraws;
  state.counters["world_fill"] = fill;
  state.counters["ui_fill"] = parts.fill;
  state.counters["world_scale"] = scale;
  state.counters["logic_ms"] = parts.logic;
  state.counters["ui_build_ms"] = parts.build;
  state.counters["gather_ms"] = parts.gather;
  state.counters["shadows_ms"] = parts.shadows;
  state.counters["world_ms"] = parts.world;
  state.counters["upscale_ms"] = parts.upscale;
  state.counters["ui_ms"] = parts.interface;
  state.counters["text_ms"] = parts.text;
  state.counters["present_ms"] = parts.present;
  state.counters["slowest_ms"] = parts.slowest;
  state.counters["slowest_logic_ms"] = parts.slowestLogic;
  bench::ReportRatio(name, p99 / (1000.0 / 60.0));
  bench::ReportRatio(name + "-world-scale", scale);
}
void BM_FramePlay1080x1920(benchmark::State& state) { FramePlay(state, "1080x1920", "frame-play-1080x1920"); }
void BM_FramePlay540x960(benchmark::State& state) { FramePlay(state, "540x960", "frame-play-540x960"); }
BENCHMARK(BM_FramePlay1080x1920)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FramePlay540x960)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
