#pragma once
// The engine: owns the objects of the scene, runs frames, routines and deferred work, and
// hosts the modules (input, physics, tweens, rendering, services) that plug into the frame.
//
// One frame:
//   poll input (modules) → first-active calls due → fixed steps, each: OnPhysicsStep of all,
//   module FixedStep (world step, contact dispatch) → first-active calls due → OnFrame of all →
//   resume routines → module LateFrame (tweens, animation) → end-of-frame routines →
//   delayed and deferred destroys, scene load → module Render.
//
// Walks over the per-frame and per-step lists call only components that override the hook.
// Components added during a walk are called from the next walk on; destruction is deferred to
// the end of the frame, so no walk ever sees a freed component.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void PollInput() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void LateFrame() {}
  virtual void Render() {}
  virtual void OnObjectDestroyed(Object&) {}
  virtual void OnSceneUnload() {}
  // Real seconds the module can go without a frame: 0 while it changes things on its own every
  // frame (a tween running, a body awake, a clip playing, a finger down), the time to its next
  // timer while it waits for one, kForever while it waits for nothing. A window whose last frame
  // showed nothing new sleeps that long (or until an event) before the next frame.
  static constexpr double kForever = std::numeric_limits<double>::infinity();
  virtual double SecondsUntilNeeded() const { return kForever; }
};

// Builds an object tree over a fresh root. Instantiate runs creation calls after it returns,
// so the builder can set every field first.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;
};

using SceneBuilder = std::function<void()>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull() { return current_; }

  // ---- modules
  template <class M>
  M& AddModule(std::unique_ptr<M> module) {
    M& ref = *module;
    modules_.push_back(std::move(module));
    return ref;
  }
  template <class M>
  M* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<M*>(m.get())) return t;
    return nullptr;
  }

  // ---- scenes
  // `cover`, when given, is what the scene shows first (a splash): it is built before the rest.
  void RegisterScene(int index, SceneBuilder builder, SceneBuilder cover = {});
  // Takes effect at the end of the frame: every object not marked persistent is destroyed and
  // the scene is built again.
  void LoadScene(int index);
  // Immediate load, for start-up and harnesses. Inside a frame it logs an error and loads at
  // the end of the frame instead, as LoadScene does.
  // With `coverFirst` (a launch), a scene with a cover builds only the cover now and the rest at
  // the start of the next frame, so the first frame shows the cover without waiting for the rest.
  void LoadSceneNow(int index, bool coverFirst = false);
  int currentSceneIndex() const { return sceneIndex_; }

  // ---- objects
  Object& CreateObject(std::string name, Object* parent = nullptr);
  Object& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
  void Destroy(Object& object, float delaySeconds = 0);
  void Destroy(Component& component);
  void MarkPersistent(Object& root);
  // Objects in creation order (roots and children alike), including inactive ones.
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  Object* FindObject(std::string_view name) const;

  // Creation calls for components added while a scope is open wait until the outermost scope
  // closes, so a builder can wire fields before OnCreate runs.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // ---- frames
  void Frame(float unscaledDeltaSeconds);
  // The shortest wait of every module and of the routines and delayed destroys sleeping on a
  // timer, in real seconds (see EngineModule::SecondsUntilNeeded). Routines that wait for the
  // next frame or a condition are not counted: they are served by whatever frames come.
  double SecondsUntilNeeded() const;
  // The engine stops making frames when asked (window closed, harness done).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- routines (used by Component)
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, RoutineId id);
  void StopRoutinesOf(Component& owner);
  std::size_t runningRoutineCount() const;

  // ---- used by Object and Component
  void OnComponentAttached(Component& c);
  void UpdateLive(Component& c);

 private:
  // Null when the routine did not start or already ended.
  Routine::promise_type* StartEntry(Component& owner, Routine routine, Routine::promise_type* parent);
  static void RefreshTicking(Component& c);
  void MarkDestroyPending(Object& o);
  void RunFirstActives();
  void WalkFrame();
  void WalkPhysics();
  void ResumeRoutines(bool endOfFrame);
  void Resume(Routine::Handle h);
  void Finish(uint32_t slot);
  void CancelEntry(Routine::promise_type& p);
  void CompactRoutines();
  void ProcessDestroys();
  void DestroyNow(Object& o);
  void EndComponent(Component& c);
  void RemoveComponent(Component& c);
  void UnloadScene(bool includePersistent);
  void BuildScene(int index, bool coverOnly = false);
  void CompactLists();

  static inline Engine* current_ = nullptr;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  struct Scene {
    SceneBuilder build;
    SceneBuilder cover;
  };
  std::vector<Scene> scenes_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> frameList_;
  std::vector<Component*> physicsList_;
  bool listsDirty_ = false;
  std::vector<Ref<Component>> pendingFirstActive_;
  std::vector<Ref<Component>> pendingCreate_;
  int constructionDepth_ = 0;

  std::vector<Routine::Handle> routines_;  // a null handle is a slot whose routine ended
  RoutineId nextRoutineId_ = 1;
  bool inEndOfFramePhase_ = false;
  // The per-frame walks touch every routine's frame; these spare the walks that would find
  // nothing: routines that may wait for the frame's end (an overcount costs one walk), and
  // whether a slot emptied since the last compaction.
  std::size_t endOfFrameWaits_ = 0;
  bool routinesDirty_ = false;
  bool bulkDestroy_ = false;  // unloading a scene: routines are stopped in one pass afterwards
  double scaledClock_ = 0;
  double realClock_ = 0;

  struct DelayedDestroy {
    Ref<Object> target;
    double when;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  double fixedAccumulator_ = 0;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  int uncoveredScene_ = -1;  // a scene whose cover alone is built; the rest comes next frame
  bool coverShown_ = false;  // and that cover has had its frame
  bool quitRequested_ = false;
  bool inFrame_ = false;  // from the first module's input poll to the last module's render

  friend struct ChildAwaiter;
  friend struct detail::WaitAwaiter;
  friend struct detail::UntilAwaiter;
};

// ---- the game's entry points, on the current engine
Object& CreateObject(std::string name, Object* parent = nullptr);
Object& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
inline Object& Instantiate(const Template& tmpl, Vec3 position) {
  return Instantiate(tmpl, position, kIdentityRotation);
}
void Destroy(Object& object, float delaySeconds = 0);
void Destroy(Component& component);
void DontDestroyOnLoad(Object& object);
void LoadScene(int index);

}  // namespace platform
