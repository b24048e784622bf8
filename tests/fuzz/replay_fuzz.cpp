// libFuzzer target for replay files: every input is refused with a reason or read into a
// replay that writes out and reads back as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  auto replay = platform::Replay::FromJson(std::string(reinterpret_cast<const char*>(data), size), &why);
  if (!replay) {
    if (why.empty()) std::abort();
    return 0;
  }
  auto again = platform::Replay::FromJson(replay->ToJson(), &why);
  if (!again || again->ToJson() != replay->ToJson()) std::abort();
  return 0;
}
