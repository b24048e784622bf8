#pragma once
// Reads one language file: {"items": [{"key": "...", "value": "..."}, ...]}. Bounded like every
// outside document. An item that is not a pair of strings is skipped, and a repeated key keeps
// its first value; each is reported, and reading goes on, so one slip in a file never blanks the
// texts after it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LocalizationFile {
  std::map<std::string, std::string> texts;
  std::vector<std::string> problems;  // one line each, naming the file
  bool readable = false;              // false: the text was no list of items at all
};

LocalizationFile ParseLocalizationFile(std::string_view text, std::string_view fileName);

}  // namespace game
