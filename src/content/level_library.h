#pragma once
// The level templates the game ships, read once per launch from the asset folder's
// levels/levels.json, which names the files of each kind:
//   { "stageLevels": [...], "dailyRewardLevels": [...], "proceduralLevelStart": "...",
//     "proceduralChunks": [...] }

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

struct LevelLibrary {
  std::vector<std::shared_ptr<const platform::Template>> stageLevels;
  std::vector<std::shared_ptr<const platform::Template>> dailyRewardLevels;
  std::shared_ptr<const platform::Template> proceduralLevelStart;
  std::vector<std::shared_ptr<const platform::Template>> proceduralChunks;
  std::vector<std::string> errors;  // files that were refused, with the reason

  // Reads the manifest in `folder` and every file it names; bad files are logged and left out.
  static LevelLibrary Load(const std::string& folder);
  // The shipped set (asset folder), loaded on first use; with a level file set, that one file
  // is the only stage level.
  static const LevelLibrary& Shipped();
  // Starts that first use on a worker, so the files are read while the window opens; Shipped()
  // then waits for it if it has not finished. Once per run, after any SetSingleLevelFile.
  static void PrepareShipped();
  // Reads and checks the one level file to play; the reason it was refused, or empty.
  static std::string SetSingleLevelFile(const std::string& path);
};

}  // namespace game
