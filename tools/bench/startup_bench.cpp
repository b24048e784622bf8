// Whole-program figures, each against its floor or its goal, from child processes:
//  - cold start: launch to the first presented frame, the game against a bare SDL2 + GL program
//    that opens the same window and swaps once (both offscreen, medians of nine runs each);
//  - first playable frame: launch to the game loop's first frame (input live) against 150 ms,
//    and against the bare window for a first launch and for a returning player's;
//  - shipped size: the stripped game binary and its modules (video decoders, network), its
//    assets and the fonts it opens, against 5 MB;
//  - memory: peak resident size over 200 headless autoplayed levels against 60 MB, and its
//    growth from 20 levels to 200 against 5 % (the 200-level peak ÷ 1.05 × the 20-level peak).
#include <benchmark/benchmark.h>
#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::Child;
using bench::Drain;
using bench::HighWaterBytes;
using bench::kAutoplayDone;
using bench::Spawn;
using bench::TempDir;
using bench::Watched;
using bench::WatchUntil;

// Seconds from launch until the child logs `marker`; -1 when it never does.
double SecondsToLine(const std::vector<std::string>& args, const char* marker) {
  const Clock::time_point start = Clock::now();
  Child child = Spawn(args);
  if (child.pid < 0) return -1;
  std::string seen;
  double seconds = -1;
  char buffer[4096];
  for (ssize_t n; (n = read(child.errorPipe, buffer, sizeof buffer)) > 0;) {
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find(marker) != std::string::npos) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
  }
  kill(child.pid, SIGKILL);  // its shutdown is not start-up
  waitpid(child.pid, nullptr, 0);
  close(child.errorPipe);
  return seconds;
}

// Peak resident bytes of a child run to its end, read from the child's own memory as it runs.
// Not its rusage: a child started by vfork and exec inherits the starting process's peak, so
// after the other benchmarks had grown this process the figure was this process's size.
long PeakResidentBytes(const std::vector<std::string>& args) {
  Child child = Spawn(args);
  if (child.pid < 0) return -1;
  fcntl(child.errorPipe, F_SETFL, O_NONBLOCK);
  const std::string statusFile = "/proc/" + std::to_string(child.pid) + "/status";
  long peak = 0;
  bool open = true;
  for (;;) {
    if (open) {
      pollfd p{child.errorPipe, POLLIN, 0};
      poll(&p, 1, 5);
      char buffer[4096];
      ssize_t n;
      while ((n = read(child.errorPipe, buffer, sizeof buffer)) > 0) {
      }
      open = n != 0;
    } else {
      usleep(5000);
    }
    peak = std::max(peak, HighWaterBytes(statusFile));
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child.pid) break;
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.errorPipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

// The first frame on screen, whatever it shows, and the first frame of the game's loop: the one
// after which a touch reaches the game (the splash over it is a picture and lets touches through).
constexpr const char* kFirstFrame = "first frame presented";
constexpr const char* kFirstPlayableFrame = "first scene frame presented";
// The win screen's line once its way on is armed and nothing on it moves, and the menu's once
// nothing on it moves.
constexpr const char* kWinScreenStill = "screen still: EndWin";
constexpr const char* kMenuStill = "screen still: MainMenu";

// A first launch gets an empty data folder each time. A returning player's (`relaunch`) keeps the
// folder of one untimed launch before: its save, settings and kept programs.
void ColdStart(benchmark::State& state, bool game, const char* marker, bool relaunch = false) {
  TempDir data;
  if (relaunch && SecondsToLine({QUINTARO_GAME_BINARY, "--window", "540x960", "--data-dir", data.path.string()}, marker) < 0) {
    state.SkipWithError("no first frame");
    return;
  }
  for (auto _ : state) {
    if (!relaunch) fs::remove_all(data.path);  // a first launch: no save, no settings
    const double s = game ? SecondsToLine({QUINTARO_GAME_BINARY, "--window", "540x960", "--data-dir", data.path.string()}, marker)
                          : SecondsToLine({QUINTARO_BARE_WINDOW_BINARY}, marker);
    if (s < 0) {
      state.SkipWithError("no first frame");
      return;
    }
    state.SetIterationTime(s);
  }
}
void BM_ColdStartGame(benchmark::State& state) { ColdStart(state, true, kFirstFrame); }
void BM_ColdStartBareWindow(benchmark::State& state) { ColdStart(state, false, kFirstFrame); }
void BM_FirstPlayableFrameGame(benchmark::State& state) { ColdStart(state, true, kFirstPlayableFrame); }
void BM_FirstPlayableFrameRelaunch(benchmark::State& state) { ColdStart(state, true, kFirstPlayableFrame, true); }
BENCHMARK(BM_ColdStartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ColdStartGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPlayableFrameGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPlayableFrameRelaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
QUINTARO_RATIO(cold-start, "BM_ColdStartGame/iterations:1/repeats:9/manual_time",
               "BM_ColdStartBareWindow/iterations:1/repeats:9/manual_time");
QUINTARO_RATIO(first-playable-vs-bare, "BM_FirstPlayableFrameGame/iterations:1/repeats:9/manual_time",
               "BM_ColdStartBareWindow/iterations:1/repeats:9/manual_time");
// Against the 150 ms in which a player can first act.
QUINTARO_GOAL(first-playable-frame, "BM_FirstPlayableFrameGame/iterations:1/repeats:9/manual_time", 0.150);
// The same for a returning player: the launch after one that left its data folder behind.
QUINTARO_RATIO(first-playable-relaunch-vs-bare, "BM_FirstPlayableFrameRelaunch/iterations:1/repeats:9/manual_time",
               "BM_ColdStartBareWindow/iterations:1/repeats:9/manual_time");

// CPU seconds (user and system) a process has used so far; -1 once it is gone.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = stat.rfind(')');  // the command name may hold spaces
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::atoll(field.c_str());
    if (i == 15) system = std::atoll(field.c_str());
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of a core a child uses over `seconds`, counted from `settle` seconds after it logs
// `marker` (so what it does on its way there is not counted); -1 when it never gets there.
double CpuShare(const std::vector<std::string>& args, const char* marker, double settle, double seconds) {
  Child child = Spawn(args);
  if (child.pid < 0) return -1;
  fcntl(child.errorPipe, F_SETFL, O_NONBLOCK);
  std::string seen;
  const Clock::time_point start = Clock::now();
  bool there = false;
  while (!(there = Drain(child.errorPipe, seen, marker)) && Clock::now() - start < std::chrono::seconds(120)) usleep(5000);
  auto wait = [&](double s) {
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    while (Clock::now() < until) {
      Drain(child.errorPipe, seen, marker);
      usleep(20000);
    }
  };
  double share = -1;
  if (there) {
    wait(settle);
    const double before = CpuSeconds(child.pid);
    const Clock::time_point from = Clock::now();
    wait(seconds);
    const double after = CpuSeconds(child.pid);
    if (before >= 0 && after >= 0) share = (after - before) / std::chrono::duration<double>(Clock::now() - from).count();
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.errorPipe);
  return share;
}

// A still screen against a bare window that keeps presenting at 60 Hz: the game's CPU over ten
// seconds on its main menu, and on the win screen after the autoplayer's one level. The figure
// in the table stands for the share of a core (1 s = one whole core).
constexpr double kIdleSeconds = 10;
void IdleCpu(benchmark::State& state, bool game, const std::vector<std::string>& gameArgs, const char* marker,
             double settle) {
  TempDir data;
  for (auto _ : state) {
    fs::remove_all(data.path);
    std::vector<std::string> args{QUINTARO_BARE_WINDOW_BINARY, "--paced"};
    if (game) {
      args = {QUINTARO_GAME_BINARY, "--window", "540x960", "--seed", "1", "--data-dir", data.path.string()};
      args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    }
    const double share = CpuShare(args, marker, settle, kIdleSeconds);
    if (share < 0) {
      state.SkipWithError("the still screen was not reached");
      return;
    }
    state.SetIterationTime(share);
  }
}
void BM_IdleCpuBareWindow(benchmark::State& state) { IdleCpu(state, false, {}, kFirstFrame, 1); }
// The menu says when it has settled: its splash gone, its entrance played and, with nobody
// touching, its drag hint shown and the characters' idle motion at rest (about five and a half
// seconds from the start).
void BM_IdleCpuMenu(benchmark::State& state) { IdleCpu(state, true, {}, kMenuStill, 0.5); }
// After the autoplayer's level the win card comes, counts its medals and coins, fills the
// character bar and arms its buttons (eight to eleven seconds after the goal here); once the
// armed label's fade has ended it says it is still, and then only waits for a tap.
void BM_IdleCpuEndScreen(benchmark::State& state) { IdleCpu(state, true, {"--autoplay", "1"}, kWinScreenStill, 0.5); }
BENCHMARK(BM_IdleCpuBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleCpuMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleCpuEndScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
QUINTARO_RATIO(idle-cpu-menu, "BM_IdleCpuMenu/iterations:1/repeats:3/manual_time",
               "BM_IdleCpuBareWindow/iterations:1/repeats:3/manual_time");
QUINTARO_RATIO(idle-cpu-end-screen, "BM_IdleCpuEndScreen/iterations:1/repeats:3/manual_time",
               "BM_IdleCpuBareWindow/iterations:1/repeats:3/manual_time");

// Windowed memory: the peak resident size over ten autoplayed levels at 540 x 960 against the
// peak of the bare window presenting for two seconds.
void BM_MemoryWindowed10Levels(benchmark::State& state) {
  TempDir data;
  long game = 0, bare = 0;
  for (auto _ : state) {
    fs::remove_all(data.path);
    const Watched g = WatchUntil({QUINTARO_GAME_BINARY, "--window", "540x960", "--autoplay", "10", "--seed", "1",
                                  "--data-dir", data.path.string()},
                                 kAutoplayDone, 900);
    const Watched b = WatchUntil({QUINTARO_BARE_WINDOW_BINARY, "--paced"}, "no such line", 2);
    if (!g.reached || b.peakBytes <= 0) {
      state.SkipWithError("the windowed run did not finish its levels");
      return;
    }
    game = g.peakBytes;
    bare = b.peakBytes;
  }
  state.counters["game_MB"] = static_cast<double>(game) / 1e6;
  state.counters["bare_MB"] = static_cast<double>(bare) / 1e6;
  bench::ReportRatio("memory-windowed-10-levels", static_cast<double>(game) / static_cast<double>(bare));
}
BENCHMARK(BM_MemoryWindowed10Levels)->Iterations(1)->Unit(benchmark::kSecond);

// What strip would leave: the extent of the loadable segments.
uint64_t StrippedSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Elf64_Ehdr header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return 0;
  uint64_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + static_cast<uint64_t>(i) * header.e_phentsize));
    if (!in.read(reinterpret_cast<char*>(&segment), sizeof segment)) break;
    if (segment.p_type == PT_LOAD) end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

uint64_t FolderSize(const fs::path& dir) {
  uint64_t total = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

void BM_ShippedSize(benchmark::State& state) {
  uint64_t binary = 0, assets = 0, fonts = 0;
  for (auto _ : state) {
    binary = StrippedSize(QUINTARO_GAME_BINARY);
    for (const char* module : {QUINTARO_IVF_MODULE, QUINTARO_FFMPEG_MODULE, QUINTARO_NET_MODULE}) binary += StrippedSize(module);
    assets = FolderSize(QUINTARO_SHIPPED_ASSET_DIR);
    fonts = FolderSize(QUINTARO_FONT_BUILD_DIR);
  }
  state.counters["binary_MB"] = static_cast<double>(binary) / 1e6;
  state.counters["assets_MB"] = static_cast<double>(assets) / 1e6;
  state.counters["fonts_MB"] = static_cast<double>(fonts) / 1e6;
  bench::ReportRatio("shipped-size", static_cast<double>(binary + assets + fonts) / 5e6);
}
BENCHMARK(BM_ShippedSize)->Iterations(1);

void BM_Memory200Levels(benchmark::State& state) {
  TempDir data;
  long peak20 = 0, peak200 = 0;
  for (auto _ : state) {
    auto run = [&](int levels) {
      fs::remove_all(data.path);
      return PeakResidentBytes({QUINTARO_GAME_BINARY, "--headless", "--autoplay", std::to_string(levels), "--seed", "1",
                                "--data-dir", data.path.string()});
    };
    peak20 = run(20);
    peak200 = run(200);
  }
  if (peak20 <= 0 || peak200 <= 0) {
    state.SkipWithError("the autoplayed run failed");
    return;
  }
  state.counters["peak20_MB"] = static_cast<double>(peak20) / 1e6;
  state.counters["peak200_MB"] = static_cast<double>(peak200) / 1e6;
  bench::ReportRatio("memory-200-levels", static_cast<double>(peak200) / 60e6);
  bench::ReportRatio("memory-growth-20-to-200-levels", static_cast<double>(peak200) / (1.05 * static_cast<double>(peak20)));
}
BENCHMARK(BM_Memory200Levels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
