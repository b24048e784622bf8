#include "game/nrbf/record_codec.h"

#include <gtest/gtest.h>

#include "game/nrbf/nrbf_reader.h"
#include "platform/storage/atomic_file.h"
#include "record_cases.h"
#include "stream_builder.h"

using namespace game;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using testsupport::Stream;

namespace {

std::string Fixture(const char* name) {
  return platform::ReadFile(std::string(QUINTARO_TEST_DIR) + "/fixtures/" + name).value();
}

// Decode takes the fast path for our own layout; the general reader must see the same record.
template <typename R>
void ExpectRoundTrip(const std::vector<testsupport::NamedCase<R>>& cases) {
  for (const auto& c : cases) {
    const std::string bytes = Encode(c.record);
    auto fast = Decode<R>(bytes);
    ASSERT_TRUE(fast) << c.name << ": " << fast.error;
    EXPECT_EQ(fast.record, c.record) << c.name;
    auto read = nrbf::Read(bytes);
    ASSERT_TRUE(read) << c.name << ": " << read.error;
    auto general = FromGraph<R>(read.graph);
    ASSERT_TRUE(general) << c.name << ": " << general.error;
    EXPECT_EQ(general.record, c.record) << c.name;
  }
}

TEST(RecordCodec, EveryCaseSurvivesARoundTripThroughBothReaders) {
  ExpectRoundTrip(testsupport::GameDataCases());
  ExpectRoundTrip(testsupport::CheatDataCases());
}

// Files written by the runtime's own serialiser, kept in the tree so this holds without it.
TEST(RecordCodec, MatchesFilesWrittenByTheRuntime) {
  const std::string save = Fixture("typical_save.dat");
  auto game = Decode<GameData>(save);
  ASSERT_TRUE(game) << game.error;
  EXPECT_EQ(game.record, testsupport::TypicalGameData());
  EXPECT_EQ(Encode(game.record), save);

  CheatData cheats{true, true, false, 3, false, 12, 2, 1, 0, true};
  const std::string cheatFile = Fixture("typical_cheats.dat");
  auto decoded = Decode<CheatData>(cheatFile);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_EQ(decoded.record, cheats);
  EXPECT_EQ(Encode(cheats), cheatFile);
}

// A record whose class lists its members in another order, with members we do not know and
// without most of ours, written without member types (every value a self-describing record).
TEST(RecordCodec, MapsMembersByNameWhateverTheirOrder) {
  Stream s;
  s.Header().Library(2, "Assembly-CSharp");
  s.UntypedClass(1, "GameManager+GameData",
                 {"savedUnlockedCharacters", "futureMember", "savedCoinAmount", "savedAbGroupAdsName", "isCompleted"}, 2);
  s.Ref(3);
  s.Typed(PrimitiveType::Double).Raw(1.5);
  s.Typed(PrimitiveType::Int32).I32(-40);
  s.String(4, "Level1_Ads");
  s.Typed(PrimitiveType::Boolean).U8(1);
  // The list's own members out of order too, and its array longer than its size.
  s.UntypedClass(3, "System.Collections.Generic.List`1[[System.Boolean, mscorlib]]", {"_version", "_items", "_size"}, 0);
  s.Typed(PrimitiveType::Int32).I32(6).Ref(5).Typed(PrimitiveType::Int32).I32(3);
  s.Bools(5, "101100");
  s.End();

  auto d = Decode<GameData>(s.bytes());
  ASSERT_TRUE(d) << d.error;
  GameData expected;  // new-record defaults, savedIsSoundOn true among them
  expected.isCompleted = true;
  expected.savedCoinAmount = -40;
  expected.savedAbGroupAdsName = "Level1_Ads";
  expected.savedUnlockedCharacters = testsupport::MakeList("101100", 3, 6);
  EXPECT_EQ(d.record, expected);
  EXPECT_EQ(d.record.savedUnlockedCharacters->values, (std::vector<bool>{true, false, true}));
  // Skipped, but named, so the save file can tell a damaged member name from a good record.
  EXPECT_EQ(d.unknownMembers, std::vector<std::string>{"futureMember"});
}

// A stream in our own layout but over the general reader's budget: the fast path must not take
// what the general reader refuses.
TEST(RecordCodec, BothReadersRefuseAListOverTheValueBudget) {
  GameData big;
  big.savedUnlockedBalls.emplace().values.assign(65537, true);
  const std::string bytes = Encode(big);
  EXPECT_FALSE(nrbf::Read(bytes));
  auto d = Decode<GameData>(bytes);
  EXPECT_FALSE(d);
  EXPECT_NE(d.error.find("too many"), std::string::npos) << d.error;
  // Just within the budget both still read it.
  big.savedUnlockedBalls->values.resize(65536 - 25 - 3);
  EXPECT_TRUE(Decode<GameData>(Encode(big)));
  EXPECT_TRUE(nrbf::Read(Encode(big)));
}

TEST(RecordCodec, RefusesRecordsOfTheWrongShape) {
  auto typedRoot = [](const char* cls, std::initializer_list<testsupport::Member> members) {
    Stream s;
    s.Header().Library(2, "Assembly-CSharp").Class(1, cls, members, 2);
    return s;
  };
  const char* kList = "System.Collections.Generic.List`1[[System.Boolean, mscorlib]]";
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"foreign class", typedRoot("Player+Profile", {}).End().bytes(), "root is Player+Profile, not GameManager+GameData"});
  cases.push_back({"the other record", Encode(CheatData{}), "root is Cheats+CheatData"});
  cases.push_back({"Int32 stored as Int64",
                   typedRoot("GameManager+GameData", {{"savedCoinAmount", BinaryType::Primitive, PrimitiveType::Int64}})
                       .Raw(std::int64_t{5}).End().bytes(),
                   "member savedCoinAmount is not an Int32"});
  cases.push_back({"Boolean stored as Int32",
                   typedRoot("GameManager+GameData", {{"isCompleted", BinaryType::Primitive, PrimitiveType::Int32}})
                       .I32(1).End().bytes(),
                   "member isCompleted is not a Boolean"});
  cases.push_back({"list stored as a string",
                   typedRoot("GameManager+GameData", {{"savedUnlockedBalls", BinaryType::String}}).String(3, "x").End().bytes(),
                   "member savedUnlockedBalls is not a list of Boolean"});
  cases.push_back({"string stored as a list",
                   typedRoot("GameManager+GameData", {{"savedAbGroupAdsName", BinaryType::Object}})
                       .UntypedClass(3, kList, {}, 0).End().bytes(),
                   "member savedAbGroupAdsName is not a string"});
  {
    auto s = typedRoot("GameManager+GameData", {{"savedUnlockedBalls", BinaryType::SystemClass, PrimitiveType::None, kList}});
    s.Ref(3).UntypedClass(3, kList, {"_items", "_size", "_version"}, 0);
    s.Ref(4).Typed(PrimitiveType::Int32).I32(5).Typed(PrimitiveType::Int32).I32(0).Bools(4, "1111").End();
    cases.push_back({"list size past its items", s.bytes(), "has _size 5 beyond its 4 items"});
  }
  for (const auto& c : cases) {
    auto d = Decode<GameData>(c.bytes);
    EXPECT_FALSE(d) << c.name;
    EXPECT_NE(d.error.find(c.error), std::string::npos) << c.name << ": got \"" << d.error << "\"";
  }
}

}  // namespace
