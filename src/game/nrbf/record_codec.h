#pragma once
// The two stored records in their binary-serialised form. Encode writes exactly the bytes the
// .NET binary serialiser writes for the same member values (one library record, the record's
// class with its members and types, lists as generic lists of Boolean after the root). Decode
// reads any well-formed stream whose root is the record's class, matching members by name:
// members may come in any order, unknown ones are skipped (and named in unknownMembers, for the
// caller to judge), missing ones keep the new-record defaults. Streams in exactly our own layout take a fast path; Decode(bytes) and
// FromGraph(Read(bytes)) always agree.

#include <string>
#include <string_view>
#include <vector>

#include "game/nrbf/cheat_data.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/nrbf_graph.h"

namespace game {

// The library our record classes live in, as the runtime names it.
inline constexpr std::string_view kRecordLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kBoolListClassName =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

template <typename R>
struct Decoded {
  bool ok = false;
  R record;
  std::string error;  // empty when ok
  std::vector<std::string> unknownMembers;  // members of the stream's class the record lacks
  explicit operator bool() const { return ok; }
};

std::string Encode(const GameData& record);
std::string Encode(const CheatData& record);

// R is GameData or CheatData.
template <typename R>
Decoded<R> Decode(std::string_view bytes);
template <typename R>
Decoded<R> FromGraph(const nrbf::Graph& graph);

// The class name of the stream's root object, or empty when the root is not a class instance.
std::string_view RootClassName(const nrbf::Graph& graph);

}  // namespace game
