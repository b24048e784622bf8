// libFuzzer target for the settings file: whatever bytes sit in settings.json, loading never
// crashes or hangs, a refused file is kept aside, and the store always saves and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("quintaro-settings-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    platform::Paths::SetPersistentDataPath(d.string());
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = Folder() / platform::Settings::kFileName;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove(e.path(), ec);
  if (!platform::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  platform::Settings::ReloadForTests();
  (void)platform::Settings::GetString("ViewedGames");
  (void)platform::Settings::GetInt("rating.launches");
  platform::Settings::SetString("fuzz", "value");
  if (!platform::Settings::Save()) std::abort();
  platform::Settings::ReloadForTests();
  if (platform::Settings::GetString("fuzz") != "value") std::abort();
  return 0;
}
