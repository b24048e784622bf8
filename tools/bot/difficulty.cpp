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

struct Cell {
  std::string level;
  int order;
  std::string kind;
  std::size_t sigma;
  Route route;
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
  const int procGames = o.proceduralGames > 0 ? o.proceduralGames : o.games;
  const auto started = std::chrono::steady_clock::now();
  const auto progress = [&](const char* what, std::size_t total) {
    return [&, what, total](std::size_t done) {
      if (!o.progress || (done % 200 != 0 && done != total)) return;
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(stderr, "difficulty: %s %zu of %zu (%.0f s)\n", what, done, total, s);
    };
  };

  // The procedural levels a player meets first: which seeds build one (about a third draw a
  // stage level instead), found by building without playing.
  std::map<int, std::vector<uint64_t>> layouts;
  if (o.proceduralLevels > 0 && procGames > 0) {
    std::vector<GameRun> probes;
    for (int k = 0; k < o.proceduralLevels; ++k)
      for (int i = 0; i < procGames * 2 + 6; ++i) {
        GameRun g;
        g.savedLevel = stageCount + 1 + k;
        g.powerUps = 1;
        g.seed = Mix(o.firstSeed + 1000003u * uint64_t(g.savedLevel), uint64_t(i));
        g.onlyBuild = true;
        probes.push_back(g);
      }
    const auto built = PlayGames(probes, o.executable, o.jobs, progress("building procedural levels", probes.size()));
    for (std::size_t i = 0; i < probes.size(); ++i) {
      auto& seeds = layouts[probes[i].savedLevel];
      if (built[i].played && built[i].report.kind == "procedural" && static_cast<int>(seeds.size()) < procGames)
        seeds.push_back(probes[i].seed);
    }
  }

  std::vector<GameRun> games;
  std::vector<std::size_t> cellOf;
  std::vector<Cell> cells;
  const auto addCell = [&](const Cell& c) {
    cells.push_back(c);
    return cells.size() - 1;
  };
  for (std::size_t s = 0; s < o.sigmas.size(); ++s)
    for (Route route : o.routes) {
      // Stage k is met at level k (level 3 plays the first gift level in its place).
      for (int k = 0; k < stageCount; ++k) {
        const std::size_t c = addCell({Stem(stages[k]), k + 1, "stage", s, route});
        for (int i = 0; i < o.games; ++i) {
          GameRun g;
          g.levelFile = o.levelFolder + "/" + stages[k];
          g.seed = o.firstSeed + uint64_t(i);
          g.aimError = o.sigmas[s];
          g.aimSeed = Mix(Mix(o.firstSeed, c), uint64_t(i));
          g.route = route;
          games.push_back(g);
          cellOf.push_back(c);
        }
      }
      // A gift level is met at level 3, with the power-ups unlocked before it.
      for (int k = 0; k < static_cast<int>(daily.size()); ++k) {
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
        for (std::size_t i = 0; i < seeds.size(); ++i) {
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
  // The longest games first keeps every worker busy to the end: procedural, then by order.
  std::vector<std::size_t> order(games.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return cells[cellOf[a]].order > cells[cellOf[b]].order; });
  std::vector<GameRun> sorted;
  for (auto i : order) sorted.push_back(games[i]);
  const auto played = PlayGames(sorted, o.executable, o.jobs, progress("games", sorted.size()));

  result.rows.resize(cells.size());
  for (std::size_t c = 0; c < cells.size(); ++c) {
    auto& row = result.rows[c];
    row.level = cells[c].level;
    row.order = cells[c].order;
    row.kind = cells[c].kind;
    row.sigma = o.sigmas[cells[c].sigma];
    row.route = cells[c].route;
  }
  for (std::size_t n = 0; n < sorted.size(); ++n) {
    auto& row = result.rows[cellOf[order[n]]];
    const auto& p = played[n];
    ++row.games;
    if (!p.played) {
      ++row.unplayed;
      continue;
    }
    const auto& r = p.report;
    row.loseScreens += r.loseScreens;
    row.deaths += std::max(0, r.tries - 1 - r.loseScreens);
    row.softLocks += r.softLocks;
    if (!r.won) continue;
    ++row.won;
    row.winThrows.push_back(r.throws);
    if (r.medal == 3) ++row.gold;
    else if (r.medal == 2) ++row.silver;
    else if (r.medal == 1) ++row.bronze;
  }
  for (auto& row : result.rows) row.medianThrows = Median(row.winThrows);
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
                   {"softLocks", r.softLocks}, {"medianThrows", r.medianThrows}, {"unplayed", r.unplayed}});
  return {{"rows", all}};
}

std::string DifficultyResult::Tables() const {
  if (!problem.empty()) return "difficulty: " + problem + "\n";
  std::string out;
  char line[256];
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
    std::snprintf(line, sizeof line, "%5d  %-16.16s  %10.0f  %10.2f  %9.0f  %9.2f  %s\n", r->order, r->level.c_str(),
                  100 * r->WonShare(), r->DeathsPerWin(), far ? 100 * far->WonShare() : 0.0, far ? far->DeathsPerWin() : 0.0,
                  std::string(static_cast<std::size_t>(std::lround(20 * r->WonShare())), '#').c_str());
    out += line;
  }

  // The figures the ramp is designed to.
  std::vector<const DifficultyRow*> stage, proc;
  for (const auto* r : curve) (r->kind == "stage" ? stage : proc).push_back(r);
  if (!stage.empty()) {
    out += "\nramp (route next):\n";
    double jump = 0;
    std::vector<double> number, dpw;
    for (std::size_t i = 0; i < stage.size(); ++i) {
      number.push_back(stage[i]->order);
      dpw.push_back(stage[i]->DeathsPerWin());
      if (i > 0) jump = std::max(jump, 100 * std::abs(stage[i]->WonShare() - stage[i - 1]->WonShare()));
    }
    std::snprintf(line, sizeof line,
                  "  share won: first stage %.0f %%, last stage %.0f %% (aim 70-85); largest step between stages %.0f points (aim <= 15)\n"
                  "  deaths per win against the stage number: Spearman %.2f (aim >= 0.8)\n",
                  100 * stage.front()->WonShare(), 100 * stage.back()->WonShare(), jump, Spearman(number, dpw));
    out += line;
    if (!proc.empty()) {
      double far = 0;
      const std::size_t n = std::min<std::size_t>(10, proc.size());
      for (std::size_t i = 0; i < n; ++i) far = std::max(far, 100 * std::abs(proc[i]->WonShare() - stage.back()->WonShare()));
      std::snprintf(line, sizeof line, "  first %zu procedural levels: at most %.0f points from the last stage (aim <= 10)\n", n, far);
      out += line;
    }
    // Medals and the lose screen past the tenth stage (both routes).
    int games = 0, gold = 0, bronze = 0, lastGames = 0, lastLose = 0;
    for (const auto& r : rows) {
      if (r.sigma != curveSigma || r.kind != "stage") continue;
      if (r.order > 10) {
        games += r.games;
        gold += r.gold;
        bronze += r.bronze;
      }
      if (r.order > stage.back()->order - 10) {
        lastGames += r.games;
        lastLose += r.loseScreens;
      }
    }
    std::snprintf(line, sizeof line,
                  "  stages past the tenth: gold in %.0f %% of games (aim 20-60), bronze %.0f %% (aim >= 10)\n"
                  "  last ten stages: the lose screen in %.1f %% of games (aim >= 2)\n",
                  pct(gold, games), pct(bronze, games), pct(lastLose, lastGames));
    out += line;
  }
  std::snprintf(line, sizeof line, "soft locks over the whole report: %d\n", SoftLocks());
  out += line;
  return out;
}

}  // namespace bot
