// Level files: the shipped set has the structure the builder needs, and bad files are refused
// with a reason instead of being half-built.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "content/level_json.h"
#include "content/level_library.h"
#include "level/coin.h"
#include "level/key.h"
#include "level/the_level.h"
#include "platform/app/test_app.h"
#include "platform/physics/physics_module.h"
#include "platform/render/mesh_renderer.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "player/bob.h"

namespace {

using platform::Object;

// Counts Bob components at any depth under the object, so it doesn't depend on which child holds
// the passers.
int Passers(const Object& o) { return static_cast<int>(o.GetComponentsInChildren<game::Bob>(true).size()); }

// Builds each template once and checks it the way the level builder will read it.
TEST(LevelFiles, ShippedLevelsHaveTheChildrenTheBuilderReads) {
  const auto lib = game::LevelLibrary::Load(platform::Paths::AssetPath() + "/levels");
  EXPECT_TRUE(lib.errors.empty()) << lib.errors.front();
  ASSERT_GE(lib.stageLevels.size(), 20u);
  ASSERT_EQ(lib.dailyRewardLevels.size(), 7u) << "one for each power-up";
  ASSERT_GE(lib.proceduralChunks.size(), 12u);
  ASSERT_TRUE(lib.proceduralLevelStart);

  platform::TestApp app([] {});
  auto checkGoal = [](Object* goal) {
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->name, "Goal");
    ASSERT_GE(goal->childCount(), 2) << "net and the part that stays";
    EXPECT_GE(goal->child(0)->childCount(), 3) << "the net's child 2 is shown and hidden";
  };
  auto designed = lib.stageLevels;
  designed.insert(designed.end(), lib.dailyRewardLevels.begin(), lib.dailyRewardLevels.end());
  for (const auto& t : designed) {
    SCOPED_TRACE(t->name);
    Object& level = platform::Instantiate(*t, {0, 0, 0});
    auto* theLevel = level.GetComponent<game::TheLevel>();
    ASSERT_NE(theLevel, nullptr);
    const auto& m = theLevel->medalGoalAmounts;
    EXPECT_TRUE(m[0] > m[1] && m[1] >= m[2] && m[2] >= 1) << "bronze allows the most throws: " << m[0] << " " << m[1] << " " << m[2];
    // A silver asking as few throws as gold can never be earned: where bronze leaves room
    // between them, silver has a count of its own.
    if (m[0] - m[2] >= 2) {
      EXPECT_GT(m[1], m[2]) << "silver as gold: " << m[0] << " " << m[1] << " " << m[2];
    }
    ASSERT_GE(level.childCount(), 2);
    checkGoal(level.child(1));
    EXPECT_GE(Passers(level), 2);
    platform::Destroy(level);
  }
  Object& start = platform::Instantiate(*lib.proceduralLevelStart, {0, 0, 0});
  ASSERT_GE(start.childCount(), 3);
  EXPECT_NE(start.child(1)->child(0)->GetComponent<game::Bob>(), nullptr);
  checkGoal(start.child(2));
  EXPECT_NE(start.GetComponent<game::TheLevel>(), nullptr);
  std::vector<int> chunkPassers;
  for (const auto& t : lib.proceduralChunks) {
    Object& chunk = platform::Instantiate(*t, {0, 0, 0});
    ASSERT_GE(chunk.childCount(), 2) << t->name;
    EXPECT_GT(chunk.child(0)->transform().localPosition().x, 0.0f) << "the exit point lies ahead";
    chunkPassers.push_back(chunk.child(1)->childCount());
  }
  // Chunks of one, two and three passers give procedural levels their varied length.
  for (int n : {1, 2, 3}) EXPECT_NE(std::find(chunkPassers.begin(), chunkPassers.end(), n), chunkPassers.end()) << n;
}

// A coin hides itself when something lies up and ahead of it; designed coins must not.
TEST(LevelFiles, ShippedCoinsAreNotBlockedByTheirOwnLevel) {
  const auto lib = game::LevelLibrary::Load(platform::Paths::AssetPath() + "/levels");
  auto all = lib.stageLevels;
  all.insert(all.end(), lib.dailyRewardLevels.begin(), lib.dailyRewardLevels.end());
  all.insert(all.end(), lib.proceduralChunks.begin(), lib.proceduralChunks.end());
  for (const auto& t : all) {
    SCOPED_TRACE(t->name);
    // Each template gets an app of its own, so that colliders of one level can't block the coins
    // of another.
    platform::TestAppOptions o;
    o.setup = [](platform::Engine& e) { e.AddModule(std::make_unique<platform::PhysicsModule>()); };
    // Declared before the app because the scene function writes to it by reference; being older,
    // it is also still there while the app is torn down.
    platform::Ref<Object> level;
    platform::TestApp app([&] { level = &platform::Instantiate(*t, {0, 0, 0}); }, o);
    // The coins need a frame to run their check; before it they would still be as the file left
    // them.
    app.Step(1);
    // The true brings in inactive objects as well. Without it a coin that had hidden itself would
    // drop out of the list, and this check could not fail.
    for (auto* coin : level->GetComponentsInChildren<game::Coin>(true)) EXPECT_TRUE(coin->object().activeSelf()) << coin->object().name;
  }
}

TEST(LevelFiles, KeysStartHiddenAndComponentsGetTheirValues) {
  // This level has no goal and no passers, yet it parses: the parser judges only the form of a
  // file. Whether a level can be played is judged when LevelLibrary loads it, as the manifest test
  // below shows.
  auto result = game::ParseLevelTemplate(R"({
    "name": "L", "components": [{"type": "TheLevel", "medalGoalAmounts": [9, 6, 3]}],
    "children": [
      {"name": "K", "position": [1, 2, 3], "rotation": [0, 90, 0], "shape": {"kind": "box", "material": "key"},
       "components": [{"type": "Key"}]},
      {"name": "Hidden", "active": false, "layer": 8, "tag": "Death"}
    ]})");
  ASSERT_TRUE(result.tmpl) << result.error;
  platform::TestApp app([] {});
  Object& level = platform::Instantiate(*result.tmpl, {0, 0, 0});
  EXPECT_EQ(level.GetComponent<game::TheLevel>()->medalGoalAmounts, (std::array<int, 3>{9, 6, 3}));
  Object& key = *level.child(0);
  EXPECT_EQ(key.transform().localPosition(), platform::Vec3(1, 2, 3));
  // The tolerance leaves room for rounding in the angle's conversion, while the position has to
  // come through exactly.
  EXPECT_NEAR(key.transform().localEulerAngles().y, 90, 1e-3);
  auto* look = key.GetComponent<platform::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(look->enabled());
  // The key is hidden by switching its renderer off, and its mesh field must refer to that same
  // renderer, or the component would have no hold on what is drawn.
  EXPECT_EQ(key.GetComponent<game::Key>()->mesh.get(), look);
  EXPECT_FALSE(level.child(1)->activeSelf());
  EXPECT_EQ(level.child(1)->layer, 8);
  EXPECT_EQ(level.child(1)->tag, "Death");
}

TEST(LevelFiles, BadFilesAreRefusedWithAReason) {
  std::string deep = R"({"name": "x"})";
  // Each pass wraps the text in one more object, which makes 41 nested objects. That is far below
  // the limit on their number, so only the depth rule can refuse it.
  for (int i = 0; i < 40; ++i) deep = R"({"children": [)" + deep + "]}";
  std::string wide = R"({"children": [)";
  // The opposite case: 5000 empty children and the root make 5001 objects, over the 4096 allowed,
  // but only two levels deep. The comma is left out before the first child to keep the JSON valid.
  for (int i = 0; i < 5000; ++i) wide += std::string(i ? "," : "") + "{}";
  wide += "]}";
  struct Case {
    std::string text;
    const char* reason;
  };
  // The large numbers are picked for what a careless conversion would make of them. Cut to 32
  // bits, 4294967296 becomes 0, a valid layer, and 4294967299 becomes 3, which would turn the
  // medals into a valid 3, 2, 1. As floats, 1e39 and 1e300 are beyond the range. The run of spaces
  // is 2 << 20 = 2097152 bytes long, there to meet the size limit.
  const Case cases[] = {
      {"{ not json", "not valid JSON"},
      {"[1, 2]", "must be a JSON object"},
      {R"({"components": [{"type": "Teleporter"}]})", "unknown component Teleporter"},
      {R"({"position": [1, 2]})", "position must be [x, y, z]"},
      {R"({"scale": ["a", 1, 1]})", "scale must hold numbers"},
      {R"({"layer": 40})", "layer must be 0 to 31"},
      {R"({"name": 5})", "name must be a string"},
      {R"({"components": [{"type": "TheLevel", "medalGoalAmounts": [3, 2]}]})", "three numbers"},
      {R"({"components": [{"type": "TheLevel", "medalGoalAmounts": [3, 2, 0.5]}]})", "whole numbers"},
      {R"({"children": {}})", "children must be a list"},
      {deep, "nested deeper"},
      {wide, "more than 4096 objects"},
      {std::string(2 << 20, ' '), "over"},
      {R"({"layer": 4294967296})", "whole number of 32 bits"},
      {R"({"components": [{"type": "TheLevel", "medalGoalAmounts": [4294967299, 2, 1]}]})", "whole numbers"},
      {R"({"body": {"mass": 1e300}})", "mass must be a number up to 1e6"},
      {R"({"position": [0, 1e39, 0]})", "position must hold numbers up to 1e6"},
  };
  for (const Case& c : cases) {
    auto result = game::ParseLevelTemplate(c.text);
    // A refusal has two halves, no template and a stated reason. The reason is looked for as a
    // part of the message, so the words around it are free to change.
    EXPECT_FALSE(result.tmpl) << c.reason;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

// A stage level a player can finish: a first passer with the ball, another passer, the goal,
// an end zone under it all.
const char* kSoundStage = R"({"name": "OK",
    "components": [{"type": "TheLevel", "medalGoalAmounts": [4, 3, 2]}],
    "children": [
      {"name": "Passers", "children": [
        {"name": "Bob0", "tag": "Bob", "components": [{"type": "Bob", "firstBob": true, "hasBall": true}]},
        {"name": "Bob1", "tag": "Bob", "position": [3, 0, 0], "components": [{"type": "Bob"}]}]},
      {"name": "Goal", "position": [6, 0, 0], "children": [
        {"name": "Net", "tag": "Goal", "collider": {"kind": "box", "size": [1, 1, 1], "trigger": true},
         "children": [{"name": "Floor", "tag": "GoodBox", "collider": {"kind": "box", "size": [1, 0.1, 1]}}]}]},
      {"name": "Props", "children": [
        {"name": "End", "tag": "DeathEnd", "collider": {"kind": "box", "size": [90, 2, 9], "trigger": true}}]}]})";

// Well-formed files that cannot be played (nothing in them, no passers, no goal) are refused
// with the bad ones; the good ones stay.
TEST(LevelFiles, AManifestWithBadEntriesKeepsTheGoodOnes) {
  platform::TestApp app([] {});
  const std::string dir = app.dataDir();
  // Six entries, one of them good. The others fail in different ways: a path that leaves the
  // folder, a file the parser refuses, an entry that is no string, and two files that parse but
  // can't be played.
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/levels.json",
                                        std::string(R"({"stageLevels": ["ok.json", "../escape.json", "bad.json", 3,
                                                       "empty.json", "nopassers.json"]})")));
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/ok.json", std::string(kSoundStage)));
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/bad.json", std::string(R"({"layer": -1})")));
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/empty.json", std::string("{}")));
  // Made from the sound level by emptying the passer group alone. The group itself stays as child
  // 0, so the error must be about the missing passers and not about a missing child.
  auto noPassers = nlohmann::json::parse(kSoundStage);
  noPassers["children"][0]["children"] = nlohmann::json::array();
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/nopassers.json", noPassers.dump()));
  const auto lib = game::LevelLibrary::Load(dir);
  ASSERT_EQ(lib.stageLevels.size(), 1u);
  EXPECT_EQ(lib.stageLevels[0]->name, "OK");
  // Errors come in manifest order, one for each refused entry: the escaping path is 0, bad.json 1,
  // the number 2, empty.json 3 and nopassers.json 4. The count is asserted because the next lines
  // index into the list.
  ASSERT_EQ(lib.errors.size(), 5u);
  EXPECT_NE(lib.errors[3].find("needs child 0 (the passers)"), std::string::npos) << lib.errors[3];
  EXPECT_NE(lib.errors[4].find("needs at least one passer"), std::string::npos) << lib.errors[4];
}

}  // namespace
