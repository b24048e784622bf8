#include "services/localization_file.h"

#include "platform/storage/json_reader.h"

namespace game {

namespace {
// A language file is a flat list; a few hundred keys of short texts.
constexpr platform::JsonLimits kLimits{.maxBytes = 4u << 20, .maxDepth = 8, .maxValues = 1u << 18};
constexpr std::size_t kMaxReported = 20;  // a broken file says enough in this many lines
}  // namespace

LocalizationFile ParseLocalizationFile(std::string_view text, std::string_view fileName) {
  LocalizationFile out;
  const std::string name(fileName);
  auto report = [&](std::string line) {
    if (out.problems.size() < kMaxReported) out.problems.push_back(name + ": " + std::move(line));
  };
  std::string why;
  const auto doc = platform::JsonReader::Parse(text, name, kLimits, &why);
  if (!doc) {
    report(why);
    return out;
  }
  const nlohmann::json& items = platform::JsonReader::Member(*doc, "items");
  if (!items.is_array()) {
    report("no \"items\" list");
    return out;
  }
  out.readable = true;
  std::size_t index = 0;
  for (const nlohmann::json& item : items) {
    const nlohmann::json& key = platform::JsonReader::Member(item, "key");
    const nlohmann::json& value = platform::JsonReader::Member(item, "value");
    if (!key.is_string() || !value.is_string()) {
      report("item " + std::to_string(index) + " is not a key and a value");
    } else if (!out.texts.emplace(key.get<std::string>(), value.get<std::string>()).second) {
      report("key \"" + key.get<std::string>().substr(0, 80) + "\" repeats; the first value stays");
    }
    ++index;
  }
  return out;
}

}  // namespace game
