#pragma once
// Tweens: a value driven from its start to an end over a duration, with an ease, a delay,
// relative ends and real-time updates. Each tween has a target; it dies with it, and
// Tweens::Kill(target) ends all of a target's tweens. Tweens advance once a frame, after the
// routines; scaled ones stand still while the time scale is 0. While the player asks for
// reduced motion (platform::Comfort) tweens run shorter, overshooting eases settle without
// the overshoot and punches do not swing; a tween that paces play keeps its length (KeepPace).
//
//   Tweens::LocalMoveY(t, 2.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
//   Tweens::PunchScale(t, Vec3(0.2f), 0.3f);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace platform {

class TweenState : public Tracked {
 public:
  Ref<Tracked> target;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::Linear;
  bool relative = false;
  bool realtime = false;
  bool keepPace = false;  // its length matters to play: reduced motion leaves it alone
  bool punch = false;     // a swing that ends where it began: dropped under reduced motion
  bool paused = false;
  bool started = false;
  bool done = false;
  std::function<void(TweenState&)> onStart;  // captures start values (after the delay)
  std::function<void(float eased)> apply;
  std::function<void()> onComplete;
};

// A handle to a running tween; every setter is a no-op once the tween has ended.
class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenState* s) : state_(s) {}

  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  // The end value is added to the start value captured when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Advance in real time, unaffected by the time scale.
  Tween& SetUpdateRealtime(bool realtime = true);
  // Its length paces play (a ball carried along a path), so reduced motion does not shorten it.
  Tween& KeepPace(bool keep = true);
  Tween& OnComplete(std::function<void()> callback);
  void Pause();
  void Play();
  // complete = jump to the end value (and run OnComplete) before ending.
  void Kill(bool complete = false);
  bool IsActive() const;
  bool IsPlaying() const;

 private:
  Ref<TweenState> state_;
};

class TweenModule : public EngineModule {
 public:
  TweenModule();
  ~TweenModule() override;
  void LateFrame() override;
  void OnSceneUnload() override;
  // 0 while a tween moves; the end of the shortest delay while all wait.
  double SecondsUntilNeeded() const override;

  static TweenModule& Get();
  Tween Add(Tracked& target, float duration, std::function<void(TweenState&)> onStart,
            std::function<void(float)> apply, bool punch = false);
  int Kill(const Tracked& target, bool complete);
  std::size_t activeCount() const { return tweens_.size(); }

 private:
  static void Complete(TweenState& s);
  static inline TweenModule* instance_ = nullptr;
  std::vector<std::unique_ptr<TweenState>> tweens_;
};

struct Tweens {
  static Tween Move(Transform& t, Vec3 end, float duration);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween LocalMove(Transform& t, Vec3 end, float duration);
  static Tween LocalMoveX(Transform& t, float end, float duration);
  static Tween LocalMoveY(Transform& t, float end, float duration);
  static Tween LocalMoveZ(Transform& t, float end, float duration);
  static Tween Scale(Transform& t, Vec3 end, float duration);
  static Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vec3(end), duration); }
  // World rotation to Euler angles (degrees); relative adds the angles to the start rotation.
  static Tween Rotate(Transform& t, Vec3 endDegrees, float duration);
  static Tween LocalRotate(Transform& t, Vec3 endDegrees, float duration);
  // Shakes the local scale by punch: `vibrato` swings, the back-swings scaled by `elasticity`,
  // dying away and ending exactly on the start scale.
  static Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Any colour (RGBA) or single value reachable through a getter and a setter, e.g. a text's
  // colour or an image's alpha.
  static Tween Color(Tracked& target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 end,
                     float duration);
  static Tween Fade(Tracked& target, std::function<Vec4()> get, std::function<void(Vec4)> set, float endAlpha,
                    float duration);
  static Tween Float(Tracked& target, std::function<float()> get, std::function<void(float)> set, float end,
                     float duration);
  // Ends every tween of the target; returns how many.
  static int Kill(const Tracked& target, bool complete = false);
  static int Kill(const Transform& t, bool complete = false);
};

}  // namespace platform
