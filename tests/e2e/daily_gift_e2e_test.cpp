// The daily gift through the game executable: a fresh player's first ten levels, and the timer
// moved from outside with --clock-offset.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game/nrbf/save_file.h"
#include "game_scene.h"
#include "platform/storage/atomic_file.h"
#include "run_process.h"

namespace {
namespace fs = std::filesystem;

// Gives each test its own folder, named by process id and test name. The data folder lasts for the
// whole test, so several calls to Run act as successive launches by one player.
class DailyGiftRun : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quintaro-daily-e2e-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game headless on the data folder and returns its state at exit.
  nlohmann::json Run(std::vector<std::string> flags) {
    std::vector<std::string> argv{QUINTARO_EXE, "--headless", "--seed", "5", "--data-dir", (dir / "data").string(),
                                  "--dump-state", (dir / "state.json").string()};
    // The flags of the single run follow the shared ones, so a test names only what differs.
    argv.insert(argv.end(), flags.begin(), flags.end());
    const auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With exceptions turned off, text that is not JSON gives a discarded value instead of
    // throwing, so the failure shows up in the caller's expectations.
    return nlohmann::json::parse(platform::ReadFile(dir / "state.json").value_or("{}"), nullptr, false);
  }
  // The word "missing" stands for an absent file, so tests can compare contents and existence
  // through one string.
  std::string TimerFile() const { return platform::ReadFile(dir / "data" / "daily.dat").value_or("missing"); }
};

TEST_F(DailyGiftRun, AFreshPlayerGetsTheFireBallOnLevelThreeAndThenPlaysTheStageLevels) {
  const auto state = Run({"--autoplay", "10", "--autoplay-report", (dir / "report.json").string()});
  // An unreadable report becomes an empty array, which then fails the size check below instead of
  // being indexed.
  const auto report = nlohmann::json::parse(platform::ReadFile(dir / "report.json").value_or("[]"), nullptr, false);
  ASSERT_TRUE(report.is_array());
  ASSERT_EQ(report.size(), 10u);
  for (int level = 1; level <= 10; ++level) {
    const auto& row = report[static_cast<std::size_t>(level - 1)];
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(row["level"], level);
    EXPECT_EQ(row["name"], level == 3 ? "Daily Gift 1" : "Stage " + std::to_string(level));
    EXPECT_EQ(row["won"], true);
  }
  EXPECT_EQ(state["powerUpsUnlocked"], 1);
}

TEST_F(DailyGiftRun, TheClockOffsetBringsTheNextGiftADayOnAndNoneWhenSetBack) {
  // Three launches share this save and their order matters: the first writes the timer, the second
  // is a day later, and the third is an hour before the real time.
  game::GameData saved = testsupport::SavedAt(6);
  saved.savedPowerUpsUnlocked = 2;
  ASSERT_TRUE(game::SaveRecord(dir / "data" / "gameSaveData.dat", saved));

  EXPECT_EQ(Run({"--frames", "30"})["powerUpsUnlocked"], 2) << "the first start only writes the timer";
  ASSERT_NE(TimerFile(), "missing");

  // 86400 seconds is exactly one day. The gift raises the count from 2 to 3.
  EXPECT_EQ(Run({"--frames", "30", "--clock-offset", "86400"})["powerUpsUnlocked"], 3);
  const std::string afterGift = TimerFile();

  // Still 3, because the gift of the launch before was saved; this launch neither adds one nor
  // takes it back.
  EXPECT_EQ(Run({"--frames", "30", "--clock-offset", "-3600"})["powerUpsUnlocked"], 3);
  EXPECT_EQ(TimerFile(), afterGift) << "a clock set back writes nothing";
}

}  // namespace
