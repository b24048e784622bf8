#pragma once
// Reads one binary-serialised stream into a Graph. Every stream is treated as hostile: nesting
// is walked with an explicit stack of bounded depth, nothing is sized from a count in the stream
// before the bytes it implies are known to be there, object ids must be unique and non-zero,
// references are resolved after the last record and must not form a cycle. Failures come back
// as one short message; the reader never asserts on input.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/nrbf/nrbf_graph.h"

namespace game::nrbf {

struct ReadLimits {
  std::size_t maxDepth = 32;         // objects written inside objects
  std::size_t maxObjects = 1 << 14;  // class instances, strings and arrays together
  std::size_t maxValues = 1 << 16;   // members and array elements together
};

struct ReadResult {
  bool ok = false;
  Graph graph;
  std::string error;  // empty when ok
  explicit operator bool() const { return ok; }
};


ReadResult Read(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace game::nrbf
