#pragma once
// A looping back-and-forth move of an object about where it stood when the loop began (a
// moving goal, a pulsing hint). Designers set the swing; code starts and stops it.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class TweenAnimation : public platform::Component {
 public:
  platform::Vec3 swing{0.0f, 2.0f, 0.0f};  // farthest local offset from the start
  float period = 3;                         // seconds for one full swing there and back
  bool playOnStart = false;

  void OnFirstActive() override {
    if (playOnStart) Play();
  }
  void OnFrame() override;
  void Play();
  void Stop();   // back to the start
  void Pause();  // stays where it is; Play goes on from there
  bool isPlaying() const { return playing_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  float phase_ = 0;
  platform::Vec3 origin_{0.0f};
};

}  // namespace game
