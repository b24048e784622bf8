#pragma once
// A stored list of flags as the runtime keeps it: the list's entries, plus what the backing
// array held beyond them and the list's change counter. Only `values` belongs to the list; the
// other two are kept so that a record read and written again comes out byte for byte the same.

#include <cstdint>
#include <vector>

namespace game {

struct BoolList {
  std::vector<bool> values;  // the list itself (the first _size entries of _items)
  std::vector<bool> spare;   // _items past _size: unused capacity
  std::int32_t version = 0;  // _version

  std::size_t capacity() const { return values.size() + spare.size(); }
  bool operator==(const BoolList&) const = default;
};

}  // namespace game
