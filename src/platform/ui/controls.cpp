#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Selectable
// ---------------------------------------------------------------------------------------------
void Selectable::OnFirstActive() {
  // A graphic assigned beforehand is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(Vec2) { pressed_ = true; }
void Selectable::OnPointerUp(Vec2) { pressed_ = false; }

void Selectable::OnFrame() {
  Graphic* g = targetGraphic.get();
  if (g == nullptr) return;
  // Disabled wins over pressed. The tint is written again on each frame, so one set elsewhere does
  // not last.
  g->tint = !interactable ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
}

// ---------------------------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------------------------
Text* Button::label() const {
  if (object().childCount() == 0) return nullptr;
  return object().child(0)->GetComponent<Text>();
}

void Button::OnPointerClick(Vec2) {
  if (IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Slider
// ---------------------------------------------------------------------------------------------
float Slider::normalizedValue() const {
  // An empty or reversed range gives 0 instead of dividing by zero or by a negative span.
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float v) {
  // std::clamp needs its bounds in order, and the range may be set up reversed.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding: on a whole-number slider, a drag from 2.1 to 2.4 stays
  // at 2 and fires nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = t;
  }
  // Equal anchors pin the handle to one point, while the fill stretches from 0 to that point.
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::FromPointer(Vec2 screen) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const ui::Rect r = rt->ScreenRect();
  if (r.size.x <= 0.0f) return;
  const float t = std::clamp((screen.x - r.min.x) / r.size.x, 0.0f, 1.0f);
  // With a range of 0 to 10, a touch 50 pixels into a bar 200 wide gives t = 0.25 and the value
  // 2.5, which whole numbers round to 3.
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(Vec2 screen) {
  // The base call sets pressed_, which the tint depends on.
  Selectable::OnPointerDown(screen);
  FromPointer(screen);
}

void Slider::OnPointerDrag(Vec2 screen) { FromPointer(screen); }

void Slider::OnFirstActive() {
  Selectable::OnFirstActive();
  SetValueWithoutNotify(value_);
}

// ---------------------------------------------------------------------------------------------
// Toggle
// ---------------------------------------------------------------------------------------------
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
  // Worked out before the store, after which the two would be equal.
  const bool changed = on != isOn_;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(Vec2) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnFirstActive() {
  Selectable::OnFirstActive();
  SetIsOnWithoutNotify(isOn_);
}

// ---------------------------------------------------------------------------------------------
// InputField
// ---------------------------------------------------------------------------------------------
std::string InputField::Filter(const std::string& candidate) const {
  std::string out;
  for (char c : candidate) {
    const bool digit = c >= '0' && c <= '9';
    // A minus counts only as the first character kept: "-12-3" becomes "-123", and "a-5" becomes
    // "-5". It uses up one place of the limit.
    const bool sign = c == '-' && out.empty();
    if ((digit || sign) && static_cast<int>(out.size()) < std::clamp(characterLimit, 1, 18)) out += c;
  }
  return out;
}

void InputField::Refresh() {
  // The words or the placeholder show, never an empty line.
  if (Text* t = textComponent.get()) {
    t->text = text_;
    t->SetEnabled(!text_.empty());
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::SetText(const std::string& t) {
  const std::string filtered = Filter(t);
  // A letter typed after "12" is filtered away again, so the text is unchanged and no listener
  // runs.
  if (filtered == text_) return;
  text_ = filtered;
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Focus() {
  if (!IsInteractable()) return;
  focused_ = true;
  if (EventSystem* es = EventSystem::current()) es->focused = this;
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event fires, so a listener that calls EndEdit again returns at once.
  focused_ = false;
  if (EventSystem* es = EventSystem::current(); es != nullptr && es->focused.get() == this) es->focused.reset();
  onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
  if (focused_) SetText(text_ + utf8);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Filter lets only ASCII through, so one byte is one character.
  text_.pop_back();
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(Vec2) { Focus(); }

void InputField::OnFrame() {
  Selectable::OnFrame();
  if (!isActiveAndEnabled() && focused_) EndEdit();
}

}  // namespace platform
