// libFuzzer target for the save-file reader. Beyond "no crash, no sanitizer report": the fast
// path and the general reader must agree on every input, and every input that maps to a record
// must survive our own write and read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/nrbf/nrbf_reader.h"
#include "game/nrbf/record_codec.h"

namespace {

template <typename R>
void Check(std::string_view bytes, const game::nrbf::ReadResult& read) {
  auto decoded = read ? game::FromGraph<R>(read.graph) : game::Decoded<R>{};
  auto fast = game::Decode<R>(bytes);
  if (fast.ok != decoded.ok || (fast.ok && !(fast.record == decoded.record))) std::abort();
  if (!decoded) return;
  auto again = game::Decode<R>(game::Encode(decoded.record));
  if (!again || !(again.record == decoded.record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto read = game::nrbf::Read(bytes);
  if (!read && read.error.empty()) std::abort();
  Check<game::GameData>(bytes, read);
  Check<game::CheatData>(bytes, read);
  return 0;
}
