#pragma once
// Logs "screen still: <name>" once a showing, when the screen is on top and its picture has
// stopped changing (nothing drawn for a few frames): tools that measure a still screen start
// from that line instead of guessing how long its entrance takes.

#include <functional>
#include <string>

#include "platform/core/component.h"

namespace game {

class StillLine : public platform::Component {
 public:
  static constexpr int kStillFrames = 3;  // as many as the window loop waits before it sleeps
  std::string screen;                    // its name in the screen stack
  // A screen that stops moving before it is done (a way on still counting down) is not yet
  // still: the line waits until this says so. Empty: nothing to wait for.
  std::function<bool()> done;

  void OnFrame() override;
  void OnDisable() override;

 private:
  int stillFrames_ = 0;
  bool logged_ = false;
};

}  // namespace game
