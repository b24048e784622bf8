// The level check: structure faults are found with their JSON path, and the shipped levels pass
// a fast form of the full check (every designed level, a few procedural seeds).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bot/difficulty.h"
#include "bot/level_check.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace {
using bot::LevelKind;
using nlohmann::json;

// A sound stage level: two passers (the first with the ball), the goal with its net and goal box,
// an end zone under it all.
json Stage() {
  return json::parse(R"({
    "name": "Fixture",
    "components": [{"type": "TheLevel", "medalGoalAmounts": [4, 3, 2]}],
    "children": [
      {"name": "Passers", "children": [
        {"name": "Bob0", "tag": "Bob", "components": [{"type": "Bob", "firstBob": true, "hasBall": true}]},
        {"name": "Bob1", "tag": "Bob", "components": [{"type": "Bob"}]}]},
      {"name": "Goal", "children": [
        {"name": "Net", "tag": "Goal", "collider": {"kind": "box", "size": [1, 1, 1], "trigger": true},
         "children": [{"name": "Floor", "tag": "GoodBox", "collider": {"kind": "box", "size": [1, 0.1, 1]}}]}]},
      {"name": "Props", "children": [
        {"name": "End", "tag": "DeathEnd", "collider": {"kind": "box", "size": [90, 2, 9], "trigger": true}}]}]
  })");
}

TEST(LevelStructure, FindsEachFaultWithItsPath) {
  EXPECT_TRUE(bot::CheckLevelStructure(Stage(), LevelKind::Stage).empty());
  struct Case {
    const char* fault;
    void (*spoil)(json&);
    const char* expected;  // part of the message
  } cases[] = {
      {"no goal", [](json& l) { l["children"] = {l["children"][0]}; l["children"][0]["children"][0]["children"] = {{{"tag", "DeathEnd"}, {"collider", {{"kind", "box"}}}}}; }, "$: needs child 1 (the goal)"},
      {"net untagged", [](json& l) { l["children"][1]["children"][0]["tag"] = "Untagged"; }, "$.children[1].children[0]: the net must be tagged Goal"},
      {"solid net", [](json& l) { l["children"][1]["children"][0]["collider"]["trigger"] = false; }, "must be a trigger"},
      {"two first passers", [](json& l) { l["children"][0]["children"][1]["components"][0] = {{"type", "Bob"}, {"firstBob", true}, {"hasBall", true}}; }, "exactly one first passer, has 2"},
      {"first without ball", [](json& l) { l["children"][0]["children"][0]["components"][0]["hasBall"] = false; }, "starts with the ball"},
      {"passer untagged", [](json& l) { l["children"][0]["children"][1].erase("tag"); }, "$.children[0].children[1]: a passer must be tagged Bob"},
      {"medals out of order", [](json& l) { l["components"][0]["medalGoalAmounts"] = {2, 3, 4}; }, "bronze >= silver >= gold"},
      {"death without collider", [](json& l) { l["children"][1]["children"].push_back({{"name", "Spike"}, {"tag", "Death"}}); }, "tagged Death but has no collider"},
      {"no end zone", [](json& l) { l["children"][2]["children"].clear(); }, "$: needs an end zone"},
      {"no goal box", [](json& l) { l["children"][1]["children"][0]["children"].clear(); }, "needs its goal box"},
      {"ring tagged on the ring", [](json& l) {
         l["children"][2]["children"].push_back({{"name", "Ring"}, {"tag", "CoinRing"}, {"components", {{{"type", "CoinRing"}}}},
                                                 {"collider", {{"kind", "sphere"}, {"radius", 0.8}, {"trigger", true}}}});
       }, "a ring's trigger is tagged Ring"},
      {"pipe without a path", [](json& l) {
         l["children"][2]["children"].push_back({{"name", "Pipe"}, {"tag", "Pipe"},
                                                 {"collider", {{"kind", "box"}, {"size", {1, 1, 1}}, {"trigger", true}}}});
       }, "child 0 holds its path points"},
  };
  for (const auto& k : cases) {
    json level = Stage();
    k.spoil(level);
    const auto problems = bot::CheckLevelStructure(level, LevelKind::Stage);
    ASSERT_EQ(problems.size(), 1u) << k.fault;
    EXPECT_NE(problems[0].find(k.expected), std::string::npos) << k.fault << ": " << problems[0];
  }
  json chunk = json::parse(R"({"children": [{"name": "Exit", "position": [-2, 0, 0]},
      {"name": "Passers", "children": [{"tag": "Bob", "components": [{"type": "Bob"}]}]},
      {"name": "End", "tag": "DeathEnd", "collider": {"kind": "box", "size": [90, 2, 9], "trigger": true}}]})");
  const auto problems = bot::CheckLevelStructure(chunk, LevelKind::Chunk);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("exit point must lie ahead"), std::string::npos);
}

// Members of the wrong type read as absent: the check names the fault instead of throwing.
TEST(LevelStructure, MembersOfTheWrongTypeAreFaultsNotThrows) {
  struct Case {
    const char* fault;
    void (*spoil)(json&);
  } cases[] = {
      {"tag is a list", [](json& l) { l["tag"] = json::array(); }},
      {"net tag is a number", [](json& l) { l["children"][1]["children"][0]["tag"] = 7; }},
      {"component type is an object", [](json& l) { l["children"][0]["children"][0]["components"][0]["type"] = json::object(); }},
      {"firstBob is a string", [](json& l) { l["children"][0]["children"][0]["components"][0]["firstBob"] = "yes"; }},
      {"trigger is null", [](json& l) { l["children"][1]["children"][0]["collider"]["trigger"] = nullptr; }},
      {"net is a list", [](json& l) { l["children"][1]["children"][0] = json::array({1}); }},
      {"goal box tag is a list", [](json& l) { l["children"][1]["children"][0]["children"][0]["tag"] = json::array(); }},
  };
  for (const auto& k : cases) {
    json level = Stage();
    k.spoil(level);
    for (auto kind : {LevelKind::Stage, LevelKind::Daily, LevelKind::ProceduralStart, LevelKind::Chunk}) {
      std::vector<std::string> problems;
      EXPECT_NO_THROW(problems = bot::CheckLevelStructure(level, kind)) << k.fault;
      if (kind == LevelKind::Stage && std::string(k.fault) != "tag is a list") {
        EXPECT_FALSE(problems.empty()) << k.fault;
      }
    }
  }
  EXPECT_NO_THROW(bot::CheckLevelStructure(json::parse(R"({"tag": []})"), LevelKind::Stage));
}

TEST(LevelCheck, EveryShippedLevelIsWonWithinItsBronzeLimit) {
  bot::LevelCheckOptions o;
  o.executable = QUINTARO_EXE;
  o.levelFolder = platform::Paths::AssetPath() + "/levels";
  o.seeds = 24;  // the full check, `make levelcheck`, plays 300
  o.jobs = 4;
  const auto result = bot::RunLevelCheck(o);
  EXPECT_TRUE(result.ok) << result.Table();
  EXPECT_EQ(result.proceduralPlayed, o.seeds);
  // Every designed level was played, not only read.
  int played = 0;
  for (const auto& row : result.rows) played += row.played && row.what.find(".json") != std::string::npos;
  EXPECT_GE(played, 47) << "40 stage and 7 daily gift levels";
}

// A level with a gap between a passer's stand and the floor, narrower than the ball: the ball
// that drops in rests over nothing, where the stuck-ball rule finds no floor. The check finds it.
TEST(LevelCheck, FindsWhereABallWedges) {
  const auto folder = std::filesystem::temp_directory_path() / ("quintaro-wedge-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  json level = json::parse(platform::ReadFile(platform::Paths::AssetPath() + "/levels/test_course.json").value());
  // The first passer's stand spans x -1.1 to 1.1 at y 0.5 - 0.8: a floor 0.4 beyond it, as high.
  level["children"][2]["children"].push_back(
      {{"name", "Floor"}, {"tag", "Platform"}, {"position", {5.5, -0.3, 0}},
       {"collider", {{"kind", "box"}, {"size", {8, 0.5, 2.2}}, {"trigger", false}}}});
  std::ofstream(folder / "wedge.json") << level.dump();
  std::ofstream(folder / "levels.json") << R"({"stageLevels": ["wedge.json"]})";
  bot::LevelCheckOptions o;
  o.executable = QUINTARO_EXE;
  o.levelFolder = folder.string();
  o.seeds = 0;
  o.jobs = 4;
  const auto result = bot::RunLevelCheck(o);
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(result.ok);
  ASSERT_FALSE(result.rows.empty());
  EXPECT_NE(result.rows[0].problem.find("wedged"), std::string::npos) << result.Table();
}

TEST(Difficulty, SpearmanRanksTiesAndBothDirections) {
  struct Case {
    std::vector<double> a, b;
    double rho;
  } cases[] = {
      {{1, 2, 3, 4}, {10, 20, 30, 40}, 1.0},
      {{1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
      {{1, 2, 3, 4}, {1, 1, 2, 2}, 0.894},  // ties share their mean rank
      {{1, 2, 3}, {5, 5, 5}, 0.0},          // no spread: no correlation
  };
  for (const auto& c : cases) EXPECT_NEAR(bot::Spearman(c.a, c.b), c.rho, 0.001);
}

TEST(Difficulty, RunningMeanTakesEachValueWithItsNeighbours) {
  struct Case {
    std::vector<double> in, out;
  } cases[] = {
      {{}, {}},
      {{50}, {50}},
      {{100, 40}, {70, 70}},
      {{100, 100, 40, 100, 100}, {100, 80, 80, 80, 100}},  // one low level reads as a dip, not a cliff
      {{90, 80, 70, 60}, {85, 80, 70, 65}},                // ends average the one neighbour they have
  };
  for (const auto& c : cases) {
    const auto got = bot::RunningMean(c.in);
    ASSERT_EQ(got.size(), c.out.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-9) << i;
  }
}

TEST(Difficulty, StageRangeReadsOneFromToOrOpenEnd) {
  struct Case {
    const char* text;
    bool ok;
    int from, to;
  } cases[] = {
      {"30-40", true, 30, 40}, {"7", true, 7, 7}, {"30-", true, 30, 0},
      {"", false, 0, 0},       {"0-5", false, 0, 0}, {"9-3", false, 0, 0}, {"a-b", false, 0, 0}, {"-5", false, 0, 0},
  };
  for (const auto& c : cases) {
    int from = -1, to = -1;
    EXPECT_EQ(bot::ParseStageRange(c.text, &from, &to), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::pair(from, to), std::pair(c.from, c.to)) << c.text;
    }
  }
}

// A part of the report: only the stages asked for, at their own level numbers, on one route, the
// last stage on to its own count; a range past the last stage is said, not played as an empty report.
TEST(Difficulty, PlaysOnlyThePartAskedFor) {
  const auto folder = std::filesystem::temp_directory_path() / ("quintaro-difficulty-part-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"a.json", "b.json", "c.json"})
    std::filesystem::copy_file(platform::Paths::AssetPath() + "/levels/test_course.json", folder / name);
  std::ofstream(folder / "levels.json") << R"({"stageLevels": ["a.json", "b.json", "c.json"], "dailyRewardLevels": ["a.json"]})";
  bot::DifficultyOptions o;
  o.executable = QUINTARO_EXE;
  o.levelFolder = folder.string();
  o.sigmas = {0.06};
  o.routes = {bot::Route::Next};
  o.games = 2;
  o.playDaily = o.playProcedural = false;
  o.firstStage = 2;
  o.lastStageGames = 5;  // the last stage, which procedural levels are held against, plays on
  o.jobs = 4;
  o.progress = false;
  const auto result = bot::RunDifficulty(o);
  o.firstStage = 4;
  const auto none = bot::RunDifficulty(o);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(result.problem.empty()) << result.problem;
  ASSERT_EQ(result.rows.size(), 2u) << result.Tables();
  EXPECT_EQ(result.rows[0].level, "b");
  EXPECT_EQ(result.rows[0].order, 2);
  EXPECT_EQ(result.rows[0].games, 2);
  EXPECT_EQ(result.rows[1].level, "c");
  EXPECT_EQ(result.rows[1].games, 5);
  for (const auto& r : result.rows) EXPECT_EQ(r.route, bot::Route::Next);
  EXPECT_NE(none.problem.find("names 3"), std::string::npos) << none.problem;
}

// The report on a one-level folder: a row per aim error and route, every game played and
// counted once (the curve's route more often), the medals and deaths adding up, and the JSON carrying the issue's fields.
TEST(Difficulty, PlaysEveryLevelPerAimErrorAndRoute) {
  const auto folder = std::filesystem::temp_directory_path() / ("quintaro-difficulty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(platform::Paths::AssetPath() + "/levels/test_course.json", folder / "course.json");
  std::ofstream(folder / "levels.json") << R"({"stageLevels": ["course.json"]})";
  bot::DifficultyOptions o;
  o.executable = QUINTARO_EXE;
  o.levelFolder = folder.string();
  o.sigmas = {0.06};
  o.games = 3;
  o.curveGames = 4;   // the curve's route at 6 % plays more
  o.unsureGames = 6;  // and more again where one of those 4 was lost
  o.proceduralLevels = 0;
  o.jobs = 4;
  o.progress = false;
  const auto result = bot::RunDifficulty(o);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(result.problem.empty()) << result.problem;
  ASSERT_EQ(result.rows.size(), 2u) << result.Tables();
  for (const auto& r : result.rows) {
    EXPECT_EQ(r.level, "course");
    EXPECT_EQ(r.order, 1);
    if (r.route == bot::Route::Next) {
      EXPECT_TRUE(r.games == 6 || (r.games == 4 && r.won == 4)) << r.games << " games, " << r.won << " won";
    } else {
      EXPECT_EQ(r.games, 3);
    }
    EXPECT_EQ(r.unplayed, 0);
    EXPECT_EQ(r.gold + r.silver + r.bronze, r.won);
    EXPECT_EQ(r.softLocks, 0);
  }
  EXPECT_NE(result.rows[0].route, result.rows[1].route);
  const auto j = result.ToJson();
  for (const char* key : {"level", "order", "kind", "sigma", "route", "games", "won", "deaths", "gold", "silver",
                          "bronze", "loseScreens", "softLocks", "winThrows"})
    EXPECT_TRUE(j["rows"][0].contains(key)) << key;
  for (const auto& row : j["rows"]) EXPECT_EQ(row["winThrows"].size(), row["won"].get<std::size_t>());
  EXPECT_NE(result.Tables().find("the curve"), std::string::npos);
}

}  // namespace
