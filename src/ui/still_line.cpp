#include "ui/still_line.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "platform/ui/screen_stack.h"

namespace game {

void StillLine::OnFrame() {
  if (logged_) return;
  const auto* stack = platform::ui::ScreenStack::Find();
  const auto* render = platform::Engine::Current().GetModule<platform::RenderModule>();
  // Without a picture (headless, minimised) nothing is drawn, so nothing can be called still.
  if (stack == nullptr || stack->top() != screen || render == nullptr || !render->ready() || !render->visible() ||
      render->presentedLastFrame() ||
      (done && !done())) {
    stillFrames_ = 0;
    return;
  }
  if (++stillFrames_ < kStillFrames) return;
  logged_ = true;
  platform::Log::Info("screen still: " + screen);
}

void StillLine::OnDisable() {
  stillFrames_ = 0;
  logged_ = false;
}

}  // namespace game
