#pragma once
// Interactive widgets. The event system routes presses and releases to the topmost control
// under a finger; a control reacts only while interactable, enabled and active.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace platform {

struct ColorBlock {
  Vec4 normal{1.0f};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // tinted by state; defaults to a graphic on the same object

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // A finger went down on it and has not lifted yet.
  bool isPressed() const { return pressed_; }

  // Called by the event system; `screen` is the pointer position in pixels.
  virtual void OnPointerDown(Vec2 screen);
  virtual void OnPointerDrag(Vec2 /*screen*/) {}
  virtual void OnPointerUp(Vec2 screen);
  virtual void OnPointerClick(Vec2 /*screen*/) {}

  void OnFirstActive() override;
  void OnFrame() override;  // keeps the tint in step with the state

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  ui::UiEvent<> onClick;
  // The label: the Text on the first child, as the scene lays buttons out.
  Text* label() const;
  void OnPointerClick(Vec2 screen) override;
};

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;    // stretched to the value
  Ref<RectTransform> handleRect;  // placed at the value
  ui::UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);                  // clamps, rounds, notifies on change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  void OnPointerDown(Vec2 screen) override;
  void OnPointerDrag(Vec2 screen) override;
  void OnFirstActive() override;

 private:
  void FromPointer(Vec2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
};

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // the check mark: drawn only while on
  ui::UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies on change
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(Vec2 screen) override;
  void OnFirstActive() override;

 private:
  bool isOn_ = true;
};

// Whole-number entry. A click focuses it; typed digits (keyboard or on-screen keypad through
// EventSystem::FeedText/FeedKey) edit it; Enter or a click elsewhere ends the edit.
class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while empty
  int characterLimit = 9;    // keeps the value inside int range
  ui::UiEvent<const std::string&> onValueChanged;
  ui::UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);  // filtered to a whole number
  bool isFocused() const { return focused_; }

  void OnPointerClick(Vec2 screen) override;
  void Focus();
  void EndEdit();
  void Type(const std::string& utf8);
  void Backspace();
  void OnFrame() override;

 private:
  std::string Filter(const std::string& candidate) const;
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace platform
