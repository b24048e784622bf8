/*
 * Each frame, copies both ends of the active theme's gradient into the sky colours; with no colour
 * manager or an index outside bgColors, the sky keeps its previous colours.
 */
#include "level/background_gradient.h"

#include "level/color_manager.h"
#include "platform/render/camera.h"

namespace game {

void BackgroundGradient::Apply() {
  const auto* colors = ColorManager::colorManager;
  if (!colors || colors->colorNumber < 0 || colors->colorNumber >= static_cast<int>(colors->bgColors.size())) return;
  const Gradient& sky = colors->bgColors[static_cast<std::size_t>(colors->colorNumber)];
  platform::RenderSettings::skyTopColor = sky.Evaluate(0);
  platform::RenderSettings::skyHorizonColor = sky.Evaluate(1);
  platform::RenderSettings::skyBottomColor = sky.Evaluate(1);
}

}  // namespace game
