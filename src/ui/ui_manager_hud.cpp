// What play shows on the HUD, for the layers below the interface.

#include <string>

#include "platform/ui/rect_transform.h"
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"

namespace game {

void UI_Manager::ShowKeys(int count) {
  for (int i = 0; i < count && i < static_cast<int>(keys.size()); ++i) SetActive(keys[static_cast<std::size_t>(i)], true);
}

void UI_Manager::ShowMedalGoals(const std::array<int, 3>& goals) {
  for (std::size_t i = 0; i < goals.size() && i < levelMedalsAmount.size(); ++i)
    if (auto* t = levelMedalsAmount[i].get()) t->text = std::to_string(goals[i]);
}

void UI_Manager::ShowArea(int area) {
  for (int i = 0; i < area && i < static_cast<int>(checkmarks.size()); ++i) SetActive(checkmarks[static_cast<std::size_t>(i)], true);
  if (area < 0 || area >= static_cast<int>(checkmarks.size())) return;
  // Ticks and ring share a parent: the ring takes the tick's place.
  auto* dot = currentDot ? currentDot->GetComponent<platform::RectTransform>() : nullptr;
  auto* mark = checkmarks[static_cast<std::size_t>(area)] ? checkmarks[static_cast<std::size_t>(area)]->GetComponent<platform::RectTransform>()
                                                           : nullptr;
  if (dot && mark) dot->anchoredPosition = mark->anchoredPosition;
}

void UI_Manager::ShowShots(int shots) {
  auto* t = shotsText.get();
  if (!t) return;
  if (shots <= 0) {
    t->SetEnabled(false);
    return;
  }
  t->text = std::to_string(shots);
  if (shots == 1) t->SetEnabled(true);
}

void UI_Manager::LoseMedal(int medal) {
  if (medal < 0) return;
  const auto m = static_cast<std::size_t>(medal);
  SetActiveAt(levelCheckMarks, m, false);
  SetActiveAt(levelXs, m, true);
  SetActiveAt(progressionMedals, m, false);
  if (m > 0) SetActiveAt(progressionMedals, m - 1, true);
}

void UI_Manager::ResetMedals() {
  for (std::size_t i = 0; i < 3; ++i) {
    SetActiveAt(levelCheckMarks, i, true);
    SetActiveAt(levelXs, i, false);
  }
  SetActiveAt(progressionMedals, 2, true);
  SetActiveAt(progressionMedals, 1, false);
  SetActiveAt(progressionMedals, 0, false);
}

void UI_Manager::HideLevelSkip() { SetActive(levelSkip, false); }

void UI_Manager::HideInGameReset() { SetActive(inGameResetButton, false); }

void UI_Manager::OpenGiftBox() {
  if (auto* box = giftBoxAnimator.get()) box->SetBool("Open", true);
}

}  // namespace game
