#include "bot/level_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "content/level_json.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/save_file.h"
#include "platform/storage/atomic_file.h"

extern char** environ;

namespace bot {

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// =====================================================================================
// Running a game
// =====================================================================================

// Runs argv without a shell, output discarded; the exit status, or -1.
int Run(const std::vector<std::string>& argv) {
  // These pointers borrow the strings in argv, which outlive the spawn. The list must end in a
  // null pointer.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // Waits for this pid alone, so workers running at the same time cannot reap each other's
  // children.
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and gives -1, the same as one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

LevelCheckRow Play(const GameRun& g, const std::string& executable, int slot) {
  LevelCheckRow row;
  row.what = g.what;
  const fs::path dir = fs::temp_directory_path() /
                       ("quintaro-levelcheck-" + std::to_string(::getpid()) + "-" + std::to_string(slot));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (g.savedLevel > 0 || g.powerUpOn) {
    game::GameData d;
    d.savedCurrentLevel = g.savedLevel;
    d.savedActualCurrentLevel = g.savedLevel - 1;
    d.savedUILevel = g.savedLevel;
    d.savedPowerUpsUnlocked = g.powerUps;
    d.savedHasPowerUp = g.powerUpOn;
    d.savedAbGroupAdsName = "Level1_Ads";
    d.timesSaved = 1;
    d.savedHasRated = true;  // the rating prompt belongs to a first few levels, not to this check
    game::SaveRecord(dir.string() + game::kGameSaveFileName, d);
  }
  if (g.onlyBuild) {
    // The level built from this save and seed, read from the game's state after a few frames.
    const std::string state = (dir / "state.json").string();
    std::vector<std::string> argv{executable, "--headless", "--no-audio", "--frames", "5", "--seed", std::to_string(g.seed),
                                  "--data-dir", dir.string(), "--dump-state", state};
    const int code = Run(argv);
    const auto text = platform::ReadFile(state);
    const json dumped = text ? json::parse(*text, nullptr, false) : json();
    if (dumped.is_object() && dumped.contains("levelIsProcedural")) {
      row.report.kind = dumped.value("levelIsProcedural", false) ? "procedural" : "stage";
      if (dumped.contains("level") && dumped["level"].is_string()) row.report.name = dumped["level"].get<std::string>();
      row.played = true;
    } else {
      row.problem = "the game ended (status " + std::to_string(code) + ") without its state";
    }
    fs::remove_all(dir, ec);
    return row;
  }
  const std::string report = (dir / "report.json").string();
  std::vector<std::string> argv{executable, "--headless", "--no-audio", "--autoplay", "1", "--seed", std::to_string(g.seed),
                                "--data-dir", dir.string(), "--autoplay-report", report};
  if (!g.levelFile.empty()) argv.insert(argv.end(), {"--level", g.levelFile});
  if (g.probe) argv.push_back("--probe-rests");
  if (g.aimError > 0) {
    char sigma[32];
    std::snprintf(sigma, sizeof sigma, "%.4f", g.aimError);
    argv.insert(argv.end(), {"--aim-error", sigma, "--aim-seed", std::to_string(g.aimSeed)});
  }
  if (g.route != Route::Far) argv.insert(argv.end(), {"--route", RouteName(g.route)});
  const int code = Run(argv);
  const auto text = platform::ReadFile(report);
  const json all = text ? json::parse(*text, nullptr, false) : json();
  if (all.is_array() && all.size() == 1)
    if (auto r = ReportFromJson(all[0])) {
      row.report = *r;
      row.played = true;
    }
  if (!row.played) row.problem = "the game ended (status " + std::to_string(code) + ") without a report";
  fs::remove_all(dir, ec);
  return row;
}

}  // namespace

std::vector<LevelCheckRow> PlayGames(const std::vector<GameRun>& games, const std::string& executable, int jobs,
                                     const std::function<void(std::size_t)>& progress) {
  std::vector<LevelCheckRow> rows(games.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  std::mutex report;
  std::vector<std::thread> workers;
  jobs = std::clamp(jobs, 1, 32);
  for (int w = 0; w < jobs; ++w)
    workers.emplace_back([&, w] {
      for (std::size_t i; (i = next++) < games.size();) {
        rows[i] = Play(games[i], executable, w);
        const std::size_t done = ++finished;
        if (progress) {
          std::lock_guard lock(report);
          progress(done);
        }
      }
    });
  for (auto& t : workers) t.join();
  return rows;
}

LevelCheckResult RunLevelCheck(const LevelCheckOptions& o) {
  LevelCheckResult result;
  const auto manifestText = platform::ReadFile(o.levelFolder + "/levels.json");
  const json manifest = manifestText ? json::parse(*manifestText, nullptr, false) : json();
  if (!manifest.is_object()) {
    result.rows.push_back({"levels.json", "missing or not JSON", {}, false});
    return result;
  }
  // Read and check every named file; the sound stage and daily levels are then played.
  std::vector<GameRun> games;
  auto files = [&](const char* key) {
    std::vector<std::string> out;
    if (manifest.contains(key) && manifest[key].is_array())
      for (const auto& f : manifest[key])
        if (f.is_string()) out.push_back(f.get<std::string>());
    if (manifest.contains(key) && manifest[key].is_string()) out.push_back(manifest[key].get<std::string>());
    return out;
  };
  auto check = [&](const std::string& name, LevelKind kind) {
    // The game's own loader: what it refuses, the check reports.
    const auto loaded = game::LoadCheckedLevel(o.levelFolder + "/" + name, kind);
    if (!loaded.tmpl) result.rows.push_back({name, loaded.error, {}, false});
    return loaded.tmpl != nullptr;
  };
  // A stage level is met with no power-up, and, once the gifts have begun, with a bought one at
  // any tier; a gift level with the tier its gift brings.
  for (const auto& f : files("stageLevels")) {
    if (!check(f, LevelKind::Stage)) continue;
    for (int tier = 0; tier <= 7; ++tier) {
      GameRun g{f, o.levelFolder + "/" + f, 0, tier, 1, tier > 0, true};
      if (tier > 0) g.savedLevel = 1;
      if (tier > 0) g.what = f + " tier " + std::to_string(tier);
      games.push_back(g);
    }
  }
  const auto daily = files("dailyRewardLevels");
  for (std::size_t i = 0; i < daily.size(); ++i)
    if (check(daily[i], LevelKind::Daily)) games.push_back({daily[i], {}, 3, static_cast<int>(i), 1, false, true});
  bool proceduralSound = true;
  for (const auto& f : files("proceduralLevelStart")) proceduralSound &= check(f, LevelKind::ProceduralStart);
  for (const auto& f : files("proceduralChunks")) proceduralSound &= check(f, LevelKind::Chunk);

  bool designedOk = result.rows.empty();
  for (auto& row : PlayGames(games, o.executable, o.jobs)) {
    const auto& r = row.report;
    if (row.problem.empty() && !r.won) row.problem = "not won";
    if (row.problem.empty() && r.totalThrows > r.bronzeLimit)
      row.problem = "won in " + std::to_string(r.totalThrows) + " throws, over the bronze limit";
    if (row.problem.empty() && r.softLocks > 0)
      row.problem = std::to_string(r.softLocks) + " soft locks, first: " + r.softLockAt;
    designedOk &= row.problem.empty();
    result.rows.push_back(std::move(row));
  }

  // Procedural: about a third of seeds draw a stage level instead; those are passed over.
  uint64_t seed = o.firstSeed;
  while (proceduralSound && result.proceduralPlayed < o.seeds) {
    const int need = o.seeds - result.proceduralPlayed;
    std::vector<GameRun> batch;
    for (int i = 0; i < need * 3 / 2 + 4; ++i, ++seed)
      batch.push_back({"seed " + std::to_string(seed), {}, 50, 1, seed});
    for (auto& row : PlayGames(batch, o.executable, o.jobs)) {
      if (result.proceduralPlayed >= o.seeds) break;
      if (row.played && row.report.kind != "procedural") continue;
      ++result.proceduralPlayed;
      if (row.played && row.report.won) {
        ++result.proceduralWon;
      } else {
        if (row.problem.empty()) row.problem = "not won";
        result.rows.push_back(std::move(row));
      }
    }
    if (seed > o.firstSeed + static_cast<uint64_t>(o.seeds) * 10) break;  // never endless
  }
  const bool proceduralOk =
      proceduralSound && result.proceduralPlayed >= o.seeds &&
      result.proceduralWon >= static_cast<int>(std::ceil(o.proceduralWinShare * result.proceduralPlayed));
  result.ok = designedOk && proceduralOk;
  return result;
}

// One line for each row, then the procedural totals and the verdict. Procedural wins have no row,
// so they show only in the totals.
std::string LevelCheckResult::Table() const {
  std::string out = "file/seed              result\n";
  char line[512];
  for (const auto& row : rows) {
    const auto& r = row.report;
    if (row.played)
      std::snprintf(line, sizeof line, "%-22.22s %-4s throws %d (tries %d, all %d) bronze %d medal %d coins %d of %d%s%s\n",
                    row.what.c_str(), r.won ? "won" : "lost", r.throws, r.tries, r.totalThrows, r.bronzeLimit, r.medal,
                    r.coins, r.coinsShown, row.problem.empty() ? "" : "  FAIL: ", row.problem.c_str());
    else
      std::snprintf(line, sizeof line, "%-22.22s FAIL: %s\n", row.what.c_str(), row.problem.c_str());
    out += line;
  }
  std::snprintf(line, sizeof line, "procedural: won %d of %d\n%s\n", proceduralWon, proceduralPlayed,
                ok ? "level check passed" : "level check FAILED");
  return out + line;
}

}  // namespace bot
