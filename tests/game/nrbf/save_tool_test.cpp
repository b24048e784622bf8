// Drives the quintaro-save binary as support staff would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/nrbf/record_codec.h"
#include "game/nrbf/record_json.h"
#include "game/nrbf/save_file.h"
#include "platform/storage/atomic_file.h"
#include "support/record_cases.h"
#include "support/run_process.h"
#include "support/fifo.h"

namespace fs = std::filesystem;
using testsupport::RunProcess;

namespace {

// Each test gets its own directory, named after the process id and the running test, so tests run
// side by side do not touch each other's files. The name is built in SetUp, once the test is under
// way, because current_test_info() is null outside a running test.
struct ToolTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quintaro-save-tool-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a killed run may have left this directory behind; its old files
    // must not be taken for this test's output. Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Takes args by value because the program's path is inserted in front of them. For write, input
  // carries the JSON; dump needs none.
  testsupport::ProcessResult Tool(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), QUINTARO_SAVE_TOOL);
    return RunProcess(args, input);
  }
};

TEST_F(ToolTest, DumpsBothRecordsAsJsonKeyedByMemberName) {
  const auto save = (dir / "gameSaveData.dat").string();
  ASSERT_TRUE(platform::WriteFileAtomic(save, game::Encode(testsupport::TypicalGameData())));
  auto r = Tool({"dump", save});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto json = nlohmann::json::parse(r.out);
  // Pins the number of members in a dump, so a member added to GameData means changing this count
  // too.
  EXPECT_EQ(json.size(), 25u);
  EXPECT_EQ(json["savedAbGroupAdsName"], "Level3_Ads");
  EXPECT_EQ(json["savedCoinAmount"], 1275);
  EXPECT_EQ(json["savedUnlockedBalls"].size(), 12u);  // the list's entries, not its spare capacity
  EXPECT_EQ(json["savedUnlockedBalls"][3], true);

  game::GameData defaults;
  ASSERT_TRUE(platform::WriteFileAtomic(save, game::Encode(defaults)));
  json = nlohmann::json::parse(Tool({"dump", save}).out);
  // A string or list that was never set comes out as null, which a reader can tell apart from an
  // empty one.
  EXPECT_TRUE(json["savedAbGroupAdsName"].is_null());
  EXPECT_TRUE(json["savedUnlockedCharacters"].is_null());
  EXPECT_EQ(json["savedIsSoundOn"], true);

  const auto cheats = (dir / "cheatSaveData.dat").string();
  // No argument says which record the file holds: the same dump command has to recognise CheatData
  // by itself.
  ASSERT_TRUE(platform::WriteFileAtomic(cheats, game::Encode(game::CheatData{.savedKeysActive = true})));
  json = nlohmann::json::parse(Tool({"dump", cheats}).out);
  EXPECT_EQ(json.size(), 10u);
  EXPECT_EQ(json["savedKeysActive"], true);
}

TEST_F(ToolTest, WritesWhatItDumps) {
  for (const auto& c : testsupport::GameDataCases()) {
    const auto file = (dir / (c.name + ".dat")).string();
    auto r = Tool({"write", file}, game::ToJson(c.record).dump());
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    const auto bytes = platform::ReadFile(file).value();
    const auto saved = game::OpenSaved(file, bytes);
    EXPECT_EQ(saved.digest, game::DigestState::Inside) << c.name;
    auto back = game::Decode<game::GameData>(saved.record);
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(game::ToJson(back.record), game::ToJson(c.record)) << c.name;
  }
  // Members left out take the new-record defaults.
  const auto file = (dir / "partial.dat").string();
  ASSERT_EQ(Tool({"write", file}, R"({"savedCheatsLevelNumber": 12})").exitCode, 0);
  const auto bytes = platform::ReadFile(file).value();
  auto back = game::Decode<game::CheatData>(game::OpenSaved(file, bytes).record);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.record, game::CheatData{.savedCheatsLevelNumber = 12});
}

// Dump checks the digest as the game does, in both forms: a record beside a digest that is not
// its own is printed for a look, and the check fails with the reason.
TEST_F(ToolTest, DumpChecksTheDigest) {
  const auto save = (dir / "gameSaveData.dat").string();
  const std::string record = game::Encode(testsupport::TypicalGameData());
  struct Case {
    const char* name;
    std::string file, beside;  // the file's bytes; FILE.digest's (none when empty)
    bool matches;
  } cases[] = {
      {"digest inside", game::Envelope(record), "", true},
      {"another's digest inside", record + "\nsave digest " + game::DigestOf("other"), "", false},
      {"digest beside", record, game::DigestOf(record), true},
      {"another's digest beside", record, game::DigestOf("other"), false},
      {"no digest", record, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileAtomic(save, c.file));
    fs::remove(save + ".digest");
    if (!c.beside.empty()) {
      ASSERT_TRUE(platform::WriteFileAtomic(save + ".digest", c.beside));
    }
    auto r = Tool({"dump", save});
    EXPECT_EQ(r.exitCode, c.matches ? 0 : 1) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["savedCoinAmount"], 1275);
    EXPECT_EQ(r.err.find("digest does not match") != std::string::npos, !c.matches) << r.err;
  }
}

TEST_F(ToolTest, RefusesBadInputWithOneLineReason) {
  const auto bad = (dir / "bad.dat").string();
  ASSERT_TRUE(platform::WriteFileAtomic(bad, "garbage"));
  // Shared by the write rows, so the single check after the loop covers all of them.
  const auto out = (dir / "out.dat").string();
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string reason;
  };
  // Exit code 1 means the file or JSON was refused, 2 that the command is unknown. 3000000000 is a
  // whole number but lies past INT32_MAX, 2147483647. The row with savedKeysActive and
  // savedCoinAmount mixes members of the two records, so it fits neither.
  const std::vector<Case> cases = {
      {{"dump", bad}, "", 1, "no header record"},
      {{"dump", (dir / "none.dat").string()}, "", 1, "cannot read"},
      {{"write", out}, "{\"savedCoinAmount\": 1, \"savedCoinAmout\": 2}", 1, "unknown member savedCoinAmout"},
      {{"write", out}, "{\"savedCoinAmount\": 3000000000}", 1, "savedCoinAmount must be a whole number"},
      {{"write", out}, "{\"savedUnlockedBalls\": [true, 1]}", 1, "must be an array of booleans"},
      {{"write", out}, "{\"savedKeysActive\": true, \"savedCoinAmount\": 1}", 1, "match neither"},
      {{"write", out}, "{not json", 1, "not valid JSON"},
      {{"frobnicate"}, "", 2, "usage"},
  };
  for (const auto& c : cases) {
    auto r = Tool(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.input;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(out));  // a refused write leaves nothing behind
}

TEST_F(ToolTest, DumpOfAFifoFailsAtOnce) {
  testsupport::Fifo fifo(dir / "gameSaveData.dat");
  testsupport::ProcessResult r;
  // Opening a FIFO that has no writer normally blocks the reader, so the tool has to refuse it by
  // its file type before waiting for data.
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(fifo.path, [&] { r = Tool({"dump", fifo.path.string()}); }));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

}  // namespace
