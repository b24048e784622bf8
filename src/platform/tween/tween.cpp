#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/comfort.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace platform {

// =====================================================================================
// Handle
// =====================================================================================

Tween& Tween::SetEase(Ease e) {
  if (auto* s = state_.get()) s->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* s = state_.get()) s->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (auto* s = state_.get()) s->relative = relative;
  return *this;
}
Tween& Tween::SetUpdateRealtime(bool realtime) {
  if (auto* s = state_.get()) s->realtime = realtime;
  return *this;
}
Tween& Tween::KeepPace(bool keep) {
  if (auto* s = state_.get()) s->keepPace = keep;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* s = state_.get()) s->onComplete = std::move(callback);
  return *this;
}
void Tween::Pause() {
  if (auto* s = state_.get()) s->paused = true;
}
void Tween::Play() {
  if (auto* s = state_.get()) s->paused = false;
}
void Tween::Kill(bool complete) {
  auto* s = state_.get();
  if (!s || s->done) return;
  if (complete && s->target) {
    if (!s->started) {
      s->started = true;
      if (s->onStart) s->onStart(*s);
    }
    s->apply(1.0f);
    if (s->onComplete) s->onComplete();
  }
  s->done = true;
}
bool Tween::IsActive() const {
  auto* s = state_.get();
  return s && !s->done;
}
bool Tween::IsPlaying() const {
  auto* s = state_.get();
  return s && !s->done && !s->paused;
}

// =====================================================================================
// Module
// =====================================================================================

TweenModule::TweenModule() { instance_ = this; }
TweenModule::~TweenModule() {
  // A newer module may have registered itself since; it must stay registered.
  if (instance_ == this) instance_ = nullptr;
}

TweenModule& TweenModule::Get() {
  PLATFORM_ASSERT(instance_ != nullptr, "tweens need a TweenModule in the engine");
  return *instance_;
}

Tween TweenModule::Add(Tracked& target, float duration, std::function<void(TweenState&)> onStart,
                       std::function<void(float)> apply, bool punch) {
  auto s = std::make_unique<TweenState>();
  s->punch = punch;
  s->target = &target;
  s->duration = std::max(0.0f, duration);
  s->onStart = std::move(onStart);
  s->apply = std::move(apply);
  Tween handle(s.get());
  tweens_.push_back(std::move(s));
  return handle;
}

namespace {
// The same direction of travel without passing the end and coming back.
Ease Settled(Ease e) { return e == Ease::OutBack || e == Ease::OutBounce ? Ease::OutSine : e; }
}  // namespace

// Marked done before the callback runs, so a Kill on this tween from inside it returns at once and
// cannot complete it twice.
void TweenModule::Complete(TweenState& s) {
  s.done = true;
  if (s.onComplete) s.onComplete();
}

void TweenModule::LateFrame() {
  // Index loop: a completion callback may start new tweens, which wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenState& s = *tweens_[i];
    if (s.done) continue;
    if (!s.target) {  // the target is gone: the tween goes with it, silently
      s.done = true;
      continue;
    }
    if (s.paused) continue;
    s.elapsed += s.realtime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (s.elapsed < s.delay) continue;
    // Read every frame, so switching reduced motion on calms what is already running.
    const bool calm = Comfort::reducedMotion && !s.keepPace;
    if (!s.started) {
      s.started = true;
      if (s.onStart) s.onStart(s);
      if (s.punch && !calm) ++Comfort::shown.punches;
    }
    const float duration = calm ? (s.punch ? 0.0f : s.duration * Comfort::kReducedTweenLength) : s.duration;
    const float t = duration > 0 ? std::min(1.0f, (s.elapsed - s.delay) / duration) : 1.0f;
    s.apply(t >= 1.0f ? 1.0f : EaseValue(calm ? Settled(s.ease) : s.ease, t));
    if (t >= 1.0f) Complete(s);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& s) { return s->done; });
}

double TweenModule::SecondsUntilNeeded() const {
  const bool scaledRuns = !Time::appPaused && Time::timeScale > 0;
  double wait = kForever;
  for (const auto& s : tweens_) {
    if (s->done || s->paused || !s->target) continue;
    if (!s->realtime && !scaledRuns) continue;  // stands still with scaled time
    const double left = s->elapsed < s->delay ? s->delay - s->elapsed : 0.0;
    wait = std::min(wait, s->realtime ? left : left / Time::timeScale);
    if (wait <= 0) return 0;
  }
  return wait;
}

void TweenModule::OnSceneUnload() {
  // Drops tweens whose target is gone, without callbacks; those with a living target carry on into
  // the next scene.
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& s) { return !s->target; });
}

int TweenModule::Kill(const Tracked& target, bool complete) {
  int killed = 0;
  for (auto& s : tweens_) {
    // Targets are matched by address, and tweens already done are not counted.
    if (s->done || s->target.get() != &target) continue;
    Tween(s.get()).Kill(complete);
    ++killed;
  }
  return killed;
}

// =====================================================================================
// Tween kinds
// =====================================================================================

namespace {

// A value tween: the start is read when the tween starts; relative ends add to it.
template <class V>
Tween ValueTween(Tracked& target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
  // The two closures are stored separately, so they share the start and end through shared
  // pointers. The start is read after the delay, not at creation: a relative end of 3 from a start
  // of 2 gives 5, and a fraction of 0.5 gives 3.5. Fractions above 1, as OutBack produces, go past
  // the end.
  auto from = std::make_shared<V>();
  auto to = std::make_shared<V>(end);
  return TweenModule::Get().Add(
      target, duration,
      [get, from, to, end](TweenState& s) {
        *from = get();
        *to = s.relative ? *from + end : end;
      },
      [set, from, to](float e) { set(*from + (*to - *from) * e); });
}

Tween AxisMove(Transform& t, int axis, float end, float duration, bool local) {
  // Holds the object and looks up its transform on every call. The same object is the tween's
  // target, which LateFrame checks before it uses the closures.
  Ref<Object> owner = &t.object();
  auto get = [owner, axis, local]() {
    Transform& tr = owner->transform();
    return (local ? tr.localPosition() : tr.position())[axis];
  };
  auto set = [owner, axis, local](float v) {
    Transform& tr = owner->transform();
    // Reads the whole position each time and replaces one component, so a MoveX and a MoveY on the
    // same object can run together.
    Vec3 p = local ? tr.localPosition() : tr.position();
    p[axis] = v;
    local ? tr.SetLocalPosition(p) : tr.SetPosition(p);
  };
  return ValueTween<float>(t.object(), get, set, end, duration);
}

Tween RotationTween(Transform& t, Vec3 endDegrees, float duration, bool local) {
  Ref<Object> owner = &t.object();
  auto from = std::make_shared<Quat>();
  // apply receives only the fraction, so the flag is copied here at the start, after the caller
  // has had the chance to set it.
  auto relative = std::make_shared<bool>(false);
  return TweenModule::Get().Add(
      t.object(), duration,
      [owner, from, relative, local](TweenState& s) {
        Transform& tr = owner->transform();
        *from = local ? tr.localRotation() : tr.rotation();
        *relative = s.relative;
      },
      [owner, from, relative, local, endDegrees](float e) {
        // Relative turns add Euler angles, so a turn past 180 degrees keeps its direction;
        // absolute ones take the short way.
        const Quat q = *relative ? *from * EulerDegrees(endDegrees * e) : glm::slerp(*from, EulerDegrees(endDegrees), e);
        Transform& tr = owner->transform();
        local ? tr.SetLocalRotation(q) : tr.SetRotation(q);
      });
}

}  // namespace

Tween Tweens::Move(Transform& t, Vec3 end, float duration) {
  Ref<Object> owner = &t.object();
  return ValueTween<Vec3>(
      t.object(), [owner] { return owner->transform().position(); },
      [owner](Vec3 v) { owner->transform().SetPosition(v); }, end, duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) { return AxisMove(t, 0, end, duration, false); }
Tween Tweens::MoveY(Transform& t, float end, float duration) { return AxisMove(t, 1, end, duration, false); }
Tween Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
  Ref<Object> owner = &t.object();
  return ValueTween<Vec3>(
      t.object(), [owner] { return owner->transform().localPosition(); },
      [owner](Vec3 v) { owner->transform().SetLocalPosition(v); }, end, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) { return AxisMove(t, 0, end, duration, true); }
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) { return AxisMove(t, 1, end, duration, true); }
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) { return AxisMove(t, 2, end, duration, true); }

Tween Tweens::Scale(Transform& t, Vec3 end, float duration) {
  Ref<Object> owner = &t.object();
  return ValueTween<Vec3>(
      t.object(), [owner] { return owner->transform().localScale(); },
      [owner](Vec3 v) { owner->transform().SetLocalScale(v); }, end, duration);
}

Tween Tweens::Rotate(Transform& t, Vec3 endDegrees, float duration) { return RotationTween(t, endDegrees, duration, false); }
Tween Tweens::LocalRotate(Transform& t, Vec3 endDegrees, float duration) {
  return RotationTween(t, endDegrees, duration, true);
}

Tween Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  Ref<Object> owner = &t.object();
  auto start = std::make_shared<Vec3>();
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  return TweenModule::Get().Add(
      t.object(), duration, [owner, start](TweenState&) { *start = owner->transform().localScale(); },
      [owner, start, punch, swings, back](float e) {
        if (e >= 1.0f) {  // exactly the start, with no rounding left over
          owner->transform().SetLocalScale(*start);
          return;
        }
        float wave = std::sin(e * swings * std::numbers::pi_v<float>);
        if (wave < 0) wave *= back;
        owner->transform().SetLocalScale(*start + punch * (wave * (1.0f - e)));
      },
      true);
}

Tween Tweens::Color(Tracked& target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                    float duration) {
  return ValueTween<Vec4>(target, std::move(get), std::move(set), end, duration);
}

Tween Tweens::Fade(Tracked& target, std::function<Vec4()> get, std::function<void(Vec4)> set, float endAlpha,
                   float duration) {
  auto getAlpha = [get] { return get().a; };
  auto setAlpha = [get, set](float a) {
    // Reads the colour afresh on each step, so changes made elsewhere to red, green and blue
    // survive the fade.
    Vec4 c = get();
    c.a = a;
    set(c);
  };
  return ValueTween<float>(target, getAlpha, setAlpha, endAlpha, duration);
}

Tween Tweens::Float(Tracked& target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
  return ValueTween<float>(target, std::move(get), std::move(set), end, duration);
}

int Tweens::Kill(const Tracked& target, bool complete) { return TweenModule::Get().Kill(target, complete); }
// Tweens made from a Transform are registered under its object, so that is the target to look for.
int Tweens::Kill(const Transform& t, bool complete) { return Kill(t.object(), complete); }

}  // namespace platform
