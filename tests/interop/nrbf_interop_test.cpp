// Our save records against the runtime's own binary serialiser, both ways, through the C# peer
// (save_peer.cs, compiled into Assembly-CSharp.exe by the test fixture).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "game/nrbf/record_codec.h"
#include "game/nrbf/save_file.h"
#include "platform/storage/atomic_file.h"
#include "support/record_cases.h"
#include "support/peer_format.h"
#include "support/run_process.h"

namespace fs = std::filesystem;
using namespace game;
using testsupport::Block;
using testsupport::Members;
using testsupport::RunProcess;

namespace {

// name → members, from the peer's read output.
std::map<std::string, std::map<std::string, std::string>> ParseBlocks(const std::string& out) {
  // A line that starts with "record " opens a block named by its last word, and the lines after it
  // are that block's members. Each splits at its first '=', so "a=b=c" gives member a the value
  // b=c. Lines before the first record are dropped.
  std::map<std::string, std::map<std::string, std::string>> blocks;
  std::istringstream in(out);
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.rfind("record ", 0) == 0) {
      current = line.substr(line.rfind(' ') + 1);
      // Indexing alone creates the entry, so a record without members still counts as present.
      blocks[current];
    } else if (line != "end" && !current.empty()) {
      auto eq = line.find('=');
      blocks[current][line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return blocks;
}

// ---- fixture: the runtime writes every case once for the whole suite ------------------------

class Interop : public ::testing::Test {
 protected:
  static inline fs::path dir;

  static void SetUpTestSuite() {
    // The process id keeps test runs going on at the same time out of each other's files, and the
    // removal below clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("quintaro-interop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "theirs");
    fs::create_directories(dir / "ours");
    std::string cases;
    for (const auto& c : testsupport::GameDataCases()) cases += Block("GameData", c.name, c.record);
    for (const auto& c : testsupport::CheatDataCases()) cases += Block("CheatData", c.name, c.record);
    ASSERT_TRUE(platform::WriteFileAtomic(dir / "cases.txt", cases));
    // The peer reads the cases as text and writes one file per case into theirs, before the first
    // test runs.
    auto r = Peer({"write", (dir / "cases.txt").string(), (dir / "theirs").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  static testsupport::ProcessResult Peer(std::vector<std::string> args) {
    // The runtime and the peer's path go in front, so the caller passes only the peer's own
    // arguments.
    args.insert(args.begin(), {NRBF_MONO, NRBF_PEER_EXE});
    return RunProcess(args);
  }

  static std::string Theirs(const std::string& name) {
    // A missing file reads as an empty string, which CheckTheirsMatch reports under the case's
    // name.
    return platform::ReadFile(dir / "theirs" / (name + ".dat")).value_or("");
  }

  template <typename R>
  static void CheckTheirsMatch(const std::vector<testsupport::NamedCase<R>>& cases) {
    for (const auto& c : cases) {
      const std::string theirs = Theirs(c.name);
      ASSERT_FALSE(theirs.empty()) << c.name;
      auto ours = Decode<R>(theirs);
      ASSERT_TRUE(ours) << c.name << ": " << ours.error;
      EXPECT_EQ(ours.record, c.record) << c.name;
      // Equal records alone would not prove equal files, so the bytes are compared as well.
      // EXPECT_TRUE keeps the binary data out of the failure message.
      EXPECT_TRUE(Encode(c.record) == theirs) << c.name << ": our bytes differ from the runtime's";
    }
  }
};

TEST_F(Interop, WeReadWhatTheRuntimeWritesAndWriteTheSameBytes) {
  CheckTheirsMatch(testsupport::GameDataCases());
  CheckTheirsMatch(testsupport::CheatDataCases());
}

TEST_F(Interop, TheRuntimeReadsWhatWeWrite) {
  std::vector<std::string> args = {"read"};
  std::map<std::string, std::map<std::string, std::string>> expected;
  auto add = [&](const auto& cases) {
    for (const auto& c : cases) {
      // As the game saves it: the record, then its digest line, which the runtime's reader
      // never reaches (it stops at the record's end).
      auto file = dir / "ours" / (c.name + ".dat");
      ASSERT_TRUE(game::SaveRecord(file, c.record));
      args.push_back(file.string());
      expected[c.name] = Members(c.record);
    }
  };
  add(testsupport::GameDataCases());
  add(testsupport::CheatDataCases());
  auto r = Peer(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto blocks = ParseBlocks(r.out);
  for (const auto& [name, members] : expected) {
    ASSERT_TRUE(blocks.count(name)) << name << " missing from the runtime's output";
    EXPECT_EQ(blocks[name], members) << name;
  }
}

}  // namespace
