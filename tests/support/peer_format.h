/*
 * Renders a record as text that two programs can compare line by line. Members takes the fields
 * from VisitFields and chooses a form by type, and Block wraps the result between a record line
 * and an end line. The map sorts by member name, so the order in which fields are visited does not
 * show.
 */
#pragma once
// The line format the C# peer (save_peer.cs) reads and prints: one block per record, one
// member=value line per member. Shared by the interop tests and the benchmark.

#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/nrbf/record_fields.h"

namespace testsupport {

inline std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // unsigned char keeps bytes from 0x80 up positive, so the shift gives an index from 0 to 15.
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

template <typename R>
inline std::map<std::string, std::string> Members(const R& record) {
  std::map<std::string, std::string> members;
  game::VisitFields(record, [&](std::string_view name, const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    std::string& text = members[std::string(name)];
    if constexpr (std::is_same_v<T, bool>) {
      text = field ? "1" : "0";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      text = std::to_string(field);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      // The prefix keeps an empty string, written s:, apart from null.
      text = field ? "s:" + Hex(*field) : "null";
    } else {
      if (!field) {
        text = "null";
      } else {
        // The size marks where the list stops and the spare bits begin: values 110, spare 11111
        // and version 9 give l:3:9:11011111.
        text = "l:" + std::to_string(field->values.size()) + ":" + std::to_string(field->version) + ":";
        for (bool b : field->values) text += b ? '1' : '0';
        for (bool b : field->spare) text += b ? '1' : '0';
      }
    }
  });
  return members;
}

template <typename R>
inline std::string Block(const char* kind, const std::string& name, const R& record) {
  std::string text = std::string("record ") + kind + " " + name + "\n";
  for (const auto& [member, value] : Members(record)) text += member + "=" + value + "\n";
  return text + "end\n";
}

}  // namespace testsupport
