/*
 * Checks routines, the coroutines a component starts, in an app stepped by hand one frame at a
 * time. StartRoutine runs the body at once up to its first wait, and later calls to Step resume
 * it, so the tests can count frames exactly. They cover when the different waits resume, the order
 * in which nested routines run, and how routines end with their owner; runningRoutineCount then
 * shows that none is left behind.
 */
#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

using namespace platform;

namespace {

struct Runner : Component {
  int progress = 0;
  bool ended = false;
};

// Which frame (counted from the start of the routine) each kind of wait lets it go on.
struct WaitCase {
  const char* name;
  std::function<Routine(Runner&)> make;
  float timeScale;
  int framesUntilDone;  // -1: never within the test's 120 frames
};

Routine WaitScaled(Runner& r, double s) {
  co_await Wait(s);
  r.ended = true;
}
Routine WaitReal(Runner& r, double s) {
  co_await WaitRealtime(s);
  r.ended = true;
}
Routine WaitFrames(Runner& r, int n) {
  // The first wait is reached inside StartRoutine, so n waits take n steps: with n = 3, the third
  // step sets ended.
  for (int i = 0; i < n; ++i) co_await NextFrame();
  r.ended = true;
}
Routine WaitFlag(Runner& r, const bool* flag) {
  co_await Until([flag] { return *flag; });
  r.ended = true;
}

}  // namespace

TEST(Routines, EachKindOfWaitResumesWhenItShould) {
  // Static, so the lambdas in the table can take its address without a capture. It outlives a
  // single case and is therefore reset at the top of the loop.
  static bool flag = false;
  // At 0.02 s a frame, 0.5 s takes 0.5 / 0.02 = 25 frames. At half speed a frame adds only 0.01
  // scaled seconds, so the same wait takes 50.
  const WaitCase cases[] = {
      {"next frame x3", [](Runner& r) { return WaitFrames(r, 3); }, 1, 3},
      {"scaled 0.5 s", [](Runner& r) { return WaitScaled(r, 0.5); }, 1, 25},
      {"scaled at half speed", [](Runner& r) { return WaitScaled(r, 0.5); }, 0.5f, 50},
      {"scaled frozen by time scale 0", [](Runner& r) { return WaitScaled(r, 0.5); }, 0, -1},
      {"real time under time scale 0", [](Runner& r) { return WaitReal(r, 0.5); }, 0, 25},
      {"scaled 0 still waits a frame", [](Runner& r) { return WaitScaled(r, 0); }, 1, 1},
      {"until a flag set at frame 7", [](Runner& r) { return WaitFlag(r, &flag); }, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    flag = false;
    Runner* runner = nullptr;
    TestApp app([&] { runner = &CreateObject("r").AddComponent<Runner>(); }, {.frameTime = 0.02f});
    Time::timeScale = c.timeScale;
    runner->StartRoutine(c.make(*runner));
    int frames = 0;
    while (!runner->ended && frames < 120) {
      ++frames;
      // Set before the step, so the condition already holds during step 7 and the case expects 7,
      // not 8.
      if (frames == 7) flag = true;
      app.Step();
    }
    EXPECT_EQ(runner->ended ? frames : -1, c.framesUntilDone);
  }
}

TEST(Routines, EndOfFrameRunsAfterFrameLogicInTheSameFrame) {
  struct Order : Component {
    std::vector<std::string> seen;
    void OnFrame() override { seen.push_back("frame"); }
    Routine Late() {
      for (int i = 0; i < 2; ++i) {
        co_await EndOfFrame();
        seen.push_back("end");
      }
    }
  };
  Order* o = nullptr;
  TestApp app([&] { o = &CreateObject("o").AddComponent<Order>(); });
  app.Step();
  o->seen.clear();
  // Runs to the first EndOfFrame before any step. The second one is awaited at the end of the next
  // frame and must hold until the frame after; resuming in the same pass would log "end" twice in
  // a row.
  o->StartRoutine(o->Late());
  app.Step(2);
  EXPECT_EQ(o->seen, (std::vector<std::string>{"frame", "end", "frame", "end"}));
}

TEST(Routines, EndWithTheirOwnerOnDeactivationDestructionAndReload) {
  struct Counter : Component {
    int ticks = 0;
    Routine Count() {
      for (;;) {
        ++ticks;
        co_await NextFrame();
      }
    }
  };
  Counter* c = nullptr;
  TestApp app([&] { c = &CreateObject("c").AddComponent<Counter>(); });

  c->StartRoutine(c->Count());
  app.Step(3);
  EXPECT_EQ(c->ticks, 4);  // runs to its first wait at once, then once a frame
  // Switching the object back on must not revive the routine: ticks stays at 4 through three more
  // steps.
  c->object().SetActive(false);
  c->object().SetActive(true);
  app.Step(3);
  EXPECT_EQ(c->ticks, 4) << "deactivation stops routines for good";
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);

  c->StartRoutine(c->Count());
  c->StopAllRoutines();
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);

  c->StartRoutine(c->Count());
  LoadScene(0);
  app.Step();
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u) << "reload ends the old scene's routines";
  app.Step();

  // A routine may deactivate its own object: it stops at that point, safely.
  struct SelfStopper : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      object().SetActive(false);
      co_await NextFrame();
      ++after;
    }
  };
  auto& s = CreateObject("s").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  app.Step(3);
  EXPECT_EQ(s.after, 0);
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);
}

TEST(Routines, AwaitingARoutineRunsItToTheEndFirst) {
  struct Nest : Component {
    std::vector<int> steps;
    Routine Inner() {
      steps.push_back(2);
      co_await NextFrame();
      steps.push_back(3);
    }
    Routine Instant() {
      steps.push_back(4);
      co_return;
    }
    Routine Outer() {
      steps.push_back(1);
      // Outer is suspended until Inner has pushed 3. Instant never waits, which checks that
      // awaiting a routine that finishes at once still lets Outer go on to 5.
      co_await Inner();
      co_await Instant();
      steps.push_back(5);
    }
  };
  Nest* n = nullptr;
  TestApp app([&] { n = &CreateObject("n").AddComponent<Nest>(); });
  n->StartRoutine(n->Outer());
  EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
  app.Step(3);
  EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);

  // Stopping the outer routine takes the inner one with it.
  n->steps.clear();
  const RoutineId id = n->StartRoutine(n->Outer());
  // 1 and 2 were logged inside StartRoutine; a 3 in the following steps would mean Inner had
  // outlived Outer.
  n->StopRoutine(id);
  app.Step(3);
  EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);
}

TEST(Routines, AChildThatDeactivatesItsOwnerEndsWithItsParentSafely) {
  struct Family : Component {
    int after = 0;
    Routine Child() {
      co_await NextFrame();
      object().SetActive(false);  // stops the parent while this child is still running
      co_await NextFrame();
      ++after;
    }
    Routine Parent() {
      co_await Child();
      ++after;
    }
  };
  Family* f = nullptr;
  TestApp app([&] { f = &CreateObject("f").AddComponent<Family>(); });
  f->StartRoutine(f->Parent());
  app.Step(3);
  // Either increment would show a routine running on after the deactivation: Child past its second
  // wait, or Parent past its co_await.
  EXPECT_EQ(f->after, 0);
  EXPECT_EQ(app.engine().runningRoutineCount(), 0u);
}

TEST(Routines, DoNotStartOnAnInactiveObject) {
  struct R : Component {
    bool ran = false;
    Routine Go() {
      ran = true;
      co_return;
    }
  };
  R* r = nullptr;
  TestApp app([&] { r = &CreateObject("r").AddComponent<R>(); });
  r->object().SetActive(false);
  // Calling Go only creates the coroutine. Its body waits for StartRoutine, which refuses here and
  // returns id 0, so ran stays false.
  EXPECT_EQ(r->StartRoutine(r->Go()), 0u);
  EXPECT_FALSE(r->ran);
}
