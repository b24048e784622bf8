/*
 * Shrinks the end screens by a fixed step when the display is at least 6.5 inches across and its
 * long side is less than twice its short side.
 */
#include "ui/iphone_x_fix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace game {

bool iPhoneXFix::Shrinks(int width, int height, float dpi) {
  const int longSide = std::max(width, height);
  const int shortSide = std::min(width, height);
  if (longSide < 800 || shortSide <= 0) return false;
  // A density of 0 gives an infinite diagonal: only the shape decides.
  const float w = dpi > 0 ? static_cast<float>(width) / dpi : std::numeric_limits<float>::infinity();
  const float h = dpi > 0 ? static_cast<float>(height) / dpi : std::numeric_limits<float>::infinity();
  const float diagonal = std::sqrt(w * w + h * h);
  char line[64];
  std::snprintf(line, sizeof line, "screen diagonal %.2f in", static_cast<double>(diagonal));
  platform::Log::Debug(line);
  // Integer division drops the fraction: 2048 by 1536 gives 1 and passes, 2436 by 1125 gives 2 and
  // does not.
  return diagonal >= 6.5f && longSide / shortSide <= 1;
}

void iPhoneXFix::OnFirstActive() {
  if (!Shrinks(platform::Screen::width, platform::Screen::height, platform::Screen::dpi)) return;
  // A scale of 1 becomes 0.8; running this twice would subtract again.
  for (auto& screen : endScreens)
    if (auto* o = screen.get()) o->transform().SetLocalScale(o->transform().localScale() - platform::Vec3(0.2f));
}

}  // namespace game
