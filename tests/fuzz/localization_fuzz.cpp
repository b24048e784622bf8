// libFuzzer target for a language file: whatever bytes a file holds, reading it never crashes or
// hangs, keeps within its report limit, and what it keeps is one value per key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

#include "services/localization_file.h"

// The readers' log lines are dropped: the run checks what they return, not what they say.
void platform::Log::Write(platform::LogLevel, std::string_view) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::LocalizationFile f = game::ParseLocalizationFile(text, "Fuzz.json");
  if (f.problems.size() > 20) std::abort();
  for (const auto& line : f.problems)
    if (line.rfind("Fuzz.json: ", 0) != 0) std::abort();  // every report names its file
  if (!f.readable && !f.texts.empty()) std::abort();
  return 0;
}
