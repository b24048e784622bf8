#include "platform/storage/settings.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace platform {
namespace {

// The store is small; a larger file is not ours and is treated as corrupt.
constexpr std::size_t kMaxFileBytes = 4u << 20;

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

void MoveAside(const std::filesystem::path& path) {
  auto aside = path;
  aside += ".corrupt";
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) Log::Error("settings: cannot move " + path.string() + " aside: " + ec.message());
}

// Caller holds the mutex.
void EnsureLoaded(Store& s) {
  if (s.loaded) return;
  s.loaded = true;
  s.values = nlohmann::json::object();
  const auto path = FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  auto bytes = ReadFile(path, kMaxFileBytes);
  if (bytes) {
    auto parsed = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
      s.values = std::move(parsed);
      return;
    }
  }
  Log::Error("settings: " + path.string() + " is unreadable; moved aside, starting empty");
  MoveAside(path);
}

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
  WithStore([&](nlohmann::json& v) { v[std::string(key)] = std::string(value); });
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) {
  return WithStore([&](nlohmann::json& v) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return fallback;
    return it->get<std::int64_t>();
  });
}

void Settings::SetInt(std::string_view key, std::int64_t value) {
  WithStore([&](nlohmann::json& v) { v[std::string(key)] = value; });
}

bool Settings::HasKey(std::string_view key) {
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
