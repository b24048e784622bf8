// Cost of the engine's per-frame dispatch: ticking components and running routines, against a
// plain loop of virtual calls over the same objects (the floor any component system pays).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "ratio.h"

using namespace platform;

namespace {

constexpr int kCount = 10000;

struct Ticking : Component {
  long ticks = 0;
  void OnFrame() override { ++ticks; }
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

// One engine for the whole process at a time; each benchmark builds its own.
struct World {
  Engine engine;
  std::vector<Ticking*> components;
  World() {
    engine.RegisterScene(0, [this] {
      for (int i = 0; i < kCount; ++i) components.push_back(&CreateObject("t").AddComponent<Ticking>());
    });
    engine.LoadSceneNow(0);
    engine.Frame(1.0f / 60);
  }
};

void BM_DispatchComponents(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DispatchComponents);

// The floor: the same components, called through a plain vector of base pointers.
void BM_DispatchVirtualLoop(benchmark::State& state) {
  World w;
  std::vector<Component*> plain(w.components.begin(), w.components.end());
  for (auto _ : state) {
    for (Component* c : plain) c->OnFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DispatchVirtualLoop);

struct Idle : Component {
  long ticks = 0;
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

void BM_DispatchRoutines(benchmark::State& state) {
  Engine engine;
  std::vector<Idle*> owners;
  engine.RegisterScene(0, [&] {
    for (int i = 0; i < kCount; ++i) owners.push_back(&CreateObject("r").AddComponent<Idle>());
  });
  engine.LoadSceneNow(0);
  for (auto* o : owners) o->StartRoutine(o->Loop());
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DispatchRoutines);

}  // namespace

QUINTARO_RATIO(dispatch, "BM_DispatchComponents", "BM_DispatchVirtualLoop");
// Above 3 (about 3.5 on a quiet machine, from 6.4): each resume jumps into the routine's own
// frame on the heap and back out through its awaiter, a second block of memory per object that
// the virtual call over the same components never touches. The walk itself now visits each
// frame once a frame (the end-of-frame walk and the compaction run only when there is work).
QUINTARO_RATIO(dispatch-routine, "BM_DispatchRoutines", "BM_DispatchVirtualLoop");
