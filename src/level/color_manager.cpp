#include "level/color_manager.h"

#include <algorithm>

#include "level/level_manager.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace game {

platform::Vec4 Gradient::Evaluate(float t) const {
  if (keys.empty()) return platform::Vec4(1.0f);
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const auto& [t0, c0] = keys[i - 1];
      const auto& [t1, c1] = keys[i];
      const float span = t1 - t0;
      // The checks above leave t past t0 here. With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4,
      // a quarter of the way from c0 to c1.
      return span > 0 ? glm::mix(c0, c1, (t - t0) / span) : c1;
    }
  }
  return keys.back().second;
}

namespace {
template <class T>
const T* Entry(const std::vector<T>& list, int index, const char* what) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  platform::Log::Warn(std::string("colour theme ") + std::to_string(index) + " has no " + what);
  return nullptr;
}
}  // namespace

void ColorManager::ChangeColorAtStart() {
  // A saved theme beyond the current set (themes were removed) falls back to the first.
  if (colorNumber >= static_cast<int>(bgColors.size()) || colorNumber < 0) colorNumber = 0;
  if (bgColors.empty()) return;
  platform::RenderSettings::fogColor = bgColors[static_cast<std::size_t>(colorNumber)].Evaluate(1);
  if (playerMat) {
    if (auto* c = Entry(playerColors, colorNumber, "player colour")) playerMat->SetColor(platform::render::Material::kColor, *c);
    if (auto* c = Entry(playerEmissionColors, colorNumber, "player glow"))
      playerMat->SetColor(platform::render::Material::kEmission, *c);
  }
  if (platformMat)
    if (auto* c = Entry(platformColors, colorNumber, "platform colour")) platformMat->SetColor(platform::render::Material::kColor, *c);
  if (groundMat)
    if (auto* c = Entry(groundColors, colorNumber, "ground colour")) groundMat->SetColor(platform::render::Material::kColor, *c);
  if (deadlyGroundMat && colorNumber < static_cast<int>(groundColors.size()))
    deadlyGroundMat->SetColor(platform::render::Material::kColor, groundColors[static_cast<std::size_t>(colorNumber)]);
}

void ColorManager::IncreaseColorNumber() {
  // The count runs from 0 to 3: the fourth call reaches 4, raises uiLevel, changes the theme and
  // starts again at 0.
  areaColorNumber += 1;
  if (areaColorNumber < 4) return;
  if (LevelManager::levelManager) LevelManager::levelManager->uiLevel += 1;
  colorNumber += 1;
  if (colorNumber >= static_cast<int>(bgColors.size())) colorNumber = 0;
  areaColorNumber = 0;
}

}  // namespace game
