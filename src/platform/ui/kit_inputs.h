#pragma once
// The kit's value inputs: a slider with a round knob and a whole-number field, in the look of
// the other kit parts (see kit.h for placement and the builders' style).
//
//   ui::MakeSlider(row, {.name = "Volume", .at = ui::Right(-40, 0, 420, 70), .max = 10});
//   ui::MakeNumberField(row, {.name = "Level", .at = ui::Right(-40, 0, 300, 110), .placeholder = "1"});

#include <functional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/kit.h"

namespace platform::ui {

struct SliderDesc {
  std::string name = "Slider";
  Place at = Center(0, 0, 520, 72);
  float min = 0, max = 1, value = 0;
  bool wholeNumbers = true;
  Vec4 color = palette::kBlue;
  std::function<void(float)> onChanged;
};

struct NumberFieldDesc {
  std::string name = "NumberField";
  Place at = Center(0, 0, 300, 110);
  std::string text;
  std::string placeholder;  // shown, greyed, while the field is empty
  int characterLimit = 9;
  Vec4 color = palette::kWhite;
  Vec4 textColor = palette::kInk;
  std::function<void(const std::string&)> onEndEdit;
};

// A rounded track filled up to the value, with a knob; a touch anywhere on it sets the value.
Slider& MakeSlider(Object& parent, const SliderDesc& d);
// A framed box; a tap focuses it (the frame lights up) and typed digits edit it.
InputField& MakeNumberField(Object& parent, const NumberFieldDesc& d);

}  // namespace platform::ui
