/*
 * Turns outside text into a JSON value only after cheap checks on it, then offers lookups that
 * give null or an empty string instead of failing. ParseFile reads the bytes and hands them to
 * Parse, which checks size, then shape, then syntax. Each refusal passes through Refuse, which
 * either fills the caller's error string or logs, never both.
 */
#include "platform/storage/json_reader.h"

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {
// One shared null with static lifetime, so lookups can return a reference even when nothing was
// found.
const nlohmann::json& Null() {
  static const nlohmann::json null;
  return null;
}

// One pass outside strings: the deepest nesting and an upper bound of the value count (every
// value but the first follows a comma or opens a container).
std::string CheckShape(std::string_view text, const JsonLimits& limits) {
  // For {"a":[1,2]} the count starts at 1, rises to 3 with the two openers and to 4 with the
  // comma, and the depth reaches 2. An empty [] counts as 2, which is why this is a bound and not
  // an exact count.
  int depth = 0;
  std::size_t values = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string and brackets or commas after it
      // stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limits.maxDepth) return "nested deeper than " + std::to_string(limits.maxDepth);
      ++values;
    } else if (c == '}' || c == ']') {
      // Stray closers may take the depth below zero; the parser rejects such text afterwards.
      --depth;
    } else if (c == ',') {
      ++values;
    }
    if (values > limits.maxValues) return "more than " + std::to_string(limits.maxValues) + " values";
  }
  return {};
}

std::optional<nlohmann::json> Refuse(std::string reason, std::string_view what, std::string* error) {
  if (error) *error = std::move(reason);
  else Log::Warn(std::string(what) + ": " + reason + ", ignored");
  return std::nullopt;
}
}  // namespace

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string_view what, const JsonLimits& limits,
                                                std::string* error) {
  if (text.size() > limits.maxBytes) return Refuse("larger than " + std::to_string(limits.maxBytes) + " bytes", what, error);
  if (auto why = CheckShape(text, limits); !why.empty()) return Refuse(std::move(why), what, error);
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return Refuse("not valid JSON", what, error);
  return parsed;
}

std::optional<nlohmann::json> JsonReader::ParseFile(const std::filesystem::path& path, const JsonLimits& limits,
                                                    std::string* error) {
  std::string why;
  auto bytes = ReadFile(path, limits.maxBytes, &why);
  if (!bytes) return Refuse("cannot be read: " + why, path.string(), error);
  return Parse(*bytes, path.string(), limits, error);
}

// The result refers into node, so it is valid only while node lives and is not changed.
const nlohmann::json& JsonReader::Member(const nlohmann::json& node, std::string_view key) {
  if (!node.is_object()) return Null();
  auto it = node.find(key);
  return it == node.end() ? Null() : *it;
}

const nlohmann::json& JsonReader::At(const nlohmann::json& node, std::initializer_list<std::string_view> path) {
  const nlohmann::json* cur = &node;
  // Once a key is missing, cur is the shared null, and the remaining keys yield that null again.
  for (auto key : path) cur = &Member(*cur, key);
  return *cur;
}

std::string JsonReader::String(const nlohmann::json& node) {
  return node.is_string() ? node.get<std::string>() : std::string();
}

}  // namespace platform
