#pragma once
// A looping move of an object about where it stood when the loop began: back and forth (a
// moving goal), or one way like a finger's stroke that lifts and starts again (a drag hint,
// which must never show the way back as a gesture). Designers set the swing; code starts and
// stops it.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class TweenAnimation : public platform::Component {
 public:
  enum class Motion { Swing, Stroke };
  Motion motion = Motion::Swing;
  platform::Vec3 swing{0.0f, 2.0f, 0.0f};  // farthest local offset from the start
  float period = 3;                         // seconds for one full swing there and back
  bool playOnStart = false;
  // A stroke that has shown itself this many times rests, hidden (0: it never rests), and plays
  // again once a touch has come and gone and nobody has touched for `againAfterIdle` seconds:
  // a hint that is still needed comes back, one that is not stops costing a still screen.
  int restAfterLoops = 0;
  float againAfterIdle = 4;

  void OnFirstActive() override {
    if (playOnStart) Play();
  }
  void OnFrame() override;
  void Play();
  void Stop();   // back to the start
  void Pause();  // stays where it is; Play goes on from there
  bool isPlaying() const { return playing_; }
  bool resting() const { return resting_; }
  // A stroke's offset (0..1 of the swing) and opacity at a phase of its loop.
  static float StrokeTravel(float phase);
  static float StrokeOpacity(float phase);

 private:
  bool playing_ = false;
  bool paused_ = false;
  bool resting_ = false;
  bool touchedWhileResting_ = false;
  int loops_ = 0;
  float phase_ = 0;
  platform::Vec3 origin_{0.0f};

  void ShowStroke();
};

}  // namespace game
