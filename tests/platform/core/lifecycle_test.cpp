#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "recorder.h"

using namespace platform;
using testing_support::AddRecorder;
using testing_support::CallLog;
using testing_support::Recorder;

namespace {

std::vector<std::string> Drain(CallLog& log) {
  auto out = log.calls;
  log.calls.clear();
  return out;
}

using Calls = std::vector<std::string>;

// Frames as long as a fixed step: exactly one step per frame keeps call lists readable.
const TestAppOptions kOneStepPerFrame{.frameTime = 0.02f};

}  // namespace

TEST(Lifecycle, TreeOrderWithObjectsMadeAndDestroyedDuringAFrame) {
  CallLog log;
  Object* parent = nullptr;
  Object* child = nullptr;
  TestApp app([&] {
    parent = &CreateObject("parent");
    child = &CreateObject("child", parent);
    AddRecorder(*parent, log, "p");
    AddRecorder(*child, log, "c");
  }, kOneStepPerFrame);
  // Every creation call of the scene runs before any enable call.
  EXPECT_EQ(Drain(log), (Calls{"p.create", "c.create", "p.enable", "c.enable"}));

  app.Step();
  // First-active once, in creation order, before the first step and frame calls.
  EXPECT_EQ(Drain(log), (Calls{"p.first", "c.first", "p.step", "c.step", "p.frame", "c.frame"}));

  // A component added mid-frame is created at once and joins the walks from the next frame.
  struct Spawner : Component {
    CallLog* log;
    Object* victim;
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      AddRecorder(CreateObject("late"), *log, "n");
      Destroy(*victim);
    }
  };
  auto& spawner = CreateObject("spawner").AddComponent<Spawner>();
  spawner.log = &log;
  spawner.victim = child;
  Ref<Object> childRef = child;
  Drain(log);

  app.Step();
  // The destroyed child still gets nothing more after Destroy, then goes at the end of the frame.
  EXPECT_EQ(Drain(log), (Calls{"p.step", "c.step", "p.frame", "c.frame", "n.create", "n.enable", "c.disable",
                               "c.destroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(parent->childCount(), 0);

  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"n.first", "p.step", "n.step", "p.frame", "n.frame"}));
}

TEST(Lifecycle, InactiveObjectsGetNoCallsAndFirstActiveWaitsForActivation) {
  CallLog log;
  Object* root = nullptr;
  TestApp app([&] {
    root = &CreateObject("root");
    root->SetActive(false);
    AddRecorder(CreateObject("kid", root), log, "k");
  }, kOneStepPerFrame);
  app.Step(3);
  // Created while inactive (so singletons exist), but never enabled, first-activated or ticked.
  EXPECT_EQ(Drain(log), (Calls{"k.create"}));

  root->SetActive(true);
  EXPECT_EQ(Drain(log), (Calls{"k.enable"}));
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"k.first", "k.step", "k.frame"}));

  root->SetActive(false);
  root->SetActive(true);
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"k.disable", "k.enable", "k.step", "k.frame"}));  // no second first-active
}

TEST(Lifecycle, DisabledComponentIsSkippedButItsObjectKeepsGoing) {
  CallLog log;
  Recorder* a = nullptr;
  TestApp app([&] {
    auto& o = CreateObject("o");
    a = &AddRecorder(o, log, "a");
    AddRecorder(o, log, "b");
  }, kOneStepPerFrame);
  app.Step();
  Drain(log);
  a->SetEnabled(false);
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"a.disable", "b.step", "b.frame"}));
}

TEST(Lifecycle, InstantiateRunsCreationAfterTheTemplateSetItsFields) {
  struct Configured : Component {
    int value = 0;
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
  };
  Template tmpl{"thing", [](Object& root) {
                  root.AddComponent<Configured>().value = 7;
                  CreateObject("arm", &root).transform().SetLocalPosition({1, 0, 0});
                }};
  TestApp app([] {});
  Object& parent = CreateObject("holder");
  parent.transform().SetPosition({10, 0, 0});
  Object& made = Instantiate(tmpl, {3, 4, 0}, EulerDegrees({0, 0, 90}), &parent);
  EXPECT_EQ(made.GetComponent<Configured>()->seenAtCreate, 7);
  EXPECT_EQ(made.parent(), &parent);
  EXPECT_NEAR(glm::distance(made.transform().position(), Vec3(3, 4, 0)), 0, 1e-5);
  // The child follows the rotated root: local +x became world +y.
  EXPECT_NEAR(glm::distance(made.child(0)->transform().position(), Vec3(3, 5, 0)), 0, 1e-5);
}

TEST(Lifecycle, DestroyingAParentSilencesItsWholeSubtreeAtOnce) {
  CallLog log;
  Object* parent = nullptr;
  struct Killer : Component {
    Object* target = nullptr;
    void OnFrame() override {
      if (target) Destroy(*target);
      target = nullptr;
    }
  };
  Killer* killer = nullptr;
  TestApp app([&] {
    killer = &CreateObject("killer").AddComponent<Killer>();
    parent = &CreateObject("parent");
    AddRecorder(CreateObject("kid", parent), log, "k");
  }, kOneStepPerFrame);
  app.Step();
  log.calls.clear();
  killer->target = parent;
  app.Step();
  // The killer runs first in the walk; the grandchild's frame call of that frame is skipped.
  EXPECT_EQ(Drain(log), (Calls{"k.step", "k.disable", "k.destroy"}));
}

TEST(Lifecycle, DelayedDestroyWaitsInScaledTime) {
  TestApp app([] {});
  Ref<Object> o = &CreateObject("o");
  Destroy(*o, 0.5f);
  app.StepSeconds(0.4);
  EXPECT_TRUE(o);
  Time::timeScale = 0;
  app.StepSeconds(1.0);
  EXPECT_TRUE(o);
  Time::timeScale = 1;
  app.StepSeconds(0.2);
  EXPECT_FALSE(o);
}

// The pattern a launch-wide timer needs: the first copy survives reloads, later copies leave.
namespace {
struct LaunchTimer : Component {
  static inline LaunchTimer* instance = nullptr;
  static inline int firstActives = 0;
  void OnCreate() override {
    if (instance && instance != this) {
      Destroy(object());
      return;
    }
    instance = this;
    DontDestroyOnLoad(object());
  }
  void OnFirstActive() override { ++firstActives; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
struct PerLevel : Component {
  static inline int alive = 0;
  void OnCreate() override { ++alive; }
  void OnDestroy() override { --alive; }
};
}  // namespace

TEST(Lifecycle, PersistentObjectSurvivesReloadWhileItsNewCopyRemovesItself) {
  LaunchTimer::firstActives = 0;
  {
    TestApp app([] {
      CreateObject("timer").AddComponent<LaunchTimer>();
      CreateObject("level").AddComponent<PerLevel>();
    });
    app.Step();
    LaunchTimer* first = LaunchTimer::instance;
    ASSERT_NE(first, nullptr);

    for (int reload = 0; reload < 3; ++reload) {
      LoadScene(0);
      app.Step();  // the load happens at the end of this frame
      app.Step();
    }
    EXPECT_EQ(LaunchTimer::instance, first);
    EXPECT_EQ(LaunchTimer::firstActives, 1);
    EXPECT_EQ(PerLevel::alive, 1);
    int timers = 0;
    for (auto& o : app.engine().objects()) timers += o->name == "timer";
    EXPECT_EQ(timers, 1);
  }
  EXPECT_EQ(LaunchTimer::instance, nullptr);  // the engine's end destroys persistent objects too
  EXPECT_EQ(PerLevel::alive, 0);
}

namespace {
// Asks for an immediate load from inside its frame call, once.
struct EagerLoader : Component {
  static inline int frames = 0;
  void OnFrame() override {
    if (++frames == 1) Engine::Current().LoadSceneNow(0);
  }
};
}  // namespace

TEST(Lifecycle, AnImmediateLoadInsideAFrameWaitsForTheFrameEndAndSaysWhatToCall) {
  EagerLoader::frames = 0;
  int builds = 0;
  LogCapture log;
  TestApp app([&] {
    ++builds;
    CreateObject("loader").AddComponent<EagerLoader>();
  });
  app.Step();
  EXPECT_TRUE(log.Contains("call LoadScene")) << "the error names the call to use instead";
  EXPECT_EQ(builds, 2) << "the load still happens, at the end of the frame";
  EXPECT_EQ(EagerLoader::frames, 1) << "the walk that asked was not cut short by its own scene going";
}

TEST(Lifecycle, ALaunchShowsTheCoverAloneForAFrameThenBuildsTheRestInTheNextOne) {
  CallLog log;
  TestApp app([] {}, kOneStepPerFrame);
  Engine& engine = app.engine();
  engine.RegisterScene(
      1, [&] { AddRecorder(CreateObject("rest"), log, "r"); }, [&] { AddRecorder(CreateObject("cover"), log, "k"); });

  engine.LoadSceneNow(1, /*coverFirst=*/true);
  EXPECT_EQ(Drain(log), (Calls{"k.create", "k.enable"}));
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0) << "the rest is still to come: the loop must not sleep";
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"k.first", "k.step", "k.frame"})) << "the first frame has the cover alone";
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"r.create", "r.enable", "r.first", "k.step", "r.step", "k.frame", "r.frame"}))
      << "the rest is built as the next frame starts and takes part in all of it";
  app.Step();
  EXPECT_EQ(Drain(log), (Calls{"k.step", "r.step", "k.frame", "r.frame"})) << "built once";

  // Any other load builds the whole scene at once, the cover first.
  engine.LoadSceneNow(1);
  Calls whole = Drain(log);
  std::erase_if(whole, [](const std::string& c) { return c.ends_with(".disable") || c.ends_with(".destroy"); });
  EXPECT_EQ(whole, (Calls{"k.create", "r.create", "k.enable", "r.enable"}));
}
