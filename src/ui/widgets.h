#pragma once
// The interface elements the game logic writes, from the engine's interface layer, under the
// names the game uses. Enabling or disabling one only stops it being drawn; the object stays.

#include <memory>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/tween/tween.h"

namespace game {

using platform::Button;
using platform::Image;
using platform::InputField;
using platform::Slider;
using platform::SpritePtr;
using platform::Text;
using platform::Toggle;

// A picture known by name until its artwork is loaded; drawn as a plain tile meanwhile.
inline SpritePtr MakeSprite(std::string name) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = std::move(name);
  return sprite;
}

// A button that arms after a moment shows its word dimmed until then, so the player reads what
// it will do instead of a blank pill; arming fades the word up to full.
inline constexpr float kWaitingLabelAlpha = 0.55f;

inline void ShowWaiting(Button& button) {
  button.interactable = false;
  if (Text* label = button.label()) {
    platform::Tweens::Kill(*label);
    label->color = platform::Vec4(1, 1, 1, kWaitingLabelAlpha);
  }
}

}  // namespace game
