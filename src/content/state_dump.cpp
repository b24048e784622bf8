#include "content/state_dump.h"

#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "level/the_level.h"
#include "player/bob.h"
#include "player/player.h"
#include "services/ga_manager.h"
#include "ui/ui_manager.h"

namespace game {

nlohmann::json DumpState() {
  nlohmann::json j = nlohmann::json::object();
  if (auto* l = LevelManager::levelManager) {
    j["currentLevel"] = l->currentLevel;
    j["actualCurrentLevel"] = l->actualCurrentLevel;
    j["uiLevel"] = l->uiLevel;
    j["coinAmount"] = l->Coins();
    j["keyAmount"] = l->keyAmount;
    j["levelIsProcedural"] = l->levelIsProcedural;
    if (auto* built = l->m_CurrentLevel.get())
      j["medalGoalAmounts"] = built->medalGoalAmounts;
    else
      j["medalGoalAmounts"] = nullptr;
    j["level"] = l->level ? nlohmann::json(l->level->name) : nlohmann::json(nullptr);
  }
  if (auto* c = ColorManager::colorManager) {
    j["areaColorNumber"] = c->areaColorNumber;
    j["colorNumber"] = c->colorNumber;
  }
  if (auto* s = ScoringSystem::scoringSystem) {
    j["score"] = s->score;
    j["highScore"] = s->highScore;
  }
  if (auto* g = GameManager::gameManager) {
    j["runsPlayed"] = g->runsPlayed;
    j["powerUpsUnlocked"] = g->powerUpsUnlocked;
    j["hasPowerUp"] = g->hasPowerUp;
    j["rewardAdName"] = g->rewardAdName;
    j["minLevelPlayedBeforeAd"] = g->minLevelPlayedBeforeAd;
    j["hasRated"] = g->hasRated;
    j["gameHasStarted"] = g->gameHasStarted;
  }
  if (auto* s = SettingsManager::settingsManager) {
    j["isSoundOn"] = s->isSoundOn;
    j["isHapticOn"] = s->isHapticOn;
  }
  if (auto* shop = Shop::shop) {
    j["charactersUnlockedAmount"] = shop->charactersUnlockedAmount;
    j["currentBallSelectedNumber"] = shop->currentBallSelectedNumber;
    j["unlockedBalls"] = shop->unlockedBalls.values;
  }
  if (auto* ui = UI_Manager::uiManager) j["skinPercentateUnlockFill"] = ui->skinPercentateUnlockFill;
  if (auto* ga = GA_Manager::gA_Manager) j["rewardedVideosWatched"] = ga->rewardedVideosWatched;
  if (auto* p = Player::player) {
    j["shotAmount"] = p->shotAmount;
    j["dead"] = p->dead;
    j["levelCompleted"] = p->levelCompleted;
    j["hasShot"] = p->hasShot;
    j["bobsHit"] = p->bobsHit.size();
    j["isWarping"] = p->isWarping;
    j["inPipe"] = p->inPipe;
    j["waterBounces"] = p->waterBounces;
    j["obstaclesDestroyed"] = p->obstaclesDestroyed.size();
    // The passer holding (or last holding) the ball, as its place in the level's passers.
    j["currentBob"] = nullptr;
    if (auto* levels = LevelManager::levelManager; levels && levels->level) {
      const auto passers = levels->level->GetComponentsInChildren<Bob>(true);
      for (std::size_t i = 0; i < passers.size(); ++i)
        if (passers[i] == p->currentBob.get()) j["currentBob"] = i;
    }
    const auto at = p->transform().position();
    j["ballPosition"] = {at.x, at.y, at.z};
  }
  return j;
}

}  // namespace game
