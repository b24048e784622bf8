// libFuzzer target for the cross-promotion document and the record of games seen: whatever a
// server sends, reading never crashes or hangs, the pool holds at most ten games in waterfall
// order with names fit for a clip, and the record only ever removes games from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"

#include "services/cross_promo_document.h"

// The readers' log lines are dropped: the run checks what they return, not what they say.
void platform::Log::Write(platform::LogLevel, std::string_view) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line, when short, is the record of games seen; the rest is the document.
  const auto nl = bytes.find('\n');
  const std::string_view record = nl != std::string_view::npos && nl <= 12 ? bytes.substr(0, nl) : std::string_view{};
  const std::string_view text = nl != std::string_view::npos && nl <= 12 ? bytes.substr(nl + 1) : bytes;
  const auto pool = game::ReadCrossPromoDocument(text, "quintaro");
  if (pool.size() > static_cast<std::size_t>(game::kCrossPromoMaxGames)) std::abort();
  int last = -1;
  for (const auto& g : pool) {
    if (g.listId <= last || g.listId >= game::kCrossPromoMaxGames) std::abort();
    last = g.listId;
    if (g.name.empty() || g.name.size() > 64 || g.name.find('/') != std::string::npos) std::abort();
  }
  bool reset = false;
  const auto left = game::RemoveViewedGames(pool, record, reset);
  if (left.size() > pool.size() || (reset && left.size() != pool.size())) std::abort();
  (void)game::IsPingLink(text.substr(0, 64));
  return 0;
}
