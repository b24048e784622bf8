#pragma once
// The interface elements the game logic writes: what a text says, which picture an image shows
// and how full it is, a button's click, a slider's range. They hold the state the screens are
// drawn from; enabling or disabling one only stops it being drawn (the object stays active).

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

// A picture by name; icons and character looks are shared, so equality is identity.
struct Sprite {
  std::string name;
};
using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string name) { return std::make_shared<const Sprite>(Sprite{std::move(name)}); }

class Text : public platform::Component {
 public:
  std::string text;
  platform::Vec4 color{1.0f};
  float fontSize = 64;
};

class Image : public platform::Component {
 public:
  SpritePtr sprite;
  platform::Vec4 color{1.0f};
  float fillAmount = 1;  // 0..1
};

class Button : public platform::Component {
 public:
  bool interactable = true;
  std::function<void()> onClick;

  // A press as the event system delivers it: nothing happens while not interactable.
  void Click() {
    if (interactable && isActiveAndEnabled() && onClick) onClick();
  }
};

class Slider : public platform::Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
};

class Toggle : public platform::Component {
 public:
  bool isOn = false;
};

class InputField : public platform::Component {
 public:
  std::string text;
};

}  // namespace game
