#include "platform/ui/kit_inputs.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

namespace {

Object& Node(Object& parent, const std::string& name, const Place& at) {
  Object& o = CreateObject(name, &parent);
  at.ApplyTo(o.AddComponent<RectTransform>());
  return o;
}

RoundedBox& Pill(Object& o, Vec4 color, float height) {
  RoundedBox& box = o.AddComponent<RoundedBox>();
  box.radius = height;  // clamped to a pill
  box.gradient = 0.0f;
  box.color = color;
  // The pieces are decoration only, so the root's full-size Image is left to take the touches.
  box.raycastTarget = false;
  return box;
}

// The focused field's frame takes the accent colour, so a tester sees where typing goes.
class FocusFrame : public Component {
 public:
  Ref<InputField> field;
  Ref<RoundedBox> frame;
  void OnFrame() override {
    // Both references are looked up again each frame, and nothing is drawn differently once either
    // is gone.
    if (InputField* f = field.get())
      if (RoundedBox* b = frame.get()) b->borderColor = f->isFocused() ? palette::kBlue : palette::kGrey;
  }
};

}  // namespace

Slider& MakeSlider(Object& parent, const SliderDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  const float h = d.at.size.y;
  // The whole rect takes touches; the drawn track is a slimmer band inside it.
  Image& hit = o.AddComponent<Image>();
  // Zero alpha keeps this image invisible while it still covers the full rect.
  hit.color = Vec4(0.0f);
  Slider& s = o.AddComponent<Slider>();
  s.minValue = d.min;
  s.maxValue = d.max;
  s.wholeNumbers = d.wholeNumbers;
  // At the default height of 72 this trims 21.6 from top and bottom, leaving a band 28.8 high.
  Object& track = Node(o, "Track", Stretch(0, h * 0.3f, 0, h * 0.3f));
  Pill(track, Vec4(0.0f, 0.0f, 0.1f, 0.18f), h);
  Object& fill = Node(track, "Fill", Stretch());
  Pill(fill, d.color, h);
  Object& knob = Node(o, "Knob", Place{.anchorMin = {0.0f, 0.5f}, .anchorMax = {0.0f, 0.5f}, .size = {h, h}});
  RoundedBox& k = Pill(knob, palette::kWhite, h);
  k.borderWidth = 6.0f;
  k.borderColor = d.color;
  k.shadowBlur = 8.0f;
  k.shadowOffset = {0.0f, -3.0f};
  s.targetGraphic = &k;
  s.fillRect = fill.GetComponent<RectTransform>();
  s.handleRect = knob.GetComponent<RectTransform>();
  // Set once the range, rounding and rects are in place. No listener exists yet, so building the
  // slider does not report a change.
  s.SetValueWithoutNotify(d.value);
  // Calling an empty std::function throws, so an unset callback is not registered.
  if (d.onChanged) s.onValueChanged.AddListener(d.onChanged);
  o.AddComponent<PressFeedback>().pressedScale = 0.97f;
  return s;
}

InputField& MakeNumberField(Object& parent, const NumberFieldDesc& d) {
  Object& o = Node(parent, d.name, d.at);
  RoundedBox& frame = o.AddComponent<RoundedBox>();
  frame.radius = 28.0f;
  frame.gradient = 0.0f;
  frame.color = d.color;
  frame.borderWidth = 6.0f;
  frame.borderColor = palette::kGrey;
  InputField& f = o.AddComponent<InputField>();
  f.characterLimit = d.characterLimit;
  f.targetGraphic = &frame;
  const float size = d.at.size.y * 0.55f;
  auto words = [&](const std::string& name, const std::string& text, Vec4 color) -> Text& {
    Text& t = Node(o, name, Stretch(20, 0, 20, 0)).AddComponent<Text>();
    t.text = text;
    t.color = color;
    t.style.size = size;
    t.style.wrap = false;
    t.style.bestFit = true;
    return t;
  };
  f.textComponent = &words("Text", "", d.textColor);
  Text& hint = words("Placeholder", d.placeholder, Vec4(d.textColor.r, d.textColor.g, d.textColor.b, 0.35f));
  f.placeholder = &hint;
  f.SetText(d.text);
  hint.SetEnabled(f.text().empty());
  f.textComponent->SetEnabled(!f.text().empty());
  if (d.onEndEdit) f.onEndEdit.AddListener(d.onEndEdit);
  FocusFrame& focus = o.AddComponent<FocusFrame>();
  focus.field = &f;
  focus.frame = &frame;
  o.AddComponent<PressFeedback>().pressedScale = 0.97f;
  return f;
}

}  // namespace platform::ui
