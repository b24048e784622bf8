// quintaro-difficulty: the autoplayer aiming as a person does plays every designed level and
// the first procedural levels at several aim errors and both routes, and prints the difficulty
// tables and the curve; the same as JSON, whose path is the last line printed. Exit status 0
// when every game was played and none met a soft lock.
//   quintaro-difficulty [--games N] [--curve-games N] [--unsure-games M] [--procedural-levels N] [--procedural-games N]
//                       [--procedural-curve-games P] [--last-stage-games L] [--jobs J]
//                       [--sigmas 0.03,0.06,0.10] [--routes next,far] [--kinds stage,daily,procedural]
//                       [--stages 30-40] [--json FILE] [--levels DIR] [--exe FILE]
// --routes, --kinds and --stages play a part of the report (after one level edit, say); the
// figures are then those of the part.
// --curve-games N plays N games a level at 6 % on the nearest-passer route, the curve the ramp's
// steps are judged on (default: as --games); --unsure-games M plays on to M games on the stages
// of that curve not won in all N. --procedural-curve-games P (default 2 N) and --last-stage-games L
// play more on that curve where each first procedural level is held against the last stage. --levels DIR changes the stage levels played; gift and procedural games play the game's own
// level folder, as in the level check. --exe plays another build (a copy keeps a long run apart
// from a rebuild).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bot/difficulty.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

int main(int argc, char** argv) {
  bot::DifficultyOptions o;
  o.executable = QUINTARO_EXE;
  o.levelFolder = platform::Paths::AssetPath() + "/levels";
  std::string jsonPath = "difficulty.json";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "quintaro-difficulty: %s needs a value\n", a.c_str());
      return 2;
    }
    const std::string v = argv[++i];
    if (a == "--games") o.games = std::atoi(v.c_str());
    else if (a == "--procedural-levels") o.proceduralLevels = std::atoi(v.c_str());
    else if (a == "--procedural-games") o.proceduralGames = std::atoi(v.c_str());
    else if (a == "--curve-games") o.curveGames = std::atoi(v.c_str());
    else if (a == "--unsure-games") o.unsureGames = std::atoi(v.c_str());
    else if (a == "--procedural-curve-games") o.proceduralCurveGames = std::atoi(v.c_str());
    else if (a == "--last-stage-games") o.lastStageGames = std::atoi(v.c_str());
    else if (a == "--jobs") o.jobs = std::atoi(v.c_str());
    else if (a == "--first-seed") o.firstSeed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--json") jsonPath = v;
    else if (a == "--levels") o.levelFolder = v;
    else if (a == "--exe") o.executable = v;
    else if (a == "--stages") {
      if (!bot::ParseStageRange(v, &o.firstStage, &o.lastStage)) {
        std::fprintf(stderr, "quintaro-difficulty: --stages wants N, N-M or N-, not '%s'\n", v.c_str());
        return 2;
      }
    } else if (a == "--routes") {
      o.routes.clear();
      std::stringstream list(v);
      for (std::string item; std::getline(list, item, ',');) {
        const auto route = bot::RouteFromName(item);
        if (!route) {
          std::fprintf(stderr, "quintaro-difficulty: --routes wants next and far, not '%s'\n", item.c_str());
          return 2;
        }
        if (std::find(o.routes.begin(), o.routes.end(), *route) == o.routes.end()) o.routes.push_back(*route);
      }
    } else if (a == "--kinds") {
      o.playStages = o.playDaily = o.playProcedural = false;
      std::stringstream list(v);
      for (std::string item; std::getline(list, item, ',');) {
        if (item == "stage") o.playStages = true;
        else if (item == "daily") o.playDaily = true;
        else if (item == "procedural") o.playProcedural = true;
        else {
          std::fprintf(stderr, "quintaro-difficulty: --kinds wants stage, daily and procedural, not '%s'\n", item.c_str());
          return 2;
        }
      }
    } else if (a == "--sigmas") {
      o.sigmas.clear();
      std::stringstream list(v);
      for (std::string item; std::getline(list, item, ',');) {
        const double sigma = std::atof(item.c_str());
        if (sigma <= 0 || sigma > 0.5) {
          std::fprintf(stderr, "quintaro-difficulty: --sigmas wants fractions above 0 up to 0.5, not '%s'\n", item.c_str());
          return 2;
        }
        o.sigmas.push_back(sigma);
      }
    } else {
      std::fprintf(stderr, "quintaro-difficulty: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.games < 1 || o.games > 1000 || o.curveGames < 0 || o.curveGames > 1000 || o.unsureGames < 0 || o.unsureGames > 1000 ||
      o.proceduralCurveGames < 0 || o.proceduralCurveGames > 1000 || o.lastStageGames < 0 || o.lastStageGames > 1000 || o.proceduralLevels < 0 || o.proceduralLevels > 100 || o.sigmas.empty() ||
      o.routes.empty() || !(o.playStages || o.playDaily || o.playProcedural)) {
    std::fprintf(stderr, "quintaro-difficulty: --games 1-1000, the other game counts 0-1000, --procedural-levels 0-100, at least one sigma, route and kind\n");
    return 2;
  }
  const auto result = bot::RunDifficulty(o);
  std::fputs(result.Tables().c_str(), stdout);
  if (!result.problem.empty()) return 1;
  if (!platform::WriteFileAtomic(jsonPath, result.ToJson().dump(1) + "\n")) {
    std::fprintf(stderr, "quintaro-difficulty: cannot write %s\n", jsonPath.c_str());
    return 1;
  }
  if (result.Unplayed() > 0) std::printf("%d games ended without a report\n", result.Unplayed());
  std::printf("difficulty report: %s\n", jsonPath.c_str());
  return result.SoftLocks() == 0 && result.Unplayed() == 0 ? 0 : 1;
}
