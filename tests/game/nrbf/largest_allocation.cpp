/*
 * Replaces the global operator new and delete with malloc and free, and while a LargestAllocation
 * is alive keeps the largest requested size in shared atomics; a new instance starts the maximum
 * again from zero, so instances must not overlap.
 */
#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_tracking{false};
std::atomic<std::size_t> g_largest{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_tracking.load(std::memory_order_relaxed)) {
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has recorded one at least as large.
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace testsupport {

LargestAllocation::LargestAllocation() {
  g_largest = 0;
  g_tracking = true;
}
LargestAllocation::~LargestAllocation() { g_tracking = false; }
std::size_t LargestAllocation::bytes() const { return g_largest; }

}  // namespace testsupport
