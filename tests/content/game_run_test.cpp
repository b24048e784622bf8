// The quintaro executable, run as QA runs it, and its save file read back by the runtime's own
// serialiser.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "game/scoring_system.h"
#include "support/game_scene.h"
#include "level/level_manager.h"
#include "platform/storage/atomic_file.h"
#include "support/run_process.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder that lives as long as the object, so an ASSERT that leaves a test early still
// gets its files removed.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id separates test programs running at the same time and the counter separates
    // folders within one program: process 4120 gets quintaro-run-4120-0, then quintaro-run-4120-1.
    path = fs::temp_directory_path() / ("quintaro-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder of this name may be left from a killed run; its
    // contents would spoil a test that needs a fresh start.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static inline int counter = 0;
};

TEST(GameRun, HeadlessRunOnAFreshFolderReportsLevelOneAndWritesNoSave) {
  TempDir dir;
  const auto out = (dir.path / "out.json").string();
  const auto data = (dir.path / "data").string();
  auto run = testsupport::RunProcess(
      {QUINTARO_EXE, "--headless", "--frames", "120", "--seed", "3", "--data-dir", data, "--dump-state", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto text = platform::ReadFile(out);
  ASSERT_TRUE(text);
  auto state = nlohmann::json::parse(*text);
  EXPECT_EQ(state["currentLevel"], 1);
  EXPECT_EQ(state["actualCurrentLevel"], 0);
  EXPECT_EQ(state["uiLevel"], 1);
  EXPECT_EQ(state["score"], 0);
  EXPECT_EQ(state["isSoundOn"], true);
  EXPECT_EQ(state["charactersUnlockedAmount"], 2);
  EXPECT_EQ(state["medalGoalAmounts"].size(), 3u);
  // Only presence is asked for here. It has to be contains(), because operator[] on a non-const
  // json object adds a missing key as null.
  for (const char* key : {"areaColorNumber", "colorNumber", "coinAmount", "keyAmount", "highScore", "runsPlayed",
                          "powerUpsUnlocked", "hasPowerUp", "levelIsProcedural", "rewardAdName",
                          "minLevelPlayedBeforeAd", "isHapticOn", "hasRated", "currentBallSelectedNumber",
                          "unlockedBalls", "skinPercentateUnlockFill", "rewardedVideosWatched"})
    EXPECT_TRUE(state.contains(key)) << key;
  EXPECT_FALSE(fs::exists(data + "/gameSaveData.dat"));
}

TEST(GameRun, BadFlagsAreRefused) {
  // The flag comes last, so no file name follows it.
  auto run = testsupport::RunProcess({QUINTARO_EXE, "--dump-state"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--dump-state needs a file"), std::string::npos);
}

// The runtime's serialiser is the other half of the file's contract: it must read what a real
// run of the game wrote, with the values the game had.
TEST(GameRun, ASaveWrittenByTheGameReadsBackInTheRuntimesSerialiser) {
  TempDir dir;
  // The records' library is named in every file, so the peer must carry that assembly name.
  const auto peer = (dir.path / "Assembly-CSharp.exe").string();
  auto build = testsupport::RunProcess({"mcs", "-nologo", "-out:" + peer, QUINTARO_SAVE_PEER_SOURCE});
  ASSERT_EQ(build.exitCode, 0) << build.out << build.err;

  std::string bytes;
  int runs = 0, highScore = 0, level = 0;
  std::string group;
  {
    testsupport::GameScene scene;
    auto* gm = game::GameManager::gameManager;
    gm->StartGame();
    game::ScoringSystem::scoringSystem->AddScore(23);
    game::LevelManager::levelManager->RestoreCoins(140);
    gm->Die();  // the failed run saves
    gm->StartGame();
    gm->NextLevel(false);  // and so does the won one, before the reload
    runs = gm->runsPlayed;
    highScore = game::ScoringSystem::scoringSystem->highScore;
    level = game::LevelManager::levelManager->currentLevel;
    group = gm->rewardAdName;
    bytes = scene.ReadSaveBytes();
  }
  const auto file = (dir.path / "game.dat").string();
  ASSERT_TRUE(platform::WriteFileAtomic(file, bytes));
  auto read = testsupport::RunProcess({"mono", peer, "read", file});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  auto has = [&](const std::string& line) { return read.out.find("\n" + line + "\n") != std::string::npos; };
  EXPECT_TRUE(has("isCompleted=1")) << read.out;
  EXPECT_TRUE(has("savedCurrentLevel=" + std::to_string(level)));
  EXPECT_TRUE(has("savedActualCurrentLevel=1"));
  EXPECT_TRUE(has("savedRunsPlayed=" + std::to_string(runs)));
  EXPECT_TRUE(has("savedHighScore=" + std::to_string(highScore)));
  EXPECT_TRUE(has("savedCoinAmount=140"));
  EXPECT_TRUE(has("savedIsSoundOn=1"));
  EXPECT_TRUE(has("timesSaved=1"));
  EXPECT_TRUE(has("savedCurrentCharacterUnlockedAmount=2"));
  std::string hex;
  for (unsigned char ch : group) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", ch);
    hex += b;
  }
  EXPECT_TRUE(has("savedAbGroupAdsName=s:" + hex));
  EXPECT_TRUE(has("savedUnlockedBalls=l:12:13:1000000000000000")) << "12 flags, 12 appends and one unlock, capacity 16";
  EXPECT_TRUE(has("savedUnlockedCharacters=l:12:13:1000000000000000"));
}

}  // namespace
