#pragma once
// The level check: every level file the manifest names is read and its structure checked (the
// children and tags the game relies on), then the autoplayer plays each stage and daily gift
// level to the goal within its bronze limit, and a run of procedural seeds, most of which it
// must win. Each game runs as its own headless process of the game executable, a few at once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "content/level_structure.h"

namespace bot {

// The game's own check of a level file's structure.
using game::CheckLevelStructure;
using game::LevelKind;

struct LevelCheckOptions {
  std::string executable;  // the game executable
  std::string levelFolder; // holds levels.json
  int seeds = 300;         // procedural levels to play
  uint64_t firstSeed = 1;
  int jobs = 8;
  double proceduralWinShare = 0.99;
};

struct LevelCheckRow {
  std::string what;        // file name, or "seed N"
  std::string problem;     // empty when it passed
  LevelReport report;
  bool played = false;
};

// One headless game of the executable, from a fresh data folder.
struct GameRun {
  std::string what;
  std::string levelFile;    // played as the only stage level
  int savedLevel = 0;       // from a save at this level with these power-ups
  int powerUps = 0;
  uint64_t seed = 1;
  bool powerUpOn = false;   // the save holds a power-up bought for this level
  bool probe = false;       // sweep simulated throws for soft locks too
  bool onlyBuild = false;   // no play: the row tells the kind and name of the level built
  // The person model (none: the autoplayer's own exact aim, farthest reach).
  double aimError = 0;
  uint64_t aimSeed = 1;
  Route route = Route::Far;
};

// Plays the games `jobs` at a time; rows in the games' order. `progress`, when set, is called
// (from the worker threads, one at a time) with the count finished.
std::vector<LevelCheckRow> PlayGames(const std::vector<GameRun>& games, const std::string& executable, int jobs,
                                     const std::function<void(std::size_t done)>& progress = {});

struct LevelCheckResult {
  std::vector<LevelCheckRow> rows;
  int proceduralPlayed = 0, proceduralWon = 0;
  bool ok = false;
  std::string Table() const;
};

LevelCheckResult RunLevelCheck(const LevelCheckOptions& options);

}  // namespace bot
