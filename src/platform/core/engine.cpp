#include "platform/core/engine.h"

#include <algorithm>
#include <utility>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

namespace {
// Frame times arrive as floats: 25 frames of 0.02f sum to just under 0.5. Deadlines allow for it.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// =====================================================================================
// Construction and modules
// =====================================================================================

Engine::Engine() {
  PLATFORM_ASSERT(current_ == nullptr, "only one engine may exist at a time");
  current_ = this;
  Time::Reset();
}

// The order matters: unloading calls hooks and modules, so both the modules and current_ must
// still be there. current_ is cleared last, so a module's destructor can still reach the engine.
Engine::~Engine() {
  UnloadScene(/*includePersistent=*/true);
  for (auto& h : routines_)
    if (h) h.destroy();
  routines_.clear();
  // Modules go in reverse order of registration: later ones may use earlier ones.
  while (!modules_.empty()) modules_.pop_back();
  current_ = nullptr;
}

Engine& Engine::Current() {
  PLATFORM_ASSERT(current_ != nullptr, "no engine is running");
  return *current_;
}

// =====================================================================================
// Scenes
// =====================================================================================

void Engine::RegisterScene(int index, SceneBuilder builder, SceneBuilder cover) {
  PLATFORM_ASSERT(index >= 0, "scene index must not be negative");
  if (scenes_.size() <= static_cast<std::size_t>(index)) scenes_.resize(static_cast<std::size_t>(index) + 1);
  scenes_[static_cast<std::size_t>(index)] = {std::move(builder), std::move(cover)};
}

void Engine::LoadScene(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size() || !scenes_[static_cast<std::size_t>(index)].build) {
    Log::Error("LoadScene: no scene " + std::to_string(index) + " is registered");
    return;
  }
  pendingScene_ = index;
}

void Engine::LoadSceneNow(int index, bool coverFirst) {
  // Objects being walked would be destroyed under the walk: inside a frame the load waits for
  // the frame's end, as LoadScene does.
  if (inFrame_) {
    Log::Error("LoadSceneNow(" + std::to_string(index) +
               ") called inside a frame; call LoadScene, which loads at the end of the frame. Loading there.");
    LoadScene(index);
    return;
  }
  LoadScene(index);
  if (pendingScene_ < 0) return;
  pendingScene_ = -1;
  UnloadScene(false);
  BuildScene(index, coverFirst);
}

void Engine::BuildScene(int index, bool coverOnly) {
  sceneIndex_ = index;
  Time::timeSinceSceneLoad = 0;
  const Scene& scene = scenes_[static_cast<std::size_t>(index)];
  uncoveredScene_ = coverOnly && scene.cover ? index : -1;
  coverShown_ = false;
  BeginConstruction();
  if (scene.cover) scene.cover();
  if (uncoveredScene_ < 0) scene.build();
  EndConstruction();
}

void Engine::UnloadScene(bool includePersistent) {
  // Roots first collected: destroying one must not disturb the walk over the others.
  std::vector<Object*> roots;
  for (auto& o : objects_)
    if (!o->dead_ && !o->parent() && (includePersistent || !o->persistent_)) roots.push_back(o.get());
  // One pass over the routines for the whole scene instead of one per dying component.
  bulkDestroy_ = true;
  for (Object* root : roots) DestroyNow(*root);
  bulkDestroy_ = false;
  // Must come before the dead objects are freed: the test reads the owner's destroyed_ flag, and
  // Finish lowers the owner's routineCount_.
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i] && routines_[i].promise().owner->destroyed_) CancelEntry(routines_[i].promise());
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->dead_; });
  CompactLists();
  CompactRoutines();
  std::erase_if(pendingFirstActive_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  for (auto& m : modules_) m->OnSceneUnload();
}

// =====================================================================================
// Objects and components
// =====================================================================================

Object& Engine::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(std::move(name)));
  Object& o = *objects_.back();
  if (parent) o.transform().SetParent(&parent->transform(), false);
  return o;
}

Object& Engine::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Object* parent) {
  BeginConstruction();
  Object& root = CreateObject(tmpl.name, parent);
  if (tmpl.build) tmpl.build(root);
  // Set after build, so this pose replaces one the builder gave the root, and before
  // EndConstruction, so OnCreate already sees it.
  root.transform().SetPositionAndRotation(position, rotation);
  EndConstruction();
  return root;
}

// A linear search in creation order: of several objects with one name the oldest is returned. An
// object passed to Destroy is still found until DestroyNow marks it dead.
Object* Engine::FindObject(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->dead_ && o->name == name) return o.get();
  return nullptr;
}

// UnloadScene tests the flag on roots only, so the mark climbs to the root, and marking a child
// keeps its whole tree.
void Engine::MarkPersistent(Object& object) {
  Object* root = &object;
  while (root->parent()) root = root->parent();
  root->persistent_ = true;
}

void Engine::OnComponentAttached(Component& c) {
  // The component is listed even before OnCreate; ticking_ is still false, so the walks pass over
  // it. The stored index lets RemoveComponent clear the slot without a search.
  if (c.hooks_ & Component::kFrameHook) {
    c.frameIndex_ = static_cast<int32_t>(frameList_.size());
    frameList_.push_back(&c);
  }
  if (c.hooks_ & Component::kPhysicsHook) {
    c.physicsIndex_ = static_cast<int32_t>(physicsList_.size());
    physicsList_.push_back(&c);
  }
  if (constructionDepth_ > 0) {
    pendingCreate_.push_back(&c);
    return;
  }
  // Set before the hook because StartEntry refuses owners that are not created; this lets OnCreate
  // start routines.
  c.created_ = true;
  c.OnCreate();
  UpdateLive(c);
}

void Engine::EndConstruction() {
  PLATFORM_ASSERT(constructionDepth_ > 0, "EndConstruction without BeginConstruction");
  if (--constructionDepth_ > 0) return;
  // Every OnCreate of the batch runs before any OnEnable, so singletons published in OnCreate
  // exist for everyone's OnEnable. A batch may instantiate more; those form the next batch.
  while (!pendingCreate_.empty()) {
    std::vector<Ref<Component>> batch;
    // Swapped out first because hooks run at depth zero: an OnCreate that calls Instantiate enters
    // EndConstruction again, which drains pendingCreate_ before that Instantiate returns.
    batch.swap(pendingCreate_);
    for (auto& ref : batch) {
      if (Component* c = ref.get(); c && !c->created_) {
        c->created_ = true;
        c->OnCreate();
      }
    }
    for (auto& ref : batch)
      if (Component* c = ref.get()) UpdateLive(*c);
  }
}

// Recomputes whether the component is live and calls a hook only when the answer changes, so
// repeated calls do nothing. Whatever changes one of the inputs has to call this afterwards.
void Engine::UpdateLive(Component& c) {
  const Object& o = *c.object_;
  const bool live = c.created_ && c.enabled_ && !c.destroyed_ && o.activeInHierarchy_;
  // Only an inactive object ends routines; disabling just the component leaves them running. This
  // stands before the early return so that a component already disabled loses its routines too.
  if (!o.activeInHierarchy_ && c.routineCount_ > 0) StopRoutinesOf(c);
  if (live == c.live_) return;
  // Stored before the hooks run, so an OnEnable that disables its own component re-enters here,
  // sees a change and gets its OnDisable.
  c.live_ = live;
  RefreshTicking(c);
  if (live) {
    c.OnEnable();
    if (!c.firstActiveQueued_ && !c.firstActiveDone_) {
      c.firstActiveQueued_ = true;
      pendingFirstActive_.push_back(&c);
    }
  } else {
    c.OnDisable();
  }
}

void Engine::Destroy(Object& object, float delaySeconds) {
  if (object.dead_) return;
  // The delay counts on the scaled clock: 2 seconds asked at 10 fall due at 12, which takes about
  // four real seconds at a timeScale of 0.5 and never comes while paused. Until then the object is
  // not marked and keeps its calls. Zero or a negative delay means the next ProcessDestroys.
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({&object, scaledClock_ + delaySeconds});
    return;
  }
  // A second call, or one on a child already marked through its ancestor, adds no new entry.
  if (object.destroyPending_) return;
  MarkDestroyPending(object);
  destroyQueue_.push_back(&object);
}

// From Destroy until the end of the frame the whole subtree gets no more calls.
void Engine::MarkDestroyPending(Object& o) {
  o.destroyPending_ = true;
  // Follows the flag because RefreshTicking reads it. live_ stays as it was, so EndComponent still
  // knows to call OnDisable.
  for (auto& c : o.components_) RefreshTicking(*c);
  for (int i = 0; i < o.childCount(); ++i) MarkDestroyPending(*o.child(i));
}

void Engine::RefreshTicking(Component& c) {
  c.ticking_ = c.live_ && c.firstActiveDone_ && !c.destroyed_ && !c.object_->destroyPending_;
}

// Unlike an object, the component is not marked and keeps its frame calls until ProcessDestroys.
// Duplicate entries are allowed here and skipped there.
void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.push_back(&component);
}

// Children first, so a component's OnDestroy can still reach its parent.
void Engine::DestroyNow(Object& o) {
  if (o.dead_) return;
  // Set before any hook runs, so a hook that destroys this object again returns at once.
  o.dead_ = true;
  o.destroyPending_ = true;
  // Backwards, because each child erases itself from this list. Going forwards over two children,
  // the second would slide to index 0 and be missed.
  for (int i = o.childCount() - 1; i >= 0; --i) DestroyNow(*o.child(i));
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;  // with its object going, it may start nothing more
    EndComponent(c);
  }
  for (auto& m : modules_) m->OnObjectDestroyed(o);
  // Unlinks the transform, or a surviving parent would keep a pointer to it after the object is
  // freed.
  if (Transform* p = o.transform_.parent_) {
    std::erase(p->children_, &o.transform_);
    o.transform_.parent_ = nullptr;
  }
}

// The last calls a component gets, then out of every engine list.
void Engine::EndComponent(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  // A component destroyed before its OnCreate gets no OnDestroy. RemoveComponent comes last so
  // that it also stops routines these hooks started.
  if (c.created_) c.OnDestroy();
  RemoveComponent(c);
}

// Takes the component out of every engine list; the owner object frees it.
void Engine::RemoveComponent(Component& c) {
  c.destroyed_ = true;
  c.ticking_ = false;
  if (c.routineCount_ > 0 && !bulkDestroy_) StopRoutinesOf(c);
  // Slots are set to null, not erased, since erasing would shift the indices stored in the other
  // components.
  if (c.frameIndex_ >= 0) frameList_[static_cast<std::size_t>(c.frameIndex_)] = nullptr;
  if (c.physicsIndex_ >= 0) physicsList_[static_cast<std::size_t>(c.physicsIndex_)] = nullptr;
  c.frameIndex_ = c.physicsIndex_ = -1;
  listsDirty_ = true;
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto compact = [](std::vector<Component*>& list, int32_t Component::*index) {
    // Keeps the order and renumbers: from [A, null, C], C moves from index 2 to 1, and its stored
    // index must follow.
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*index = static_cast<int32_t>(i);
  };
  compact(frameList_, &Component::frameIndex_);
  compact(physicsList_, &Component::physicsIndex_);
}

void Engine::ProcessDestroys() {
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    auto& d = delayedDestroys_[i];
    if (!d.target) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (d.when <= scaledClock_ + kTimeSlack) {
      // With no delay given, Destroy adds to destroyQueue_ and not to this list, so d and i stay
      // valid. The object goes in the loop below, in this same call.
      Destroy(*d.target.get());
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  bool anyObjectDead = false;
  // OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    // Hooks append to the member queue while this batch is walked; the swap keeps the walk intact
    // and leaves their entries for the next turn of the loop.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      EndComponent(*c);
      auto& list = c->object_->components_;
      // Frees the component here, after its last hook; a later duplicate in the batch is then
      // skipped by the null check.
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Ref<Object>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (Object* o = ref.get()) {
        DestroyNow(*o);
        anyObjectDead = true;
      }
  }
  // Dead objects are freed only after both queues are empty, so hooks and modules called in the
  // loop can still reach them.
  if (anyObjectDead) std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->dead_; });
  CompactLists();

  if (pendingScene_ >= 0) {
    const int scene = pendingScene_;
    // Cleared before the unload and build, so a LoadScene called by one of their hooks is kept for
    // the next ProcessDestroys.
    pendingScene_ = -1;
    UnloadScene(false);
    BuildScene(scene);
  }
}

// =====================================================================================
// Frames
// =====================================================================================

void Engine::Frame(float unscaledDeltaSeconds) {
  if (uncoveredScene_ >= 0 && coverShown_) {
    // The rest of a scene whose cover had a frame of its own; it starts in this frame.
    const Scene& scene = scenes_[static_cast<std::size_t>(std::exchange(uncoveredScene_, -1))];
    BeginConstruction();
    scene.build();
    EndConstruction();
  }
  inFrame_ = true;
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDeltaSeconds;
  realClock_ += unscaledDeltaSeconds;
  Time::unscaledTime = realClock_;
  Time::deltaTime = Time::appPaused ? 0.0f : std::min(unscaledDeltaSeconds, Time::maximumDeltaTime) * Time::timeScale;
  scaledClock_ += Time::deltaTime;
  Time::time = scaledClock_;
  Time::timeSinceSceneLoad += Time::deltaTime;

  for (auto& m : modules_) m->PollInput();
  RunFirstActives();

  fixedAccumulator_ += Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  // The small slack keeps 50 steps in a second of 1/60 s frames despite rounding.
  while (Time::fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    WalkPhysics();
    for (auto& m : modules_) m->FixedStep(Time::fixedDeltaTime);
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunFirstActives();
  WalkFrame();
  ResumeRoutines(false);
  for (auto& m : modules_) m->LateFrame();
  ResumeRoutines(true);
  ProcessDestroys();
  for (auto& m : modules_) m->Render();
  coverShown_ = uncoveredScene_ >= 0;
  inFrame_ = false;
}

double Engine::SecondsUntilNeeded() const {
  double wait = EngineModule::kForever;
  for (const auto& m : modules_) wait = std::min(wait, m->SecondsUntilNeeded());
  if (pendingScene_ >= 0 || uncoveredScene_ >= 0 || !pendingFirstActive_.empty() || !destroyQueue_.empty()) return 0;
  // Scaled waits stand still while scaled time does.
  const bool scaledRuns = !Time::appPaused && Time::timeScale > 0;
  auto scaled = [&](double when) {
    return scaledRuns ? std::max(0.0, (when - scaledClock_) / Time::timeScale) : EngineModule::kForever;
  };
  using W = Routine::promise_type::Wait;
  for (const Routine::Handle h : routines_) {
    if (!h || h.promise().cancelled) continue;
    const auto& p = h.promise();
    if (p.wait == W::Ready) return 0;
    if (p.wait == W::Scaled) wait = std::min(wait, scaled(p.wakeTime));
    if (p.wait == W::Realtime) wait = std::min(wait, std::max(0.0, p.wakeTime - realClock_));
  }
  for (const DelayedDestroy& d : delayedDestroys_)
    if (d.target) wait = std::min(wait, scaled(d.when));
  return wait;
}

void Engine::RunFirstActives() {
  // A first-active call may activate more objects; they are served in this same pass.
  for (std::size_t i = 0; i < pendingFirstActive_.size(); ++i) {
    Component* c = pendingFirstActive_[i].get();
    if (!c) continue;
    if (c->live_ && !c->object_->destroyPending_) {
      // Both lines precede the hook: if OnFirstActive disables its component, UpdateLive clears
      // ticking_ and nothing here sets it again.
      c->firstActiveDone_ = true;
      RefreshTicking(*c);
      c->OnFirstActive();
    } else {
      c->firstActiveQueued_ = false;  // asked again when it next becomes active
    }
  }
  pendingFirstActive_.clear();
}

void Engine::WalkFrame() {
  // An OnFrame may attach components, which can move the list's storage, so the walk uses indices
  // up to the old size. ticking_ is read just before each call, so a component disabled by an
  // earlier one is skipped in the same walk.
  const std::size_t n = frameList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->ticking_) c->OnFrame();
  }
}

void Engine::WalkPhysics() {
  const std::size_t n = physicsList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = physicsList_[i];
    if (c && c->ticking_) c->OnPhysicsStep();
  }
}

// =====================================================================================
// Routines
// =====================================================================================

void Routine::promise_type::unhandled_exception() {
  // Rethrows to learn the type, then swallows the exception so it does not leave h.resume(). The
  // routine counts as ended, and a parent waiting on it goes on.
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("a routine ended with an exception: ") + ex.what());
  } catch (...) {
    Log::Error("a routine ended with an unknown exception");
  }
}

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  // If the next id is 7, the routine takes 7 before it first runs, even if it starts others that
  // take 8 and 9. If it is refused, the counter still reads 7 and the result is 0.
  const RoutineId id = nextRoutineId_;
  StartEntry(owner, std::move(routine), nullptr);
  return nextRoutineId_ != id ? id : 0;  // an id is issued only to a routine that started
}

Routine::promise_type* Engine::StartEntry(Component& owner, Routine routine, Routine::promise_type* parent) {
  if (!routine) return nullptr;
  if (owner.destroyed_ || !owner.created_ || !owner.object_->activeInHierarchy_) {
    Log::Debug("routine not started: its owner '" + owner.object_->name + "' is inactive");
    return nullptr;
  }
  const Routine::Handle h = routine.Release();
  auto& p = h.promise();
  p.owner = &owner;
  p.parent = parent;
  if (parent) ++parent->children;
  p.id = nextRoutineId_++;
  p.slot = static_cast<uint32_t>(routines_.size());
  routines_.push_back(h);
  ++owner.routineCount_;
  // Copied because Resume may end the routine and free the promise that p refers to.
  const uint32_t slot = p.slot;
  Resume(h);
  // Slots keep their index until the next compaction, which never runs inside a routine.
  return routines_[slot] ? &p : nullptr;
}

void Engine::Resume(Routine::Handle h) {
  auto& p = h.promise();
  // While this is set, CancelEntry only marks the routine, because a coroutine's frame must not be
  // destroyed while it runs.
  p.executing = true;
  p.wait = Routine::promise_type::Wait::Ready;
  h.resume();
  p.executing = false;
  if (h.done() || p.cancelled) Finish(p.slot);
}

void Engine::Finish(uint32_t slot) {
  const Routine::Handle h = routines_[slot];
  if (!h) return;
  auto& p = h.promise();
  Routine::promise_type* parent = p.parent;
  Component* owner = p.owner;
  routines_[slot] = {};
  routinesDirty_ = true;
  h.destroy();
  --owner->routineCount_;
  if (parent) {
    --parent->children;
    if (!parent->cancelled) parent->wait = Routine::promise_type::Wait::Ready;
  }
}

void Engine::CancelEntry(Routine::promise_type& p) {
  if (p.cancelled) return;
  p.cancelled = true;
  // A routine waiting on a child takes the child with it; the child forgets its parent first,
  // since a child still running ends only at its next wait, after the parent is gone.
  for (std::size_t i = 0; i < routines_.size() && p.children > 0; ++i) {
    if (!routines_[i]) continue;
    auto& child = routines_[i].promise();
    if (child.parent == &p) {
      child.parent = nullptr;
      --p.children;
      CancelEntry(child);
    }
  }
  if (!p.executing) Finish(p.slot);  // a running one is ended by Resume once it next suspends
}

// The owner must match as well as the id, so a component cannot stop another's routine. An id of 0
// or of an ended routine matches nothing.
void Engine::StopRoutine(Component& owner, RoutineId id) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i]) continue;
    auto& p = routines_[i].promise();
    if (p.id == id && p.owner == &owner) CancelEntry(p);
  }
}

void Engine::StopRoutinesOf(Component& owner) {
  // Stops early once the owner's count reaches zero. A routine that is running is only marked, and
  // its count falls when Resume finishes it.
  for (std::size_t i = 0; i < routines_.size() && owner.routineCount_ > 0; ++i) {
    if (!routines_[i]) continue;
    auto& p = routines_[i].promise();
    if (p.owner == &owner) CancelEntry(p);
  }
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](Routine::Handle h) { return h && !h.promise().cancelled; }));
}

void Engine::ResumeRoutines(bool endOfFrame) {
  using W = Routine::promise_type::Wait;
  if (endOfFrame) {
    if (endOfFrameWaits_ == 0) {
      CompactRoutines();
      return;
    }
    endOfFrameWaits_ = 0;  // counted again below, and by every routine that waits anew
  }
  inEndOfFramePhase_ = endOfFrame;
  const uint64_t frame = Time::frameCount;
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Routine::Handle h = routines_[i];
    if (!h) continue;
    auto& p = h.promise();
    if (p.executing || p.cancelled) continue;
    bool due = false;
    switch (p.wait) {
      case W::Ready: due = !endOfFrame; break;
      case W::NextFrame: due = !endOfFrame && p.frameSuspended < frame; break;
      case W::Scaled: due = !endOfFrame && p.frameSuspended < frame && scaledClock_ + kTimeSlack >= p.wakeTime; break;
      case W::Realtime: due = !endOfFrame && p.frameSuspended < frame && realClock_ + kTimeSlack >= p.wakeTime; break;
      case W::EndOfFrame:
        due = endOfFrame && (p.frameSuspended < frame || !p.suspendedAtEndOfFrame);
        if (endOfFrame && !due) ++endOfFrameWaits_;
        break;
      case W::Until: due = !endOfFrame && p.predicate(); break;
      case W::Child: break;
    }
    if (due) Resume(h);
  }
  inEndOfFramePhase_ = false;
  CompactRoutines();
}

void Engine::CompactRoutines() {
  if (!routinesDirty_) return;
  routinesDirty_ = false;
  std::erase(routines_, Routine::Handle{});
  for (std::size_t i = 0; i < routines_.size(); ++i) routines_[i].promise().slot = static_cast<uint32_t>(i);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) const {
  Engine& engine = Engine::Current();
  auto& p = h.promise();
  p.wait = kind;
  p.frameSuspended = Time::frameCount;
  p.suspendedAtEndOfFrame = engine.inEndOfFramePhase_;
  if (kind == Routine::promise_type::Wait::EndOfFrame) ++engine.endOfFrameWaits_;
  if (kind == Routine::promise_type::Wait::Scaled) p.wakeTime = engine.scaledClock_ + seconds;
  if (kind == Routine::promise_type::Wait::Realtime) p.wakeTime = engine.realClock_ + seconds;
}

void detail::UntilAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Until;
  p.frameSuspended = Time::frameCount;
  // Moved into the promise because ResumeRoutines tests the condition from there.
  p.predicate = std::move(predicate);
}

bool ChildAwaiter::await_suspend(Routine::Handle parent) {
  auto& p = parent.promise();
  PLATFORM_ASSERT(p.owner != nullptr, "a routine awaited a child before it was started");
  // Must be set before StartEntry, which runs the child at once: a child that ends there sets the
  // parent to Ready, and a later write would undo that.
  p.wait = Routine::promise_type::Wait::Child;
  // Resume at once when the child ended without waiting (or could not start).
  return Engine::Current().StartEntry(*p.owner, std::move(child), &p) != nullptr;
}

// =====================================================================================
// Entry points for game code
// =====================================================================================

Object& CreateObject(std::string name, Object* parent) { return Engine::Current().CreateObject(std::move(name), parent); }
// OnCreate and OnEnable run inside this call unless a construction scope is already open; then
// they wait until the outermost one closes.
Object& Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Object* parent) {
  return Engine::Current().Instantiate(tmpl, position, rotation, parent);
}
void Destroy(Object& object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
void Destroy(Component& component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(Object& object) { Engine::Current().MarkPersistent(object); }
void LoadScene(int index) { Engine::Current().LoadScene(index); }

}  // namespace platform
