#include "services/ga_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/scoring_system.h"
#include "level/level_manager.h"
#include "platform/sdk/analytics.h"

namespace game {

namespace {
using platform::ProgressionStatus;

// Float scores go to the service as whole numbers, cut toward zero (and kept in int range).
int Truncated(float score) {
  if (!std::isfinite(score)) return 0;
  const double t = std::trunc(static_cast<double>(score));
  return static_cast<int>(std::clamp<double>(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

std::string GA_Manager::CurrentLevelText() {
  return std::to_string(LevelManager::levelManager ? LevelManager::levelManager->currentLevel : 1);
}

int GA_Manager::CurrentScore() { return ScoringSystem::scoringSystem ? ScoringSystem::scoringSystem->score : 0; }

platform::AttributionInstance& GA_Manager::Attribution() {
  // The instance the service start-up connected, for the same key.
  if (auto* timer = GameTimer::gameTimer; timer && timer->attribution) return *timer->attribution;
  const ServiceKeys keys = GameTimer::gameTimer ? GameTimer::gameTimer->keys : ServiceKeys{};
  return platform::Attribution::GetInstance(keys.attributionApiKey);
}

std::string GA_Manager::RunMilestone(int runsPlayed) {
  static constexpr std::array<int, 10> kMilestones{1, 2, 5, 10, 25, 50, 100, 250, 500, 1000};
  for (const int m : kMilestones) {
    if (runsPlayed == m) return "RunsPlayed:" + std::to_string(m);
  }
  return "";
}

void GA_Manager::AddRunPlayedToAnalytics() {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Start, CurrentLevelText());
  const int runs = GameManager::gameManager ? GameManager::gameManager->runsPlayed : 0;
  if (const std::string milestone = RunMilestone(runs); !milestone.empty()) platform::Analytics::NewDesignEvent(milestone);
}

void GA_Manager::AddLevelCompletedToAnalytics() {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Complete, CurrentLevelText(), CurrentScore());
}

void GA_Manager::AddLevelDeathToAnalytics() {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Fail, CurrentLevelText(), CurrentScore());
}

void GA_Manager::SendInterstitialWatched() { Attribution().SendEvent("interstitial_watched"); }

void GA_Manager::SendRewardedVideoWatched() {
  Attribution().SendEvent("RV_watched");
  rewardedVideosWatched += 1;
  SendRewardedVideosWatched();
}

void GA_Manager::SendRewardedVideosWatched() {
  if (rewardedVideosWatched == 10 || rewardedVideosWatched == 15 || rewardedVideosWatched == 20)
    Attribution().SendEvent("RV_watched: " + std::to_string(rewardedVideosWatched));
}

void GA_Manager::OnGameStarted(const std::string& levelNumber) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Start, levelNumber);
}

void GA_Manager::OnGameFinished(float score) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Complete, "game", Truncated(score));
}

void GA_Manager::OnGameFinished(const std::string& levelNumber, float score) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Complete, levelNumber, Truncated(score));
}

void GA_Manager::OnGameFinished(const std::string& levelNumber, bool levelComplete, float score) {
  platform::Analytics::NewProgressionEvent(levelComplete ? ProgressionStatus::Complete : ProgressionStatus::Fail, levelNumber,
                                           Truncated(score));
}

}  // namespace game
