#pragma once
// Key-value settings that survive launches: one JSON object in "settings.json" in the
// persistent data folder. Loaded on first use; changes live in memory until Save().
// A file that cannot be read as a JSON object is logged, moved aside and replaced by an
// empty store, so a bad file never stops the game.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Settings {
 public:
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static void SetString(std::string_view key, std::string_view value);
  // A stored value of another type reads as the fallback.
  static std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0);
  static void SetInt(std::string_view key, std::int64_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store atomically; false (and a log line) when the write failed.
  static bool Save();

  // Drops the in-memory store so the next use loads again, e.g. after the data folder moved.
  static void ReloadForTests();

  static constexpr const char* kFileName = "settings.json";
};

}  // namespace platform
