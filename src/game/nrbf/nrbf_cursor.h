#pragma once
// Bounds-checked reading of a stream's bytes, shared by the general reader and the codec's
// fast path. Every read checks what is left first; a failure throws Failure, which the public
// entry points turn into a result, so no exception leaves the codec.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace game::nrbf::detail {

// Thrown inside the parser only; Read() turns it into a result.
struct Failure {
  std::string message;
};

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Failure{"byte " + std::to_string(pos_) + ": " + what};
  }

  void Need(std::size_t n) const {
    if (n > remaining()) Fail("truncated (needs " + std::to_string(n) + " more bytes)");
  }

  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  template <typename T>
  T Fixed() {
    Need(sizeof(T));
    T v;
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the stream is little-endian, like us
    pos_ += sizeof(T);
    return v;
  }

  std::int32_t I32() { return Fixed<std::int32_t>(); }

  std::int32_t Count(const char* what) {
    std::int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n));
    return n;
  }

  // Length-prefixed string: a 7-bit variable-length byte count, then UTF-8.
  std::string_view Text() {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = U8();
      if (i == 4 && b > 0x07) Fail("string length exceeds 2^31-1");
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
      if (i == 4) Fail("string length runs past five bytes");
    }
    if (length > remaining()) {
      Fail("string of " + std::to_string(length) + " bytes, only " + std::to_string(remaining()) + " left");
    }
    auto s = bytes_.substr(pos_, length);
    pos_ += length;
    return s;
  }

  // One character as UTF-8: 1 to 4 bytes, told by the lead byte.
  std::string_view Utf8Char() {
    std::uint8_t lead = static_cast<std::uint8_t>(bytes_.size() > pos_ ? bytes_[pos_] : 0);
    Need(1);
    std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0) Fail("invalid UTF-8 lead byte in a Char");
    Need(n);
    for (std::size_t i = 1; i < n; ++i) {
      if ((static_cast<std::uint8_t>(bytes_[pos_ + i]) & 0xC0) != 0x80) Fail("invalid UTF-8 in a Char");
    }
    auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

  std::string_view Bytes(std::size_t n) {
    Need(n);
    auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

  void Skip(std::size_t n) {
    Need(n);
    pos_ += n;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace game::nrbf::detail
