// quintaro-levelcheck: checks every shipped level file and has the autoplayer play them all,
// printing the table; with --difficulty-games N also the difficulty section (the person model
// playing each designed level N times per aim error and route; a soft lock there fails too).
// Exit status 0 when every check held.
//   quintaro-levelcheck [--seeds N] [--jobs J] [--first-seed S] [--levels DIR] [--exe FILE]
//                       [--difficulty-games N] [--difficulty-json FILE]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bot/difficulty.h"
#include "bot/level_check.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

int main(int argc, char** argv) {
  bot::LevelCheckOptions o;
  int difficultyGames = 0;
  std::string difficultyJson = "difficulty.json";
  o.executable = QUINTARO_EXE;
  o.levelFolder = platform::Paths::AssetPath() + "/levels";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "quintaro-levelcheck: %s needs a value\n", a.c_str());
      return 2;
    }
    const char* v = argv[++i];
    if (a == "--seeds") o.seeds = std::atoi(v);
    else if (a == "--jobs") o.jobs = std::atoi(v);
    else if (a == "--first-seed") o.firstSeed = std::strtoull(v, nullptr, 10);
    else if (a == "--levels") o.levelFolder = v;
    else if (a == "--exe") o.executable = v;
    else if (a == "--difficulty-games") difficultyGames = std::atoi(v);
    else if (a == "--difficulty-json") difficultyJson = v;
    else {
      std::fprintf(stderr, "quintaro-levelcheck: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.seeds < 0 || o.seeds > 100000) {
    std::fprintf(stderr, "quintaro-levelcheck: --seeds out of range\n");
    return 2;
  }
  const auto result = bot::RunLevelCheck(o);
  std::fputs(result.Table().c_str(), stdout);
  bool ok = result.ok;
  if (difficultyGames > 0) {
    bot::DifficultyOptions d;
    d.executable = o.executable;
    d.levelFolder = o.levelFolder;
    d.jobs = o.jobs;
    d.games = difficultyGames;
    const auto difficulty = bot::RunDifficulty(d);
    std::fputs("\ndifficulty\n", stdout);
    std::fputs(difficulty.Tables().c_str(), stdout);
    const bool written = difficulty.problem.empty() &&
                         platform::WriteFileAtomic(difficultyJson, difficulty.ToJson().dump(1) + "\n");
    ok = ok && written && difficulty.SoftLocks() == 0 && difficulty.Unplayed() == 0;
    std::printf("%s\n", ok ? "level check passed" : "level check FAILED");
    if (written) std::printf("difficulty report: %s\n", difficultyJson.c_str());
  }
  return ok ? 0 : 1;
}
