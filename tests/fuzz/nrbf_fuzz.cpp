// libFuzzer target for the save-file reader. Beyond "no crash, no sanitizer report", every
// input that maps to a record must survive our own write and read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/nrbf/nrbf_reader.h"
#include "game/nrbf/record_codec.h"

namespace {

template <typename R>
void CheckRoundTrip(const game::nrbf::Graph& graph) {
  auto decoded = game::FromGraph<R>(graph);
  if (!decoded) return;
  auto again = game::Decode<R>(game::Encode(decoded.record));
  if (!again || !(again.record == decoded.record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = game::nrbf::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  CheckRoundTrip<game::GameData>(read.graph);
  CheckRoundTrip<game::CheatData>(read.graph);
  return 0;
}
