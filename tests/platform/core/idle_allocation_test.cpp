// Counts heap allocations across idle frames: a frame with nothing new to do must allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/app/test_app.h"
#include "platform/core/engine.h"

namespace {
// Atomic, because operator new can be called from more than one thread.
std::atomic<long> g_allocations{0};
}

// Replaces the global operator new for the whole program, so allocations inside the engine are
// counted too.
void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would look like running out of memory, so at least one byte
  // is requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory came from malloc, so both delete forms must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace platform;

namespace {
struct Ticker : Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
  void OnPhysicsStep() override {}
  Routine Loop() {
    for (;;) co_await NextFrame();
  }
  Routine Sleepy() {
    for (;;) co_await Wait(0.1);
  }
};
}  // namespace

TEST(IdleFrame, AllocatesNothing) {
  std::vector<Ticker*> tickers;
  TestApp app([&] {
    for (int i = 0; i < 100; ++i) tickers.push_back(&CreateObject("t").AddComponent<Ticker>());
  });
  for (auto* t : tickers) {
    t->StartRoutine(t->Loop());
    t->StartRoutine(t->Sleepy());
  }
  app.Step(10);  // warm-up: lists reach their capacity
  const long before = g_allocations.load();
  app.Step(100);
  EXPECT_EQ(g_allocations.load() - before, 0);
  // 10 warm-up frames plus 100 measured ones, proof that the components really ran.
  EXPECT_EQ(tickers[0]->frames, 110);
}
