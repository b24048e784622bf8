#include "game/nrbf/save_file.h"

#include <gtest/gtest.h>
#include <climits>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/nrbf/record_codec.h"
#include "platform/core/log.h"
#include "support/record_cases.h"
#include "support/fifo.h"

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

// A save we wrote carries its digest inside; damage to it (a flipped bit in a member name or a
// value) is noticed, the file is kept aside and the save before it is used. A file without
// digest, as the runtime writes them, is judged by its contents: an unknown member name still
// gives it away. The file is exactly the record's encoding followed by the digest line.
TEST(SaveFile, DamagedSavesAreKeptAsideAndThePreviousSaveIsUsed) {
  GameData older = testsupport::TypicalGameData();
  GameData newer = older;
  newer.savedCurrentLevel = older.savedCurrentLevel + 1;
  newer.savedCoinAmount = older.savedCoinAmount + 40;
  auto flipInName = [](std::string b) {
    b[b.find("savedCurrentLevel")] ^= 0x01;  // 's' becomes 'r'
    return b;
  };
  auto flipInValue = [](std::string b) {
    b[b.find(std::string("\x23\x05\0\0", 4))] ^= 0x01;  // 1315 coins become 1314: still a fine record
    return b;
  };
  struct Case {
    const char* name;
    std::string (*damage)(std::string);
    bool keepDigest;
  } cases[] = {
      {"member name, with digest", +flipInName, true},
      {"member name, without digest", +flipInName, false},
      {"value, with digest", +flipInValue, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto save = dir.path / "gameSaveData.dat";
    ASSERT_TRUE(SaveRecord(save, older));
    ASSERT_TRUE(SaveRecord(save, newer));
    EXPECT_EQ(Contents(save), Encode(newer) + "\nsave digest " + DigestOf(Encode(newer)));
    EXPECT_FALSE(fs::exists(DigestPath(save)));
    EXPECT_EQ(Contents(PreviousPath(save)), Envelope(Encode(older)));

    const std::string damaged = c.damage(c.keepDigest ? Contents(save) : Encode(newer));
    ASSERT_TRUE(platform::WriteFileAtomic(save, damaged));
    platform::LogCapture log;
    auto outcome = LoadRecord<GameData>(save);
    ASSERT_EQ(outcome.status, LoadStatus::Loaded) << outcome.error;
    EXPECT_TRUE(outcome.fromPrevious);
    EXPECT_EQ(outcome.record, older);
    EXPECT_EQ(Contents(dir.path / "gameSaveData.dat.unreadable"), damaged);
    EXPECT_EQ(log.Count("using the previous save"), 1);

    // The next save starts from the previous one and does not rotate the damage in.
    ASSERT_TRUE(SaveRecord(save, newer));
    EXPECT_EQ(Contents(PreviousPath(save)), Envelope(Encode(older)));
  }
}

// The older two-file form (the record, its digest in NAME.digest) still loads, including the
// state a save stopped between its two renames left: the new record beside the digest of the
// one it replaced. A digest beside an envelope is a leftover and is not read.
TEST(SaveFile, TheOlderTwoFileFormAndTheRuntimesFilesStillLoad) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  // The runtime's own file, as it is: no digest beside it.
  const auto runtimeFile = platform::ReadFile(std::string(QUINTARO_TEST_DIR) + "/fixtures/typical_save.dat").value();
  ASSERT_TRUE(platform::WriteFileAtomic(save, runtimeFile));
  auto loaded = LoadRecord<GameData>(save);
  ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.error;
  EXPECT_FALSE(loaded.fromPrevious);

  GameData older = loaded.record, newer = loaded.record;
  newer.savedCurrentLevel += 1;
  const std::string olderBytes = Encode(older), newerBytes = Encode(newer);
  struct Case {
    const char* name;
    std::string digest;  // of NAME.digest beside the new record
    bool used;           // the new record is the one loaded
  } cases[] = {
      {"its own digest", DigestOf(newerBytes), true},
      {"stopped before its digest", DigestOf(olderBytes), true},
      {"a foreign digest", DigestOf("something else"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileAtomic(PreviousPath(save), olderBytes));
    ASSERT_TRUE(platform::WriteFileAtomic(save, newerBytes));
    ASSERT_TRUE(platform::WriteFileAtomic(DigestPath(save), c.digest));
    auto outcome = LoadRecord<GameData>(save);
    ASSERT_EQ(outcome.status, LoadStatus::Loaded) << outcome.error;
    EXPECT_EQ(outcome.record, c.used ? newer : older);
    EXPECT_EQ(outcome.fromPrevious, !c.used);
    // The next save turns it into one file with its digest inside, and the older digest goes.
    ASSERT_TRUE(SaveRecord(save, newer));
    EXPECT_EQ(Contents(save), Envelope(newerBytes));
    EXPECT_FALSE(fs::exists(DigestPath(save)));
    for (const auto& stale : {save.string() + ".unreadable", save.string() + ".digest.unreadable", DigestPath(PreviousPath(save)).string()})
      fs::remove(stale);
  }
  // A leftover digest beside a save in the new form changes nothing.
  ASSERT_TRUE(platform::WriteFileAtomic(DigestPath(save), DigestOf("something else")));
  auto again = LoadRecord<GameData>(save);
  ASSERT_EQ(again.status, LoadStatus::Loaded) << again.error;
  EXPECT_FALSE(again.fromPrevious);
  EXPECT_EQ(again.record, newer);
}

// The envelope is told from damage: a digest line that is not the record's is damage, and so
// is a record with bytes after it that are no digest line.
TEST(SaveFile, TheDigestInsideTheFileIsChecked) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  const std::string record = Encode(testsupport::TypicalGameData());
  const std::string file = Envelope(record);
  ASSERT_EQ(file.substr(0, record.size()), record);
  enum Used { Itself, KeptAside, Fresh };
  struct Case {
    const char* name;
    std::string bytes;
    DigestState digest;
    Used used;
  } cases[] = {
      {"whole", file, DigestState::Inside, Itself},
      {"record without envelope", record, DigestState::None, Itself},
      // Damage by its digest, but a whole record: with nothing better, it is still progress.
      {"another record's digest", record + "\nsave digest " + DigestOf("other"), DigestState::Mismatch, KeptAside},
      {"digest line cut short", file.substr(0, file.size() - 3), DigestState::None, Fresh},
      {"record cut, digest whole", record.substr(1) + "\nsave digest " + DigestOf(record), DigestState::Mismatch, Fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenSaved(save, c.bytes).digest, c.digest);
    ASSERT_TRUE(platform::WriteFileAtomic(save, c.bytes));
    auto outcome = LoadRecord<GameData>(save);
    EXPECT_EQ(outcome.status, c.used == Fresh ? LoadStatus::MovedAside : LoadStatus::Loaded) << outcome.error;
    EXPECT_EQ(outcome.fromKeptAside.empty(), c.used != KeptAside);
    if (c.used != Fresh) {
      EXPECT_EQ(outcome.record, testsupport::TypicalGameData());
    }
    EXPECT_EQ(fs::exists(save), c.used == Itself);
    ASSERT_TRUE(DeleteRecord(save));
  }
}

// With no readable save left, the newest copy kept aside that holds a whole record is used (a
// digest that is not its own does not stop it), and the log names it; Delete takes them all.
TEST(SaveFile, ProgressKeptAsideIsUsedWhenNoReadableSaveIsLeft) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  GameData older = testsupport::TypicalGameData(), newer = older;
  newer.savedCurrentLevel += 3;
  // An earlier start kept two copies aside: an older whole one and a newer one whose digest
  // is another's (what a second game on the folder used to leave).
  ASSERT_TRUE(platform::WriteFileAtomic(dir.path / "gameSaveData.dat.unreadable", Envelope(Encode(older))));
  ASSERT_TRUE(platform::WriteFileAtomic(dir.path / "gameSaveData.dat.unreadable.1",
                                        Encode(newer) + "\nsave digest " + DigestOf("another save")));
  ASSERT_TRUE(platform::WriteFileAtomic(dir.path / "gameSaveData.dat.previous.unreadable", std::string("torn")));
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(dir.path / "gameSaveData.dat.unreadable", now - std::chrono::hours(2));
  fs::last_write_time(dir.path / "gameSaveData.dat.unreadable.1", now - std::chrono::hours(1));
  {
    platform::LogCapture log;
    auto outcome = LoadRecord<GameData>(save);  // no save, no previous: only what was kept aside
    ASSERT_EQ(outcome.status, LoadStatus::Loaded) << outcome.error;
    EXPECT_EQ(outcome.record, newer);
    EXPECT_EQ(outcome.fromKeptAside, dir.path / "gameSaveData.dat.unreadable.1");
    EXPECT_TRUE(log.Contains("using the progress kept aside in gameSaveData.dat.unreadable.1"));
  }
  // The save and the previous one unreadable (here: folders in their place) come to the same.
  fs::create_directories(save);
  fs::create_directories(PreviousPath(save));
  auto outcome = LoadRecord<GameData>(save);
  ASSERT_EQ(outcome.status, LoadStatus::Loaded) << outcome.error;
  EXPECT_EQ(outcome.record, newer);
  fs::remove_all(save);
  fs::remove_all(PreviousPath(save));
  for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());

  ASSERT_TRUE(platform::WriteFileAtomic(dir.path / "gameSaveData.dat.unreadable", Envelope(Encode(older))));
  ASSERT_TRUE(SaveRecord(save, newer));
  ASSERT_TRUE(DeleteRecord(save));
  EXPECT_TRUE(fs::is_empty(dir.path));
  EXPECT_EQ(LoadRecord<GameData>(save).status, LoadStatus::Missing);
}

// Values out of range look like damage; with no better save at hand they are clamped (one log
// line each) rather than thrown away, so no later arithmetic on them overflows.
TEST(SaveFile, OutOfRangeValuesPreferThePreviousSaveElseAreClamped) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  GameData extreme = testsupport::TypicalGameData();
  extreme.savedCurrentLevel = INT32_MIN;
  extreme.savedActualCurrentLevel = INT32_MIN;
  extreme.savedCoinAmount = INT32_MAX;
  extreme.savedKeysAmount = -1;
  extreme.savedCurrentCharacterUnlockedAmount = INT32_MIN;
  extreme.savedRunsPlayed = INT32_MAX;
  ASSERT_TRUE(SaveRecord(save, extreme));
  {
    platform::LogCapture log;
    auto outcome = LoadRecord<GameData>(save);
    ASSERT_EQ(outcome.status, LoadStatus::Loaded) << outcome.error;
    EXPECT_EQ(outcome.clamped.size(), 6u);
    EXPECT_EQ(log.Count("is outside"), 6);
    EXPECT_EQ(outcome.record.savedCurrentLevel, 0);
    EXPECT_EQ(outcome.record.savedActualCurrentLevel, 0);
    EXPECT_EQ(outcome.record.savedKeysAmount, 0);
    EXPECT_EQ(outcome.record.savedCurrentCharacterUnlockedAmount, 0);
    EXPECT_LT(outcome.record.savedCoinAmount, INT32_MAX / 2);
    EXPECT_LT(outcome.record.savedRunsPlayed, INT32_MAX / 2);
  }
  TempDir second;
  const auto other = second.path / "gameSaveData.dat";
  ASSERT_TRUE(SaveRecord(other, testsupport::TypicalGameData()));
  ASSERT_TRUE(SaveRecord(other, extreme));
  auto outcome = LoadRecord<GameData>(other);
  EXPECT_TRUE(outcome.fromPrevious);
  EXPECT_EQ(outcome.record, testsupport::TypicalGameData());
  EXPECT_TRUE(fs::exists(second.path / "gameSaveData.dat.unreadable"));
}

// A FIFO where the save should be: refused at once and kept aside, not read for ever.
TEST(SaveFile, AFifoInPlaceOfTheSaveIsKeptAsideWithoutBlocking) {
  TempDir dir;
  const auto save = dir.path / "gameSaveData.dat";
  ::mkfifo(save.c_str(), 0644);
  LoadOutcome<GameData> outcome;
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(save, [&] { outcome = LoadRecord<GameData>(save); }));
  EXPECT_EQ(outcome.status, LoadStatus::MovedAside);
  EXPECT_FALSE(fs::exists(save));
}

}  // namespace
