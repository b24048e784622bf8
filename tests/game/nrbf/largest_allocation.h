#pragma once
// Records the largest single heap request while an instance is alive, so a test can show that
// a hostile length in a file never sizes a buffer. The global operator new is replaced in
// largest_allocation.cpp, which links into this test binary only.

#include <cstddef>

namespace testsupport {

class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;
  std::size_t bytes() const;
};

}  // namespace testsupport
