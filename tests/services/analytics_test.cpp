// Analytics and attribution events: what the game sends at each moment, and the events a real
// headless run of five levels leaves in the data folder, read back by the funnel tool.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "game/scoring_system.h"
#include "level/level_manager.h"
#include "platform/sdk/analytics.h"
#include "platform/storage/atomic_file.h"
#include "services/ga_manager.h"
#include "support/game_scene.h"
#include "support/run_process.h"

namespace {

struct Sent {
  std::vector<std::string> lines;
};

class RecordingAnalytics final : public platform::AnalyticsBackend {
 public:
  explicit RecordingAnalytics(Sent& sent) : sent_(sent) {}
  void Initialize() override {}
  void Progression(platform::ProgressionStatus status, std::string_view level, std::optional<int> score) override {
    sent_.lines.push_back(std::string(platform::ToString(status)) + " " + std::string(level) +
                          (score ? " " + std::to_string(*score) : ""));
  }
  void Design(std::string_view name) override { sent_.lines.push_back("design " + std::string(name)); }
  void SetCustomDimension01(std::string_view value) override { sent_.lines.push_back("dimension " + std::string(value)); }

 private:
  Sent& sent_;
};

class RecordingInstance final : public platform::AttributionInstance {
 public:
  explicit RecordingInstance(Sent& sent) : sent_(sent) {}
  void Connect() override {}
  void SendEvent(std::string_view name) override { sent_.lines.push_back("attribution " + std::string(name)); }

 private:
  Sent& sent_;
};

class RecordingAttribution final : public platform::AttributionBackend {
 public:
  explicit RecordingAttribution(Sent& sent) : instance_(sent) {}
  platform::AttributionInstance& Instance(std::string_view) override { return instance_; }

 private:
  RecordingInstance instance_;
};

TEST(RunMilestones, OnlyTheListedRunCountsSendADesignEvent) {
  const int milestones[] = {1, 2, 5, 10, 25, 50, 100, 250, 500, 1000};
  for (int runs = 0; runs <= 1001; ++runs) {
    const bool listed = std::find(std::begin(milestones), std::end(milestones), runs) != std::end(milestones);
    EXPECT_EQ(game::GA_Manager::RunMilestone(runs), listed ? "RunsPlayed:" + std::to_string(runs) : "") << runs;
  }
}

TEST(GA_Manager, EachMomentSendsItsEventWithTheLevelAndTheScore) {
  Sent sent;
  testsupport::GameScene scene({.before = [&sent](const std::string&) {
    platform::Analytics::SetBackend(std::make_unique<RecordingAnalytics>(sent));
    platform::Attribution::SetBackend(std::make_unique<RecordingAttribution>(sent));
  }});
  auto& ga = *game::GA_Manager::gA_Manager;
  auto& gm = *game::GameManager::gameManager;
  // The fresh install's ad group went to the dimension as the save loaded.
  ASSERT_FALSE(sent.lines.empty());
  EXPECT_EQ(sent.lines.front().rfind("dimension Level", 0), 0u) << sent.lines.front();
  sent.lines.clear();

  game::LevelManager::levelManager->currentLevel = 7;
  game::ScoringSystem::scoringSystem->score = 12;
  gm.runsPlayed = 0;
  gm.StartGame();   // the first run: Start and the first milestone
  ga.AddRunPlayedToAnalytics(7, 2);  // the second run: its milestone
  ga.AddRunPlayedToAnalytics(7, 3);  // the third: its Start alone
  ga.AddLevelDeathToAnalytics(7, 12);
  ga.AddLevelCompletedToAnalytics(7, 12);
  ga.SendInterstitialWatched();
  ga.rewardedVideosWatched = 14;
  ga.SendRewardedVideoWatched();  // the 15th
  ga.SendRewardedVideoWatched();  // the 16th
  ga.OnGameFinished(9.9f);
  ga.OnGameFinished("4", false, -2.5f);
  const std::vector<std::string> expected = {
      "Start 7", "design RunsPlayed:1", "Start 7", "design RunsPlayed:2", "Start 7", "Fail 7 12", "Complete 7 12",
      "attribution interstitial_watched", "attribution RV_watched", "attribution RV_watched: 15", "attribution RV_watched",
      "Complete game 9", "Fail 4 -2"};
  EXPECT_EQ(sent.lines, expected);
  EXPECT_EQ(ga.rewardedVideosWatched, 16);
}

std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(platform::ReadFile(path).value_or(""));
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A level's Complete goes out when the player leaves its win screen for the next level; the
// autoplayer leaves its last level's win screen to the player, so six are played for five.
TEST(AnalyticsEvents, FiveAutoplayedLevelsLeaveAStartAndACompletePerLevelInOrder) {
  const std::string dir = std::filesystem::temp_directory_path() / ("quintaro-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto run = testsupport::RunProcess({QUINTARO_EXE, "--headless", "--autoplay", "6", "--seed", "5", "--data-dir", dir});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::pair<std::string, nlohmann::json>> progression;
  for (const auto& l : Lines(dir + "/analytics.jsonl")) {
    if (l.value("event", "") == "progression") progression.emplace_back(l.value("status", ""), l);
  }
  // Level by level: runs start (a failed one ends in Fail), and one Complete closes the level
  // with the score carried so far.
  int level = 1, lastScore = 0;
  bool started = false;
  for (const auto& [status, l] : progression) {
    ASSERT_EQ(l.value("level", ""), std::to_string(level)) << l.dump();
    if (status == "Start") {
      started = true;
    } else {
      ASSERT_TRUE(started) << "a " << status << " before any Start: " << l.dump();
      ASSERT_TRUE(l.contains("score")) << l.dump();
      if (status == "Complete") {
        EXPECT_GE(l["score"].get<int>(), lastScore);
        lastScore = l["score"].get<int>();
        ++level;
        started = false;
      }
    }
  }
  EXPECT_EQ(level, 6) << "five levels completed, the sixth started";
  EXPECT_GT(lastScore, 0);

  const auto funnel = testsupport::RunProcess({QUINTARO_FUNNEL_EXE, dir});
  ASSERT_EQ(funnel.exitCode, 0) << funnel.err;
  EXPECT_NE(funnel.out.find("1 player"), std::string::npos) << funnel.out;
  for (int l = 1; l <= 5; ++l) {
    // "    3        1      100%         1 ..." : each level reached and finished by the one player.
    const std::regex row("\\n\\s*" + std::to_string(l) + "\\s+1\\s+100%\\s+1\\s");
    EXPECT_TRUE(std::regex_search(funnel.out, row)) << "level " << l << "\n" << funnel.out;
  }
  EXPECT_NE(funnel.out.find("RunsPlayed:1 x1"), std::string::npos) << funnel.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
