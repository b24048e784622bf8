#pragma once
// The one reader of outside JSON (settings, replays, level files, localisation, documents from
// the web): size, nesting depth and value count are bounded before the parser sees the text,
// so a hostile document can neither exhaust memory nor make the parser, the value's destructor
// or a later dump recurse deeply. A member that is missing or of the wrong type reads as empty
// instead of failing, so one odd entry cannot break a whole document.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct JsonLimits {
  std::size_t maxBytes = 8u << 20;
  int maxDepth = 64;                 // arrays and objects inside one another
  std::size_t maxValues = 1u << 20;  // values of every kind, members and elements together
};

class JsonReader {
 public:
  static constexpr std::size_t kMaxBytes = JsonLimits{}.maxBytes;
  static constexpr int kMaxDepth = JsonLimits{}.maxDepth;

  // nullopt when the text is too big, too deep, has too many values or is not JSON. The
  // reason goes to `error` when given, else into one log line naming `what`.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what = "document",
                                             const JsonLimits& limits = {}, std::string* error = nullptr);
  // The same for a file, read as ReadFile reads it (regular files only, never blocking).
  static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& path, const JsonLimits& limits = {},
                                                 std::string* error = nullptr);

  // The member `key` of an object; a null value when `node` is no object or lacks it.
  static const nlohmann::json& Member(const nlohmann::json& node, std::string_view key);
  // Follows members one key after another.
  static const nlohmann::json& At(const nlohmann::json& node, std::initializer_list<std::string_view> path);
  // The string value, or "" for anything that is not a string.
  static std::string String(const nlohmann::json& node);
  static std::string StringAt(const nlohmann::json& node, std::initializer_list<std::string_view> path) {
    return String(At(node, path));
  }
};

}  // namespace platform
