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

}  // namespace game
