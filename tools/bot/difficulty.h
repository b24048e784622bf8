#pragma once
// The difficulty report: the autoplayer aiming as a person does (an aim error of a few percent
// and one of two routes) plays every designed level and the first procedural levels many times,
// and the report says per level how often it is won, how many deaths a win costs, which medals
// it gives, how often the lose screen comes and how many throws a win takes; then the curve over
// the level number a player meets them at, and the figures the ramp is designed to. A designer
// runs it after every level edit (`make difficulty`).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/level_check.h"

namespace bot {

struct DifficultyOptions {
  std::string executable;
  std::string levelFolder;  // holds levels.json
  std::vector<double> sigmas{0.03, 0.06, 0.10};
  std::vector<Route> routes{Route::Next, Route::Far};
  int games = 20;              // per designed level, aim error and route
  int proceduralLevels = 10;   // the first procedural level numbers sampled
  int proceduralGames = 0;     // per procedural level number, aim error and route (0: as `games`)
  // The curve the ramp is judged on (aim error 6 %, route next) plays more games a level, since
  // at 20 games one share won already spreads by about 9 points (0: as `games`).
  int curveGames = 0;
  // A stage on that curve not won in all of them plays on to this many (0: no more), so a step
  // between two stages is not made by sampling alone.
  int unsureGames = 0;
  // Each of the first procedural levels is held against the last stage on that curve: there the
  // procedural levels play this many (0: twice `curveGames`) and the last stage plays on to
  // `lastStageGames` (0: as any other stage), so that sampling alone puts none of the ten outside.
  int proceduralCurveGames = 0;
  int lastStageGames = 0;
  // A part of the report, to replay after one edit: the kinds of level played and the stage
  // numbers (from-to, 0: to the last).
  bool playStages = true, playDaily = true, playProcedural = true;
  int firstStage = 1, lastStage = 0;
  int jobs = 8;
  uint64_t firstSeed = 1;
  bool progress = true;        // a progress line on stderr now and then
};

// One level at one aim error and route, summed over its games.
struct DifficultyRow {
  std::string level;   // the file name without .json, or "procedural_41"
  int order = 0;       // the level number a player meets it at
  std::string kind;    // stage, daily or procedural
  double sigma = 0;
  Route route = Route::Far;
  int games = 0, won = 0, deaths = 0, gold = 0, silver = 0, bronze = 0, loseScreens = 0, softLocks = 0;
  int unplayed = 0;               // games that ended without a report (a fault of the game)
  double medianThrows = 0;        // of the won games, in the attempt that won
  std::vector<int> winThrows;     // of each won game: the medal goals are set from these

  double WonShare() const { return games ? double(won) / games : 0; }
  double DeathsPerWin() const { return won ? double(deaths) / won : double(deaths); }
};

struct DifficultyResult {
  std::vector<DifficultyRow> rows;
  std::string problem;  // what kept the report from being made; empty when it was
  // What the report cost: processes run (games and layout builds), the wall time and the jobs.
  int processes = 0;
  double wallSeconds = 0;
  int jobs = 0;
  // The tables, the curve and the figures the ramp aims at.
  std::string Tables() const;
  nlohmann::json ToJson() const;
  int SoftLocks() const;
  int Unplayed() const;
};

DifficultyResult RunDifficulty(const DifficultyOptions& options);

// Each value replaced by the mean of it and its neighbours (one on each side, fewer at the ends):
// the curve the steps between stages are judged on, so one level's sampling spread does not read
// as a step.
std::vector<double> RunningMean(const std::vector<double>& v);

// "30-40", "7" or "30-" as the stage numbers from and to (0: to the last); false when it reads
// as none of these.
bool ParseStageRange(const std::string& text, int* from, int* to);

// Spearman's rank correlation of two equally long series (ties share their mean rank).
double Spearman(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace bot
