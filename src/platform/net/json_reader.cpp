/*
 * Parse runs two cheap checks, size and then bracket depth, before the parser sees the text, and
 * turns each refusal into a log line and nullopt. The lookups need no error path: Member answers a
 * miss with one shared null value, so At can keep walking and String turns whatever is not a
 * string into an empty one.
 */
#include "platform/net/json_reader.h"

#include "platform/core/log.h"

namespace platform {
namespace {
// Member and At hand this out by reference, so it has to outlive the call; a function static does.
const nlohmann::json& Null() {
  static const nlohmann::json null;
  return null;
}

// Nesting depth outside strings. Checked before parsing so a hostile document cannot make
// the parser or the value's destructor recurse deeply.
bool DepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string and expose its
      // brackets to the count.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}
}  // namespace

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string_view what) {
  if (text.size() > kMaxBytes) {
    Log::Warn(std::string(what) + ": larger than " + std::to_string(kMaxBytes) + " bytes, ignored");
    return std::nullopt;
  }
  if (!DepthWithin(text, kMaxDepth)) {
    Log::Warn(std::string(what) + ": nested deeper than " + std::to_string(kMaxDepth) + ", ignored");
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    Log::Warn(std::string(what) + ": not valid JSON, ignored");
    return std::nullopt;
  }
  return parsed;
}

const nlohmann::json& JsonReader::Member(const nlohmann::json& node, std::string_view key) {
  if (!node.is_object()) return Null();
  auto it = node.find(key);
  return it == node.end() ? Null() : *it;
}

const nlohmann::json& JsonReader::At(const nlohmann::json& node, std::initializer_list<std::string_view> path) {
  const nlohmann::json* cur = &node;
  for (auto key : path) cur = &Member(*cur, key);
  return *cur;
}

std::string JsonReader::String(const nlohmann::json& node) {
  return node.is_string() ? node.get<std::string>() : std::string();
}

}  // namespace platform
