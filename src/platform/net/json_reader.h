#pragma once
// Reading outside JSON documents: parsing is bounded, and a member that is missing or of the
// wrong type reads as empty instead of failing, so one odd entry cannot break a whole document.

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class JsonReader {
 public:
  static constexpr std::size_t kMaxBytes = 8u << 20;
  static constexpr int kMaxDepth = 64;

  // nullopt (and a log line naming `what`) when the text is too big, too deep or not JSON.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what = "document");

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
