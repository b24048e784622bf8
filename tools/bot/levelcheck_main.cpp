// quintaro-levelcheck: checks every shipped level file and has the autoplayer play them all,
// printing the table. Exit status 0 when every check held.
//   quintaro-levelcheck [--seeds N] [--jobs J] [--first-seed S] [--levels DIR] [--exe FILE]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bot/level_check.h"
#include "platform/storage/paths.h"

int main(int argc, char** argv) {
  bot::LevelCheckOptions o;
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
  return result.ok ? 0 : 1;
}
