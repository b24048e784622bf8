#pragma once
// Low-level emitter for binary-serialised streams: little-endian fixed-size values and
// length-prefixed UTF-8 strings appended to one buffer.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "game/nrbf/nrbf_graph.h"

namespace game::nrbf {

class ByteWriter {
 public:
  explicit ByteWriter(std::size_t reserve = 0) { out_.reserve(reserve); }

  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void I32(std::int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);  // little-endian host, like the stream
    out_.append(b, 4);
  }
  // 7-bit variable-length byte count, then the bytes.
  void Text(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    out_.append(s);
  }
  void Raw(std::string_view bytes) { out_.append(bytes); }

  std::string& bytes() { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace game::nrbf
