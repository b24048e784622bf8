// No text a player reads is written in the code: the game's and the interface kit's sources put
// keys, numbers and the game's name on screen, never words. The scan reads the places where a
// text reaches a widget (a text, label, title or placeholder set to a literal, a hint, a label
// built from a literal) and reports each literal with a word in it.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

bool Allowed(const std::string& literal) {
  if (literal == "Quintaro") return true;  // the game's name is the same in every language
  // A key, not words.
  static const std::regex key(R"(^[a-z]+(_[a-z0-9]+)+$)");
  if (std::regex_match(literal, key)) return true;
  for (const char c : literal) {
    if (std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;  // digits, signs, spaces, symbols and emoji
}

TEST(LiteralScan, NoWordsReachTheScreenFromTheCode) {
  const std::vector<std::string> folders = {"src/content", "src/ui", "src/game", "src/economy", "src/level",
                                            "src/player", "src/services", "src/platform/ui"};
  const std::vector<std::regex> shown = {
      std::regex(R"re(\.(text|label|title|placeholder|prefix|suffix)\s*=\s*"([^"]*)")re"),
      std::regex(R"re(->(text)\s*=\s*"([^"]*)")re"),
      std::regex(R"re((ShowHint|SetText)\(\s*"([^"]*)")re"),
      std::regex(R"re((Label)\([^;]*?,\s*"([^"]*)",\s*[0-9]+\))re"),
      std::regex(R"re((Notice) = "([^"]*)")re"),
  };
  int files = 0;
  for (const std::string& folder : folders) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QUINTARO_SOURCE_DIR) + "/" + folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      int number = 0;
      while (std::getline(in, line)) {
        ++number;
        // Log lines are for developers; comments show usage.
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        if (line.find("Log::") != std::string::npos || line.find("Fail(") != std::string::npos) continue;
        for (const std::regex& r : shown) {
          for (std::sregex_iterator it(line.begin(), line.end(), r), end; it != end; ++it) {
            const std::string literal = (*it)[2].str();
            EXPECT_TRUE(Allowed(literal)) << entry.path().lexically_relative(QUINTARO_SOURCE_DIR).string() << ":" << number
                                          << " shows \"" << literal << "\"; give it a key in assets/localization";
          }
        }
      }
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
