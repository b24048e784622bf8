#pragma once
// Draws a character's pose from its animator. Five poses (three idles, hold, throw) each give
// arm angles, a lean, a bob and a squash; the rig blends between them with eased weights, so a
// switch reads as movement, never a jump. The throw is a timed swing started by the rising edge
// of "Throw", because the game raises that flag only for a moment. Nobody watches a still
// screen for its breathing: a few seconds after the last touch and the last change of pose the
// idle motion eases into a still stand (a battery left alone stays cool), and a touch wakes it.

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace game {

class CharacterRig : public platform::Component {
 public:
  enum PoseId { kIdle1, kIdle2, kIdle3, kHold, kThrow, kPoseCount };
  static constexpr float kSwingTime = 0.6f;  // seconds of the throw swing and its follow-through
  static constexpr float kHoldArmR = 158, kHoldArmL = 165, kHoldStretch = 1.05f;
  static constexpr float kRestAfter = 3.5f;  // seconds without a touch or a new pose before the idle motion rests
  static constexpr float kRestTime = 0.8f;   // seconds the motion takes to fade out
  static constexpr float kWakeTime = 0.25f;  // and to come back on a touch

  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Object> body, head, armL, armR;
  float phase = 0;  // per model, so a row of passers does not sway in step

  // Arm angles are outward from hanging, in degrees (90 = straight out to the side, 180 = up).
  // Lean is about z, positive leaning back (towards -x).
  struct Pose {
    float armL = 12, armR = 12, lean = 0, bob = 0, squash = 1, tilt = 0;
  };

  // `motion` scales the pose's sway (1 lively, 0 standing still); the throw is not a sway.
  static Pose Evaluate(PoseId id, float t, float swing, float motion = 1) {
    Pose p;
    const auto wave = [&](float rate) { return motion > 0 ? motion * std::sin(t * rate) : 0.0f; };
    switch (id) {
      case kIdle1:  // breathing
        p.armL = p.armR = 12 + 4 * wave(2.2f);
        p.squash = 1 + 0.03f * wave(2.2f);
        p.tilt = 4 * wave(1.1f);
        break;
      case kIdle2:  // a wave with the throwing hand
        p.armR = 150 + 20 * wave(8);
        p.armL = 14;
        p.tilt = -6;
        p.lean = 3;
        p.squash = 1 + 0.02f * wave(4);
        break;
      case kIdle3: {  // a little bounce on the spot
        const float s = wave(5);
        p.bob = 0.07f * std::max(0.0f, s);
        p.squash = 1 - 0.05f * std::max(0.0f, -s);
        p.armL = p.armR = 22 + 12 * std::max(0.0f, s);
        p.lean = 4 * wave(2.5f);
        break;
      }
      case kHold:  // arms up, ready, stretched tall to reach the ball above the head
        p.armR = kHoldArmR + 3 * wave(6);
        p.armL = kHoldArmL + 3 * wave(6);
        p.lean = 4;
        p.squash = kHoldStretch;
        p.bob = 0.06f;
        break;
      case kThrow: {  // a short wind-up, a swing of the throwing arm towards +x, then it settles
        const auto ease = [](float x) {
          x = std::clamp(x, 0.0f, 1.0f);
          return x * x * (3 - 2 * x);
        };
        const float wind = ease(swing / 0.08f);
        const float sweep = ease((swing - 0.08f) / 0.16f);
        const float settle = ease((swing - 0.32f) / 0.28f);
        const auto towards = [settle](float from, float to) { return from + (to - from) * settle; };
        p.armR = towards(kHoldArmR + 20 * wind - 112 * sweep, 25);
        p.armL = towards(kHoldArmL + 10 * wind - 45 * sweep, 25);
        p.lean = towards(4 + 6 * wind - 22 * sweep, 0);
        p.squash = towards(kHoldStretch - 0.08f * wind + 0.04f * sweep, 1);
        p.bob = towards(0.06f * (1 - wind) + 0.05f * sweep, 0);
        p.tilt = towards(-8 * sweep, 0);
        break;
      }
      case kPoseCount:
        break;
    }
    return p;
  }

  // The pose the game asks for.
  PoseId RequestedPose() const {
    const auto* a = animator.get();
    if (swing_ < kSwingTime) return kThrow;
    if (!a) return kIdle1;
    if (a->GetBool("Hold")) return kHold;
    if (a->GetBool("Idle2")) return kIdle2;
    if (a->GetBool("Idle3")) return kIdle3;
    return kIdle1;
  }
  // The pose shown: at rest the waving and bouncing idles stand as the plain one.
  PoseId ActivePose() const {
    const PoseId asked = RequestedPose();
    return resting_ && (asked == kIdle2 || asked == kIdle3) ? kIdle1 : asked;
  }
  bool resting() const { return resting_; }
  float motion() const { return motion_; }

  void OnFrame() override {
    const auto* a = animator.get();
    const float dt = static_cast<float>(platform::Time::deltaTime);
    const bool throwing = a && a->GetBool("Throw");
    if (throwing && !wasThrowing_) swing_ = 0;
    wasThrowing_ = throwing;
    // Real time: a pause or an offer that stops the game's clock does not hold the rest off.
    const float realDt = static_cast<float>(platform::Time::unscaledDeltaTime);
    const PoseId asked = RequestedPose();
    if (asked != lastAsked_) sinceChange_ = 0;
    lastAsked_ = asked;
    sinceChange_ += realDt;
    const bool lively = platform::Input::secondsSinceInput() < kRestAfter || sinceChange_ < kRestAfter;
    if (lively) resting_ = false;
    motion_ = lively ? std::min(1.0f, motion_ + realDt / kWakeTime) : std::max(0.0f, motion_ - realDt / kRestTime);
    if (motion_ <= 0) resting_ = true;
    const PoseId active = ActivePose();
    swing_ = std::min(swing_ + dt * (a ? a->speed : 1.0f), kSwingTime + 1);
    // The swing blends in fast so the wind-up is seen; everything else eases more gently.
    const float k = 1 - std::exp(-dt * (active == kThrow ? 30.0f : 9.0f));
    const float t = static_cast<float>(platform::Time::time) * (a ? a->speed : 1.0f) + phase;
    const float ease = motion_ * motion_ * (3 - 2 * motion_);
    Pose out{0, 0, 0, 0, 0, 0};
    float total = 0;
    for (int i = 0; i < kPoseCount; ++i) {
      const float target = i == active ? 1.0f : 0.0f;
      weights_[i] += (target - weights_[i]) * k;
      // Land on the pose exactly, so a rested character gives the same picture frame after frame.
      if (std::abs(target - weights_[i]) < 1e-3f) weights_[i] = target;
      if (weights_[i] <= 0) continue;
      const Pose p = Evaluate(static_cast<PoseId>(i), t, swing_, ease);
      const float w = weights_[i];
      out.armL += p.armL * w;
      out.armR += p.armR * w;
      out.lean += p.lean * w;
      out.bob += p.bob * w;
      out.squash += p.squash * w;
      out.tilt += p.tilt * w;
      total += w;
    }
    if (total <= 0) return;
    const float inv = 1 / total;
    current_ = {out.armL * inv, out.armR * inv, out.lean * inv, out.bob * inv, out.squash * inv, out.tilt * inv};
    Apply(current_);
  }

  const Pose& current() const { return current_; }

  // Stands in the active pose at once, without easing into it: for a still picture.
  void Settle() {
    const PoseId active = ActivePose();
    for (int i = 0; i < kPoseCount; ++i) weights_[i] = i == active ? 1.0f : 0.0f;
    current_ = Evaluate(active, phase, swing_);
    Apply(current_);
  }

 private:
  void Apply(const Pose& p) {
    if (auto* b = body.get()) {
      b->transform().SetLocalPosition({0, p.bob, 0});
      b->transform().SetLocalEulerAngles({0, 0, p.lean});
      const float side = 1 / std::sqrt(std::max(p.squash, 0.5f));
      b->transform().SetLocalScale({side, p.squash, side});
    }
    if (auto* h = head.get()) h->transform().SetLocalEulerAngles({0, 0, p.tilt});
    if (auto* l = armL.get()) l->transform().SetLocalEulerAngles({0, 0, -p.armL});
    if (auto* r = armR.get()) r->transform().SetLocalEulerAngles({0, 0, p.armR});
  }

  float weights_[kPoseCount] = {1, 0, 0, 0, 0};
  float swing_ = kSwingTime + 1;
  bool wasThrowing_ = false;
  PoseId lastAsked_ = kIdle1;
  float sinceChange_ = 0;  // real seconds since the game last asked for another pose
  float motion_ = 1;       // how much of the idle sway shows
  bool resting_ = false;   // the sway has faded out; the waving idles stand still
  Pose current_;
};

}  // namespace game
