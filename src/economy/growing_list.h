#pragma once
// List edits with the runtime's bookkeeping, so a list the game builds is stored exactly as the
// original runtime would store it: appends grow the backing array 0 → 4 → 8 → 16 …, and every
// append or element write bumps the change counter.

#include <cstddef>

#include "game/nrbf/bool_list.h"

namespace game {

inline void ListAdd(BoolList& list, bool value) {
  if (list.spare.empty()) {
    const std::size_t grown = list.capacity() == 0 ? 4 : list.capacity() * 2;
    list.spare.assign(grown - list.values.size(), false);
  }
  list.values.push_back(value);
  list.spare.pop_back();
  ++list.version;
}

// False when the index is outside the list: the write is refused.
inline bool ListSet(BoolList& list, std::size_t index, bool value) {
  if (index >= list.values.size()) return false;
  list.values[index] = value;
  ++list.version;
  return true;
}

inline bool ListGet(const BoolList& list, std::size_t index) { return index < list.values.size() && list.values[index]; }

}  // namespace game
