#include "bot/difficulty.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <tuple>

#include "platform/storage/atomic_file.h"

namespace bot {

namespace {
using nlohmann::json;

std::vector<std::string> ManifestFiles(const json& manifest, const char* key) {
  std::vector<std::string> out;
  if (manifest.contains(key) && manifest[key].is_array())
    for (const auto& f : manifest[key])
      if (f.is_string()) out.push_back(f.get<std::string>());
  return out;
}

std::string Stem(const std::string& file) {
  const auto dot = file.rfind(".json");
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// A seed of its own for every game, so no two games share an aim.
uint64_t Mix(uint64_t a, uint64_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ (x >> 29);
}

double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<std::size_t> idx(v.size());
  std::iota(idx.begin(), idx.end(), 0);
  std::sort(idx.begin(), idx.end(), [&](auto a, auto b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (std::size_t i = 0; i < idx.size();) {
    std::size_t j = i;
    while (j + 1 < idx.size() && v[idx[j + 1]] == v[idx[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) rank[idx[k]] = 0.5 * double(i + j) + 1;
    i = j + 1;
  }
  return rank;
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct Cell {
  std::string level;
  int order;
  std::string kind;
  std::size_t sigma;
  Route route;
  int stage = -1;  // index in the manifest's stage list
};
}  // namespace

double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size() || a.size() < 2) return 0;
  const auto ra = Ranks(a), rb = Ranks(b);
  const double n = double(a.size());
  const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n, mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
  double num = 0, da = 0, db = 0;
  for (std::size_t i = 0; i < ra.size(); ++i) {
    num += (ra[i] - ma) * (rb[i] - mb);
    da += (ra[i] - ma) * (ra[i] - ma);
    db += (rb[i] - mb) * (rb[i] - mb);
  }
  return da > 0 && db > 0 ? num / std::sqrt(da * db) : 0;
}

std::vector<double> RunningMean(const std::vector<double>& v) {
  std::vector<double> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::size_t from = i > 0 ? i - 1 : 0, to = std::min(v.size() - 1, i + 1);
    double sum = 0;
    for (std::size_t k = from; k <= to; ++k) sum += v[k];
    out[i] = sum / double(to - from + 1);
  }
  return out;
}

bool ParseStageRange(const std::string& text, int* from, int* to) {
  const auto number = [](const std::string& t, int* out) {
    if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    *out = std::stoi(t);
    return true;
  };
  const auto dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!number(text, &a) || a < 1) return false;
    b = a;
  } else {
    if (!number(text.substr(0, dash), &a) || a < 1) return false;
    const std::string rest = text.substr(dash + 1);
    if (!rest.empty() && (!number(rest, &b) || b < a)) return false;
  }
  *from = a;
  *to = b;
  return true;
}

namespace {
constexpr double kCurveSigma = 0.06;
bool IsCurveSigma(double s) { return std::abs(s - kCurveSigma) < 1e-9; }
}  // namespace

DifficultyResult RunDifficulty(const DifficultyOptions& o) {
  DifficultyResult result;
  const auto text = platform::ReadFile(o.levelFolder + "/levels.json");
  const json manifest = text ? json::parse(*text, nullptr, false) : json();
  if (!manifest.is_object()) {
    result.problem = o.levelFolder + "/levels.json is missing or not JSON";
    return result;
  }
  const auto stages = ManifestFiles(manifest, "stageLevels");
  const auto daily = ManifestFiles(manifest, "dailyRewardLevels");
  const int stageCount = static_cast<int>(stages.size());
  const int lastStage = o.lastStage > 0 ? std::min(o.lastStage, stageCount) : stageCount;
  if (o.playStages && o.firstStage > lastStage) {
    result.problem = "no stage " + std::to_string(o.firstStage) + (o.lastStage ? "-" + std::to_string(o.lastStage) : "") +
                     ": " + o.levelFolder + "/levels.json names " + std::to_string(stageCount);
    return result;
  }
  const int procGames = o.proceduralGames > 0 ? o.proceduralGames : o.games;
  // Games a level in one cell: the curve's cell (6 %, next) plays `curveGames` when set.
  const auto gamesIn = [&](std::size_t s, Route route, int usual) {
    return o.curveGames > 0 && IsCurveSigma(o.sigmas[s]) && route == Route::Next ? std::max(usual, o.curveGames) : usual;
  };
  // A procedural level is a fresh layout each game (its number is no input of the generator), and
  // each of the first ten is held against the last stage: on the curve they play more.
  const auto proceduralGamesIn = [&](std::size_t s, Route route) {
    const int n = gamesIn(s, route, procGames);
    if (n <= procGames) return n;
    return o.proceduralCurveGames > 0 ? std::max(procGames, o.proceduralCurveGames) : 2 * n;
  };
  int layoutsWanted = procGames;
  for (std::size_t s = 0; s < o.sigmas.size(); ++s)
    for (Route route : o.routes) layoutsWanted = std::max(layoutsWanted, proceduralGamesIn(s, route));
  const auto started = std::chrono::steady_clock::now();
  const auto progress = [&](const char* what, std::size_t total) {
    return [&, what, total](std::size_t done) {
      if (!o.progress || (done % 200 != 0 && done != total)) return;
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(stderr, "difficulty: %s %zu of %zu (%.0f s)\n", what, done, total, s);
    };
  };

  // The procedural levels a player meets first: which seeds build one (about a third draw a
  // stage level instead), found by building without playing. Builds go in rounds, each a little
  // over what a level still lacks, so hundreds of layouts cost few builds more than they need.
  std::map<int, std::vector<uint64_t>> layouts;
  if (o.playProcedural && o.proceduralLevels > 0 && procGames > 0) {
    std::map<int, int> tried;
    for (int round = 0; round < 8; ++round) {
      std::vector<GameRun> probes;
      for (int k = 0; k < o.proceduralLevels; ++k) {
        const int level = stageCount + 1 + k;
        const int lacking = layoutsWanted - static_cast<int>(layouts[level].size());
        for (int i = 0; lacking > 0 && i < lacking * 3 / 2 + 4; ++i) {
          GameRun g;
          g.savedLevel = level;
          g.powerUps = 1;
          g.seed = Mix(o.firstSeed + 1000003u * uint64_t(level), uint64_t(tried[level]++));
          g.onlyBuild = true;
          probes.push_back(g);
        }
      }
      if (probes.empty()) break;
      result.processes += static_cast<int>(probes.size());
      const auto built = PlayGames(probes, o.executable, o.jobs, progress("building procedural levels", probes.size()));
      for (std::size_t i = 0; i < probes.size(); ++i) {
        auto& seeds = layouts[probes[i].savedLevel];
        if (built[i].played && built[i].report.kind == "procedural" && static_cast<int>(seeds.size()) < layoutsWanted)
          seeds.push_back(probes[i].seed);
      }
    }
  }

  std::vector<GameRun> games;
  std::vector<std::size_t> cellOf;
  std::vector<Cell> cells;
  const auto addCell = [&](const Cell& c) {
    cells.push_back(c);
    return cells.size() - 1;
  };
  // Game i of a stage's cell: its seeds follow from the cell and i alone, so games added later
  // are new games, never repeats.
  const auto stageGame = [&](std::size_t c, int i) {
    GameRun g;
    g.levelFile = o.levelFolder + "/" + stages[static_cast<std::size_t>(cells[c].stage)];
    g.seed = o.firstSeed + uint64_t(i);
    g.aimError = o.sigmas[cells[c].sigma];
    g.aimSeed = Mix(Mix(o.firstSeed, c), uint64_t(i));
    g.route = cells[c].route;
    return g;
  };
  for (std::size_t s = 0; s < o.sigmas.size(); ++s)
    for (Route route : o.routes) {
      // Stage k is met at level k (level 3 plays the first gift level in its place).
      for (int k = std::max(0, o.firstStage - 1); o.playStages && k < lastStage; ++k) {
        const std::size_t c = addCell({Stem(stages[k]), k + 1, "stage", s, route, k});
        for (int i = 0, n = gamesIn(s, route, o.games); i < n; ++i) {
          games.push_back(stageGame(c, i));
          cellOf.push_back(c);
        }
      }
      // A gift level is met at level 3, with the power-ups unlocked before it.
      for (int k = 0; o.playDaily && k < static_cast<int>(daily.size()); ++k) {
        const std::size_t c = addCell({Stem(daily[k]), 3, "daily", s, route});
        for (int i = 0; i < o.games; ++i) {
          GameRun g;
          g.savedLevel = 3;
          g.powerUps = k;
          g.seed = o.firstSeed + uint64_t(i);
          g.aimError = o.sigmas[s];
          g.aimSeed = Mix(Mix(o.firstSeed, c), uint64_t(i));
          g.route = route;
          games.push_back(g);
          cellOf.push_back(c);
        }
      }
      for (const auto& [level, seeds] : layouts) {
        const std::size_t c = addCell({"procedural_" + std::to_string(level), level, "procedural", s, route});
        const std::size_t n = std::min<std::size_t>(seeds.size(), std::size_t(proceduralGamesIn(s, route)));
        for (std::size_t i = 0; i < n; ++i) {
          GameRun g;
          g.savedLevel = level;
          g.powerUps = 1;
          g.seed = seeds[i];
          g.aimError = o.sigmas[s];
          g.aimSeed = Mix(Mix(o.firstSeed, c), uint64_t(i));
          g.route = route;
          games.push_back(g);
          cellOf.push_back(c);
        }
      }
    }
  result.rows.resize(cells.size());
  for (std::size_t c = 0; c < cells.size(); ++c) {
    auto& row = result.rows[c];
    row.level = cells[c].level;
    row.order = cells[c].order;
    row.kind = cells[c].kind;
    row.sigma = o.sigmas[cells[c].sigma];
    row.route = cells[c].route;
  }
  const auto tally = [&](DifficultyRow& row, const LevelCheckRow& p) {
    ++row.games;
    if (!p.played) {
      ++row.unplayed;
      return;
    }
    const auto& r = p.report;
    row.loseScreens += r.loseScreens;
    row.deaths += std::max(0, r.tries - 1 - r.loseScreens);
    row.softLocks += r.softLocks;
    if (!r.won) return;
    ++row.won;
    row.winThrows.push_back(r.throws);
    if (r.medal == 3) ++row.gold;
    else if (r.medal == 2) ++row.silver;
    else if (r.medal == 1) ++row.bronze;
  };
  // Plays `runs` (each for the cell beside it) and counts them into their rows. The longest
  // games first keeps every worker busy to the end: procedural, then by order.
  const auto playAndTally = [&](const std::vector<GameRun>& runs, const std::vector<std::size_t>& runCell, const char* what) {
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return cells[runCell[a]].order > cells[runCell[b]].order; });
    std::vector<GameRun> sorted;
    for (auto i : order) sorted.push_back(runs[i]);
    result.processes += static_cast<int>(sorted.size());
    const auto played = PlayGames(sorted, o.executable, o.jobs, progress(what, sorted.size()));
    for (std::size_t n = 0; n < sorted.size(); ++n) tally(result.rows[runCell[order[n]]], played[n]);
  };
  playAndTally(games, cellOf, "games");

  // The stages on the curve not won in every game play on to `unsureGames`: only where a share
  // is below 100 % does sampling move it, and there the steps between stages are judged. The
  // last stage plays on to `lastStageGames` whatever it measured: every procedural level is held
  // against it.
  if (o.unsureGames > 0 || o.lastStageGames > 0) {
    std::vector<GameRun> more;
    std::vector<std::size_t> moreCell;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const auto& row = result.rows[c];
      if (cells[c].stage < 0 || cells[c].route != Route::Next || !IsCurveSigma(row.sigma)) continue;
      int wanted = row.won < row.games ? o.unsureGames : 0;
      if (cells[c].stage == stageCount - 1) wanted = std::max(wanted, o.lastStageGames);
      for (int i = row.games; i < wanted; ++i) {
        more.push_back(stageGame(c, i));
        moreCell.push_back(c);
      }
    }
    playAndTally(more, moreCell, "more games on the stages not always won and the last");
  }
  for (auto& row : result.rows) row.medianThrows = Median(row.winThrows);
  result.jobs = o.jobs;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

int DifficultyResult::SoftLocks() const {
  int n = 0;
  for (const auto& r : rows) n += r.softLocks;
  return n;
}

int DifficultyResult::Unplayed() const {
  int n = 0;
  for (const auto& r : rows) n += r.unplayed;
  return n;
}

json DifficultyResult::ToJson() const {
  json all = json::array();
  for (const auto& r : rows)
    all.push_back({{"level", r.level}, {"order", r.order}, {"kind", r.kind}, {"sigma", r.sigma},
                   {"route", RouteName(r.route)}, {"games", r.games}, {"won", r.won}, {"deaths", r.deaths},
                   {"gold", r.gold}, {"silver", r.silver}, {"bronze", r.bronze}, {"loseScreens", r.loseScreens},
                   {"softLocks", r.softLocks}, {"medianThrows", r.medianThrows}, {"unplayed", r.unplayed},
                   {"winThrows", Sorted(r.winThrows)}});
  return {{"rows", all}};
}

std::string DifficultyResult::Tables() const {
  if (!problem.empty()) return "difficulty: " + problem + "\n";
  std::string out;
  char line[2048];
  const auto pct = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
  // One table per aim error and route.
  std::vector<std::pair<double, Route>> blocks;
  for (const auto& r : rows)
    if (std::find(blocks.begin(), blocks.end(), std::pair{r.sigma, r.route}) == blocks.end()) blocks.push_back({r.sigma, r.route});
  for (const auto& [sigma, route] : blocks) {
    std::snprintf(line, sizeof line, "\naim error %.0f %%, route %s\n", 100 * sigma, RouteName(route));
    out += line;
    out += "level            order  kind        games  won %  deaths/win  gold %  silver %  bronze %  lose screens  median throws  soft locks\n";
    for (const auto& r : rows) {
      if (r.sigma != sigma || r.route != route) continue;
      std::snprintf(line, sizeof line, "%-16.16s %5d  %-10s  %5d  %5.0f  %10.2f  %6.0f  %8.0f  %8.0f  %12d  %13.1f  %10d%s\n",
                    r.level.c_str(), r.order, r.kind.c_str(), r.games, 100 * r.WonShare(), r.DeathsPerWin(),
                    pct(r.gold, r.games), pct(r.silver, r.games), pct(r.bronze, r.games), r.loseScreens, r.medianThrows,
                    r.softLocks, r.unplayed ? "  (some games ended without a report)" : "");
      out += line;
    }
  }

  // The curve at 6 % (or the middle aim error), both routes, over the level number.
  std::vector<double> sigmas;
  for (const auto& r : rows)
    if (std::find(sigmas.begin(), sigmas.end(), r.sigma) == sigmas.end()) sigmas.push_back(r.sigma);
  std::sort(sigmas.begin(), sigmas.end());
  if (sigmas.empty()) return out;
  double curveSigma = sigmas[sigmas.size() / 2];
  for (double s : sigmas)
    if (std::abs(s - 0.06) < 1e-9) curveSigma = s;
  const auto find = [&](const std::string& level, Route route) -> const DifficultyRow* {
    for (const auto& r : rows)
      if (r.level == level && r.route == route && r.sigma == curveSigma) return &r;
    return nullptr;
  };
  std::vector<const DifficultyRow*> curve;
  for (const auto& r : rows)
    if (r.sigma == curveSigma && r.route == Route::Next && r.kind != "daily") curve.push_back(&r);
  std::stable_sort(curve.begin(), curve.end(), [](auto* a, auto* b) { return a->order < b->order; });
  std::snprintf(line, sizeof line, "\nthe curve at aim error %.0f %%: share won and deaths per win by the level number\n", 100 * curveSigma);
  out += line;
  out += "order  level             next won %  next d/win  far won %  far d/win  (# = 5 % won, next)\n";
  for (const auto* r : curve) {
    const auto* far = find(r->level, Route::Far);
    char farWon[16] = "        -", farDeaths[16] = "        -";  // the far route not played
    if (far) {
      std::snprintf(farWon, sizeof farWon, "%9.0f", 100 * far->WonShare());
      std::snprintf(farDeaths, sizeof farDeaths, "%9.2f", far->DeathsPerWin());
    }
    std::snprintf(line, sizeof line, "%5d  %-16.16s  %10.0f  %10.2f  %s  %s  %s\n", r->order, r->level.c_str(),
                  100 * r->WonShare(), r->DeathsPerWin(), farWon, farDeaths,
                  std::string(static_cast<std::size_t>(std::lround(20 * r->WonShare())), '#').c_str());
    out += line;
  }

  // The figures the ramp is designed to. The steps and the distance of the procedural levels are
  // judged on the running mean (a level and its neighbours of the same kind): one share won over
  // n games spreads by sqrt(p(1-p)/n), 6 points at 40 games and 80 %, so raw steps between
  // neighbours read mostly noise; the raw figure is printed beside it.
  std::vector<const DifficultyRow*> stage, proc;
  for (const auto* r : curve) (r->kind == "stage" ? stage : proc).push_back(r);
  if (!stage.empty()) {
    out += "\nramp (route next):\n";
    const auto shares = [](const std::vector<const DifficultyRow*>& rs) {
      std::vector<double> v;
      for (const auto* r : rs) v.push_back(100 * r->WonShare());
      return v;
    };
    const auto largestStep = [](const std::vector<double>& v, std::size_t* at) {
      double step = 0;
      for (std::size_t i = 1; i < v.size(); ++i)
        if (std::abs(v[i] - v[i - 1]) > step) {
          step = std::abs(v[i] - v[i - 1]);
          *at = i;
        }
      return step;
    };
    const auto stageShare = shares(stage), stageSmooth = RunningMean(stageShare);
    std::size_t rawAt = 0, smoothAt = 0;
    const double rawStep = largestStep(stageShare, &rawAt), smoothStep = largestStep(stageSmooth, &smoothAt);
    std::vector<double> number, dpw;
    for (const auto* r : stage) {
      number.push_back(r->order);
      dpw.push_back(r->DeathsPerWin());
    }
    int fewest = stage.front()->games;
    for (const auto* r : stage) fewest = std::min(fewest, r->games);
    // What sampling alone makes of a step: two equally hard stages at share p over n games each
    // differ by sqrt(2 p (1 - p) / n) (one standard deviation), p the mean of the stages not
    // always won.
    double p = 0;
    int unsure = 0, fewestUnsure = 0;
    for (std::size_t i = 0; i < stage.size(); ++i)
      if (stageShare[i] < 100) {
        p += stageShare[i] / 100;
        fewestUnsure = unsure++ ? std::min(fewestUnsure, stage[i]->games) : stage[i]->games;
      }
    p = unsure ? p / unsure : 0.8;
    if (!unsure) fewestUnsure = fewest;
    const double stepSpread = 100 * std::sqrt(2 * p * (1 - p) / std::max(1, fewestUnsure));
    std::string bigSteps;
    for (std::size_t i = 1; i < stageShare.size(); ++i)
      if (std::abs(stageShare[i] - stageShare[i - 1]) > 10) {
        std::snprintf(line, sizeof line, "%s%d (%+.0f)", bigSteps.empty() ? "" : ", ", stage[i]->order,
                      stageShare[i] - stageShare[i - 1]);
        bigSteps += line;
      }
    std::snprintf(line, sizeof line,
                  "  share won: stage %d %.0f %%, stage %d %.0f %% (aim 100 to 70-85; running mean %.0f %% to %.0f %%)\n"
                  "  largest step between stages, running mean: %.0f points, into stage %d (aim <= 15)\n"
                  "  largest step between stages, raw: %.0f points, into stage %d (aim <= 15; at least %d games a stage)\n"
                  "  raw steps over 10 points, into: %s\n"
                  "  sampling: at %d games (the fewest of a stage not always won), two equal stages at %.0f %% won differ by %.1f points (one standard deviation)\n"
                  "  deaths per win against the stage number: Spearman %.2f (aim >= 0.8)\n",
                  stage.front()->order, stageShare.front(), stage.back()->order, stageShare.back(), stageSmooth.front(),
                  stageSmooth.back(), smoothStep, stage[smoothAt]->order, rawStep, stage[rawAt]->order, fewest,
                  bigSteps.empty() ? "none" : bigSteps.c_str(), fewestUnsure, 100 * p, stepSpread, Spearman(number, dpw));
    out += line;
    if (!proc.empty()) {
      const auto procShare = shares(proc), procSmooth = RunningMean(procShare);
      const std::size_t n = std::min<std::size_t>(10, proc.size());
      double far = 0, farRaw = 0, mean = 0;
      for (std::size_t i = 0; i < n; ++i) {
        far = std::max(far, std::abs(procSmooth[i] - stageSmooth.back()));
        farRaw = std::max(farRaw, std::abs(procShare[i] - stageShare.back()));
        mean += procShare[i] / double(n);
      }
      // What sampling alone makes of one level's distance: a procedural level and the last stage,
      // equally hard at the last stage's share, over the games each played.
      int fewestProc = proc.front()->games;
      for (std::size_t i = 0; i < n; ++i) fewestProc = std::min(fewestProc, proc[i]->games);
      const double q = stageShare.back() / 100;
      const double procSpread = 100 * std::sqrt(q * (1 - q) * (1.0 / std::max(1, fewestProc) + 1.0 / std::max(1, stage.back()->games)));
      std::snprintf(line, sizeof line,
                    "  first %zu procedural levels, running mean: at most %.0f points from the last stage's (aim <= 10)\n"
                    "  first %zu procedural levels, raw: at most %.0f points from the last stage; their mean %.0f %%\n"
                    "  sampling: a procedural level at %d games and the last stage at %d, equally hard at %.0f %%, differ by %.1f points (one standard deviation)\n",
                    n, far, n, farRaw, mean, fewestProc, stage.back()->games, 100 * q, procSpread);
      out += line;
    }
    // Medals and the lose screen past the tenth stage: each route's share of its games, then the
    // mean of the routes (the curve's route plays more games; each kind of player counts once).
    struct Tally {
      int games = 0, gold = 0, silver = 0, bronze = 0, lastGames = 0, lastLose = 0;
    };
    std::map<Route, Tally> byRoute;
    for (const auto& r : rows) {
      if (r.sigma != curveSigma || r.kind != "stage") continue;
      auto& t = byRoute[r.route];
      if (r.order > 10) {
        t.games += r.games;
        t.gold += r.gold;
        t.silver += r.silver;
        t.bronze += r.bronze;
      }
      if (r.order > stage.back()->order - 10) {
        t.lastGames += r.games;
        t.lastLose += r.loseScreens;
      }
    }
    double gold = 0, silver = 0, bronze = 0, lose = 0;
    for (const auto& [route, t] : byRoute) {
      const double w = 1.0 / double(byRoute.size());
      gold += w * pct(t.gold, t.games);
      silver += w * pct(t.silver, t.games);
      bronze += w * pct(t.bronze, t.games);
      lose += w * pct(t.lastLose, t.lastGames);
    }
    std::snprintf(line, sizeof line,
                  "  stages past the tenth: gold in %.0f %% of games (aim 20-60), silver %.0f %%, bronze %.0f %% (aim >= 10)\n"
                  "  last ten stages: the lose screen in %.1f %% of games (aim >= 2)\n",
                  gold, silver, bronze, lose);
    out += line;
  }
  std::snprintf(line, sizeof line, "soft locks over the whole report: %d\n%d games and builds in %.1f minutes, %d jobs\n",
                SoftLocks(), processes, wallSeconds / 60, jobs);
  out += line;
  return out;
}

}  // namespace bot
