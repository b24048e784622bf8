// The game's folders point one way: a folder includes only folders below it in the order the
// README's layout section writes. Every include of one game folder by another is checked; the
// arrows still against the order are listed by name below, so a new one fails here and the
// list can only shrink (an entry that no longer holds fails too).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Bottom first. The save format (game/nrbf) is its own library below all of them.
const std::vector<std::string> kOrder = {"services", "level", "player", "economy", "ui", "game", "content", "autoplay"};

// "file -> included header" pairs still against the order, to be removed, never added to.
const std::set<std::string> kKnown = {
#include "layering_known.inc"
};

int Rank(const std::string& folder) {
  const auto it = std::find(kOrder.begin(), kOrder.end(), folder);
  return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

std::set<std::string> Against() {
  const fs::path src = fs::path(QUINTARO_TEST_DIR) / ".." / ".." / "src";
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/([^"]+)")re");
  std::set<std::string> out;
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
        if (to > from) out.insert(file + " -> " + target);
      }
    }
  }
  return out;
}

TEST(Layering, GameFoldersIncludeOnlyTheFoldersBelowThem) {
  const std::set<std::string> against = Against();
  for (const auto& arrow : against) EXPECT_TRUE(kKnown.count(arrow)) << "an include against the layer order: " << arrow;
  for (const auto& arrow : kKnown) EXPECT_TRUE(against.count(arrow)) << "no longer against the order, strike it from the list: " << arrow;
  std::printf("%zu includes against the order remain\n", against.size());
}

}  // namespace
