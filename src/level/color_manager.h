#pragma once
// Levels come in areas of four. Counts the position of the level in its area, advances the
// displayed level number when an area is done, and gives each area a colour theme applied to
// the shared materials and the fog at every scene start. Themes cycle.

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/core/ref.h"

namespace game {

// Colour keys over 0..1, evaluated linearly between them.
struct Gradient {
  std::vector<std::pair<float, platform::Vec4>> keys;  // sorted by time
  platform::Vec4 Evaluate(float t) const;
};

class ColorManager : public platform::Component {
 public:
  static inline ColorManager* colorManager = nullptr;

  std::vector<Gradient> bgColors;
  std::vector<platform::Vec4> playerColors;
  std::vector<platform::Vec4> playerEmissionColors;
  std::vector<platform::Vec4> platformColors;
  std::vector<platform::Vec4> groundColors;
  platform::Ref<platform::Component> bgGradient;
  int colorNumber = 0;
  int areaColorNumber = 0;
  platform::render::MaterialPtr playerMat;
  platform::render::MaterialPtr groundMat;
  platform::render::MaterialPtr platformMat;
  platform::render::MaterialPtr deadlyGroundMat;  // the ground's colour, on a floor that kills

  void OnCreate() override { colorManager = this; }
  void OnDestroy() override {
    if (colorManager == this) colorManager = nullptr;
  }

  void ChangeColorAtStart();
  void IncreaseColorNumber();
};

}  // namespace game
