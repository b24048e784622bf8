// The designed test course played from the first throw to the goal only through touches: once
// in the headless harness, and as a replay file through the game executable, twice.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/player_values.h"
#include "platform/app/replay.h"
#include "course.h"
#include "game/scoring_system.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "run_process.h"
#include "ui/ui_manager.h"

namespace {
namespace fs = std::filesystem;
namespace pv = game::player_values;
using platform::PointerEvent;
using platform::Vec2;
using platform::Vec3;

// The course: passers at these places, then the goal's net.
const Vec3 kPassers[] = {{0, 0.5f, 0}, {10, 1.5f, 0}, {19, 0.5f, 0}};
const Vec3 kNet{28, 3.5f, 0};

// The drag that throws from `from` through `target`, rising at `vy` (impulse = launch velocity).
Vec2 DragFor(Vec3 from, Vec3 target, float vy) {
  // Solves dy = vy * t - g * t * t / 2 for the later of its two roots, so the ball meets the
  // target while falling. With dy = 0 this is 2 * vy / g. The rise must satisfy vy * vy >= 2 * g *
  // dy, or the square root is NaN.
  const float g = pv::kBallGravity, dy = target.y - from.y;
  const float t = (vy + std::sqrt(vy * vy - 2 * g * dy)) / g;
  // The horizontal speed is distance over flight time. Dividing each speed by its force constant
  // turns it back into the drag that causes it.
  return {(target.x - from.x) / t / pv::kBallForceForward, vy / pv::kBallForceUp};
}

// Every throw of a clean run: from each passer's hands to the next passer, then into the net.
std::vector<platform::ReplayEvent> Plan(int64_t firstFrame) {
  // One drag takes 17 frames (a down, 15 moves, an up) and then waits 150, so throws start at
  // firstFrame, +167 and +334, and the last event falls on +350. Frames only increase, as replays
  // must.
  std::vector<platform::ReplayEvent> events;
  int64_t f = firstFrame;
  const Vec2 from{100, 300};
  auto drag = [&](Vec2 d) {
    const int frames = 15;  // a quarter of a second: longer than the shortest valid aim
    events.push_back({f++, 0, PointerEvent::Down, from});
    // The fifteenth move already lands on from + d, so the up that follows releases at the same
    // point and adds no movement.
    for (int i = 1; i <= frames; ++i) events.push_back({f++, 0, PointerEvent::Move, from + d * (float(i) / frames)});
    events.push_back({f++, 0, PointerEvent::Up, from + d});
    f += 150;  // the flight and the catch
  };
  for (int i = 0; i < 2; ++i) {
    // The ball leaves from the holder's hands, not from the passer's origin, so the hold point is
    // added before the drag is worked out.
    const Vec3 hands = kPassers[i] + pv::kHoldPoint;
    // Aims a little before and above the next passer's origin: for the passer at (10, 1.5) the
    // target is (9.3, 2.1).
    drag(DragFor(hands, kPassers[i + 1] + Vec3(-0.7f, 0.6f, 0), 10));
  }
  // The net is at height 3.5, above every passer, so this throw rises at 12 instead of 10.
  drag(DragFor(kPassers[2] + pv::kHoldPoint, kNet, 12));
  return events;
}

TEST(CourseEndToEnd, TouchesAloneCarryTheBallThroughEveryPasserIntoTheGoal) {
  testsupport::Course c;
  auto& p = c.player();
  const auto plan = Plan(0);
  std::vector<const game::Bob*> holders;
  std::size_t next = 0;
  // Runs until every event is sent and 200 more frames have passed. Plan(0) ends on frame 350, so
  // the last frame stepped is 549, which leaves time for the final flight and the goal.
  for (int64_t frame = 0; next < plan.size() || frame < plan.back().frame + 200; ++frame) {
    // The touches of a frame go in before that frame is stepped. The loop takes every event that
    // shares the frame number.
    while (next < plan.size() && plan[next].frame == frame) {
      const auto& e = plan[next++];
      if (e.event == PointerEvent::Down) c.app().TouchDown(e.position);
      if (e.event == PointerEvent::Move) c.app().TouchMove(e.position);
      if (e.event == PointerEvent::Up) c.app().TouchUp(e.position);
    }
    c.Step(1);
    // Notes a holder only while no throw is in flight, and only when it differs from the last one
    // noted, so a passer holding the ball for many frames counts once.
    if (!p.hasShot && (holders.empty() || holders.back() != p.currentBob.get())) holders.push_back(p.currentBob.get());
  }
  EXPECT_EQ(holders, (std::vector<const game::Bob*>{&c.bob(0), &c.bob(1), &c.bob(2)}));
  EXPECT_TRUE(p.levelCompleted);
  EXPECT_FALSE(p.dead);
  EXPECT_EQ(p.shotAmount, 3);
  EXPECT_EQ(game::ScoringSystem::scoringSystem->score, 1 + 1 + 5) << "two ordinary catches and the goal on level 1";
  EXPECT_FALSE(game::UI_Manager::uiManager->gameScreen->activeSelf()) << "the end sequence started";
}

struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps test processes running at the same time out of each other's folders.
    // Leftovers under the same name are cleared first.
    path = fs::temp_directory_path() / ("quintaro-e2e-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(CourseEndToEnd, AReplayFileGivesTheSameGameEveryRun) {
  TempDir dir;
  platform::Replay replay;
  replay.seed = 7;
  replay.screenWidth = 540;
  replay.screenHeight = 960;
  replay.events = Plan(150);  // after the splash
  const auto file = (dir.path / "course.replay").string();
  ASSERT_TRUE(platform::WriteFileAtomic(file, replay.ToJson()));
  const std::string level = platform::Paths::AssetPath() + "/levels/test_course.json";
  const auto recording = (dir.path / "recorded.replay").string();
  // Each name has its own data folder, so no run starts from a save left by another. The result is
  // the dumped state as text, or an empty string when no dump can be read.
  auto run = [&](const std::string& name, const std::string& input = {}, bool record = false) {
    const auto out = (dir.path / (name + ".json")).string();
    // The replay's last event is on frame 500 (150 + 350), so the game runs for 800 frames.
    std::vector<std::string> argv{QUINTARO_EXE, "--headless", "--frames", std::to_string(replay.events.back().frame + 300),
                                  "--level", level, "--replay", input.empty() ? file : input, "--data-dir",
                                  (dir.path / name).string(), "--dump-state", out};
    if (record) argv.insert(argv.end(), {"--record", recording});
    auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return platform::ReadFile(out).value_or("");
  };
  // The second run also writes the recording that run "c" plays, so it has to come before it.
  const std::string first = run("a"), second = run("b", {}, true);
  // Without this, two runs that both left no dump would compare as equal.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // What a session records plays back as the same game.
  EXPECT_EQ(run("c", recording), first);
  const auto state = nlohmann::json::parse(first);
  EXPECT_EQ(state["levelCompleted"], true);
  EXPECT_EQ(state["dead"], false);
  EXPECT_EQ(state["shotAmount"], 3);
  EXPECT_EQ(state["bobsHit"], 2);
  // Passers count from zero, so 2 is the third one, who threw into the net.
  EXPECT_EQ(state["currentBob"], 2);
  EXPECT_EQ(state["score"], 7);
}

TEST(CourseEndToEnd, BadReplaysAreRefused) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"not JSON", "{"},
      {"no seed", R"({"events": []})"},
      {"unknown event", R"({"seed": 1, "events": [{"frame": 1, "finger": 0, "event": "poke", "x": 1, "y": 1}]})"},
      {"frames going back", R"({"seed": 1, "events": [{"frame": 5, "finger": 0, "event": "down", "x": 1, "y": 1},
                                                       {"frame": 4, "finger": 0, "event": "up", "x": 1, "y": 1}]})"},
      {"finger out of range", R"({"seed": 1, "events": [{"frame": 1, "finger": 99, "event": "down", "x": 1, "y": 1}]})"},
      {"frame time out of range", R"({"seed": 1, "frameTimes": [-1], "events": []})"},
  };
  // Each text must be refused and also leave a reason in `why`.
  for (const auto& k : cases) {
    std::string why;
    EXPECT_FALSE(platform::Replay::FromJson(k.text, &why)) << k.name;
    EXPECT_FALSE(why.empty()) << k.name;
  }
  // The other side of the refusals: a valid replay survives being written and read back, including
  // its float frame times, which must match exactly.
  platform::Replay r;
  r.seed = 3;
  r.frameTimes = {0.016f, 0.02f};
  r.events = {{2, 1, PointerEvent::Down, {10, 20}}, {3, 1, PointerEvent::Up, {12, 20}}};
  auto back = platform::Replay::FromJson(r.ToJson(), nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seed, 3u);
  EXPECT_EQ(back->frameTimes, r.frameTimes);
  ASSERT_EQ(back->events.size(), 2u);
  EXPECT_EQ(back->events[1].event, PointerEvent::Up);
  EXPECT_EQ(back->events[1].position, Vec2(12, 20));
}

}  // namespace
