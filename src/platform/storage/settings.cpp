/*
 * Keeps settings as one JSON object in memory behind a mutex. The accessors and Save go through
 * WithStore, which locks, loads the file on first use and runs a small function on the values.
 * Setters and deletes change memory only; Save takes a text snapshot and hands it to
 * WriteFileAtomic.
 */
#include "platform/storage/settings.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/paths.h"

namespace platform {
namespace {

// The store is small and flat (names to strings and numbers); a file much larger or deeper is
// not ours and is treated as corrupt. The depth bound also keeps Save's dump from recursing far.
constexpr platform::JsonLimits kLimits{.maxBytes = 4u << 20, .maxDepth = 16, .maxValues = 1u << 16};

// values is an object at all times, which the lookups and the assignments by key depend on; mutex
// guards both other fields.
struct Store {
  std::mutex mutex;
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
};

Store& TheStore() {
  static Store store;
  return store;
}

std::filesystem::path FilePath() {
  return std::filesystem::path(Paths::PersistentDataPath()) / Settings::kFileName;
}

// Caller holds the mutex.
void EnsureLoaded(Store& s) {
  if (s.loaded) return;
  // Set before the attempt, so a missing or bad file is tried once and not on every access.
  s.loaded = true;
  s.values = nlohmann::json::object();
  const auto path = FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string why;
  auto parsed = JsonReader::ParseFile(path, kLimits, &why);
  if (parsed && parsed->is_object()) {
    s.values = std::move(*parsed);
    return;
  }
  // The text parsed, but its top level is something like an array, so ParseFile gave no reason.
  if (parsed) why = "not a JSON object";
  const auto aside = KeepAside(path, "corrupt");
  Log::Error("settings: " + path.string() + " is unreadable (" + why + "); " +
             (aside.empty() ? std::string("could not be moved aside") : "moved to " + aside.filename().string()) +
             ", starting empty");
}

// The result is returned by value, so no reference into the store outlives the lock. f must not
// call Settings itself, because the mutex is not recursive.
template <class F>
auto WithStore(F&& f) {
  auto& s = TheStore();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  return f(s.values);
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  return WithStore([&](nlohmann::json& v) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
  });
}

void Settings::SetString(std::string_view key, std::string_view value) {
  // Creates the key or overwrites it, whatever type it held before.
  WithStore([&](nlohmann::json& v) { v[std::string(key)] = std::string(value); });
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) {
  return WithStore([&](nlohmann::json& v) {
    auto it = v.find(key);
    // A number stored as 3.0 is a float to the parser, so it also gives the fallback.
    if (it == v.end() || !it->is_number_integer()) return fallback;
    return it->get<std::int64_t>();
  });
}

void Settings::SetInt(std::string_view key, std::int64_t value) {
  WithStore([&](nlohmann::json& v) { v[std::string(key)] = value; });
}

bool Settings::HasKey(std::string_view key) {
  // True for a value of any type, so GetInt or GetString may still return the fallback for this
  // key.
  return WithStore([&](nlohmann::json& v) { return v.contains(key); });
}

void Settings::DeleteKey(std::string_view key) {
  WithStore([&](nlohmann::json& v) { v.erase(std::string(key)); });
}

void Settings::DeleteAll() {
  WithStore([&](nlohmann::json& v) { v = nlohmann::json::object(); });
}

bool Settings::Save() {
  // Invalid UTF-8 in a value is replaced rather than making the whole store unsavable.
  const std::string text = WithStore([](nlohmann::json& v) {
    return v.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  });
  // The lock is already released here, so other threads can use settings while the disk syncs.
  auto result = WriteFileAtomic(FilePath(), text);
  if (!result) Log::Error("settings: save failed: " + result.error);
  return result.ok;
}

void Settings::ReloadForTests() {
  auto& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.values = nlohmann::json::object();
}

}  // namespace platform
