#include "game/scoring_system.h"

#include "game/cheats.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

namespace game {

void ScoringSystem::AddScore(int amount) {
  score += amount;
  if (UI_Manager::uiManager) UI_Manager::uiManager->UpdateScoreText(score);
}

// The best score moves only here, when a run fails; a run that keeps winning carries on.
void ScoringSystem::ResetScore() {
  auto* ui = UI_Manager::uiManager;
  if (highScore < score) {
    highScore = score;
    if (ui) ui->UpdateHighScoreText(highScore);
  }
  if (GameManager::gameManager) GameManager::gameManager->Save(false);
  if (ui) ui->UpdatePreviousScoreText(score);
  score = 0;
  if (ui) ui->UpdateScoreText(0);
  const bool uiVisible = Cheats::cheats == nullptr || Cheats::cheats->uiVisible;
  if (uiVisible && ui) ui->ToggleMainMenu(true);
}

}  // namespace game
