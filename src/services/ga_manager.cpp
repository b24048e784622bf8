#include "services/ga_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

void GA_Manager::SendAttribution(const std::string& name) {
  if (attribution) attribution->SendEvent(name);
}

std::string GA_Manager::RunMilestone(int runsPlayed) {
  static constexpr std::array<int, 10> kMilestones{1, 2, 5, 10, 25, 50, 100, 250, 500, 1000};
  for (const int m : kMilestones) {
    if (runsPlayed == m) return "RunsPlayed:" + std::to_string(m);
  }
  return "";
}

void GA_Manager::AddRunPlayedToAnalytics(int level, int runsPlayed) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Start, std::to_string(level));
  if (const std::string milestone = RunMilestone(runsPlayed); !milestone.empty()) platform::Analytics::NewDesignEvent(milestone);
}

void GA_Manager::AddLevelCompletedToAnalytics(int level, int score) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Complete, std::to_string(level), score);
}

void GA_Manager::AddLevelDeathToAnalytics(int level, int score) {
  platform::Analytics::NewProgressionEvent(ProgressionStatus::Fail, std::to_string(level), score);
}

void GA_Manager::SendInterstitialWatched() { SendAttribution("interstitial_watched"); }

void GA_Manager::SendRewardedVideoWatched() {
  SendAttribution("RV_watched");
  rewardedVideosWatched += 1;
  SendRewardedVideosWatched();
}

void GA_Manager::SendRewardedVideosWatched() {
  if (rewardedVideosWatched == 10 || rewardedVideosWatched == 15 || rewardedVideosWatched == 20)
    SendAttribution("RV_watched: " + std::to_string(rewardedVideosWatched));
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
