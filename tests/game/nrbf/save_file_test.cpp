#include "game/nrbf/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/nrbf/record_codec.h"
#include "platform/core/log.h"
#include "record_cases.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("quintaro-save-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string Contents(const fs::path& p) { return platform::ReadFile(p).value_or("<missing>"); }

TEST(SaveFile, SavedRecordsLoadBackAndAMissingFileIsAFirstRun) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  const auto cheats = dir.path / "cheatSaveData.dat";

  auto missing = LoadRecord<GameData>(save);
  EXPECT_EQ(missing.status, LoadStatus::Missing);
  EXPECT_EQ(missing.record, GameData{});
  EXPECT_TRUE(missing.record.savedIsSoundOn);

  ASSERT_TRUE(SaveRecord(save, testsupport::TypicalGameData()));
  CheatData cheat{true, false, true, 2, false, 12, 1, 3, 0, true};
  ASSERT_TRUE(SaveRecord(cheats, cheat));
  auto game = LoadRecord<GameData>(save);
  ASSERT_EQ(game.status, LoadStatus::Loaded) << game.error;
  EXPECT_EQ(game.record, testsupport::TypicalGameData());
  auto loadedCheat = LoadRecord<CheatData>(cheats);
  ASSERT_EQ(loadedCheat.status, LoadStatus::Loaded) << loadedCheat.error;
  EXPECT_EQ(loadedCheat.record, cheat);
}

// The writer process dies after the new bytes are complete in the temporary file and before
// the rename: the previous save must still be there, whole.
TEST(SaveFile, WriterKilledBeforeTheRenameLeavesThePreviousSave) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  GameData before = testsupport::TypicalGameData();
  ASSERT_TRUE(SaveRecord(save, before));

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SetBeforeRenameHookForTests([](const fs::path&, const fs::path&) -> bool {
      ::kill(::getpid(), SIGKILL);
      return true;
    });
    GameData after = before;
    after.savedCoinAmount = 999999;
    SaveRecord(save, after);
    ::_exit(0);  // only reached if the hook did not run
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not stopped mid-save";

  auto loaded = LoadRecord<GameData>(save);
  ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
  EXPECT_EQ(loaded.record, before);
}

TEST(SaveFile, UnreadableFilesAreMovedAsideKeptAndReplacedByAFreshSave) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  const std::string valid = Encode(testsupport::TypicalGameData());
  const std::string firstBad = valid.substr(0, valid.size() / 2);  // a torn file
  const std::string secondBad = "{\"not\": \"a save\"}";

  ASSERT_TRUE(platform::WriteFileAtomic(save, firstBad));
  {
    platform::LogCapture log;
    auto outcome = LoadRecord<GameData>(save);
    EXPECT_EQ(outcome.status, LoadStatus::MovedAside);
    EXPECT_EQ(outcome.record, GameData{});
    EXPECT_NE(outcome.error.find("truncated"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.movedTo, dir.path / "gameSaveData.dat.unreadable");
    EXPECT_TRUE(log.Contains("gameSaveData.dat is unreadable"));
  }
  EXPECT_FALSE(fs::exists(save));
  EXPECT_EQ(Contents(dir.path / "gameSaveData.dat.unreadable"), firstBad);

  // A second bad file does not replace the first one set aside.
  ASSERT_TRUE(platform::WriteFileAtomic(save, secondBad));
  auto again = LoadRecord<GameData>(save);
  EXPECT_EQ(again.status, LoadStatus::MovedAside);
  EXPECT_EQ(again.movedTo, dir.path / "gameSaveData.dat.unreadable.1");
  EXPECT_EQ(Contents(dir.path / "gameSaveData.dat.unreadable"), firstBad);
  EXPECT_EQ(Contents(dir.path / "gameSaveData.dat.unreadable.1"), secondBad);

  // After that the game runs as on a first run, and its next save is a new file.
  EXPECT_EQ(LoadRecord<GameData>(save).status, LoadStatus::Missing);
  GameData fresh;
  fresh.timesSaved = 1;
  ASSERT_TRUE(SaveRecord(save, fresh));
  auto loaded = LoadRecord<GameData>(save);
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.record, fresh);

  // The developer options file is handled the same way, and a save record is not one.
  const auto cheats = dir.path / "cheatSaveData.dat";
  ASSERT_TRUE(platform::WriteFileAtomic(cheats, valid));
  auto cheat = LoadRecord<CheatData>(cheats);
  EXPECT_EQ(cheat.status, LoadStatus::MovedAside);
  EXPECT_EQ(cheat.error, "root is GameManager+GameData, not Cheats+CheatData");
}

}  // namespace
