// The game's folders point one way: a folder includes only folders below it in the order the
// README's layout section writes. Every include of one game folder by another is checked; what
// a lower folder needs from a higher one goes through the narrow interfaces in services/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. The save format (game/nrbf) is its own library below all of them.
const std::vector<std::string> kOrder = {"services", "level", "player", "economy", "ui", "game", "content", "autoplay"};

int Rank(const std::string& folder) {
  const auto it = std::find(kOrder.begin(), kOrder.end(), folder);
  return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

struct Arrows {
  std::set<std::string> along, against;
};

// Every include of one game folder by another, as "file -> header".
Arrows Scan() {
  const fs::path src = fs::path(QUINTARO_TEST_DIR) / ".." / ".." / "src";
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/([^"]+)")re");
  Arrows out;
  for (const auto& folder : kOrder) {
    const int from = Rank(folder);
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
      const std::string file = fs::relative(entry.path(), src).generic_string();
      if (file.rfind("game/nrbf/", 0) == 0) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1].str() + "/" + m[2].str();
        if (target.rfind("game/nrbf/", 0) == 0) continue;
        const int to = Rank(m[1].str());
        if (to < 0 || to == from) continue;
        (to > from ? out.against : out.along).insert(file + " -> " + target);
      }
    }
  }
  return out;
}

TEST(Layering, GameFoldersIncludeOnlyTheFoldersBelowThem) {
  const Arrows arrows = Scan();
  for (const auto& arrow : arrows.against) ADD_FAILURE() << "an include against the layer order: " << arrow;
  // The scan reads the tree: an include known to run down the layers is among what it found.
  EXPECT_TRUE(arrows.along.count("player/player.cpp -> level/level_manager.h"));
}

}  // namespace
