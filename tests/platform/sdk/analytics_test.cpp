#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/sdk/event_log.h"
#include "platform/storage/paths.h"

namespace fs = std::filesystem;
using namespace platform;
using nlohmann::json;

namespace {

// A line that is cut short or is not JSON makes parse throw, which fails the test.
std::vector<json> ReadLines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // Process id and test name keep test runs that overlap out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("quintaro-analytics-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    Analytics::SetBackend(nullptr);
    Attribution::SetBackend(nullptr);
  }
  void TearDown() override {
    // The backends are let go before the folder that holds their files is deleted.
    Analytics::SetBackend(nullptr);
    Attribution::SetBackend(nullptr);
    fs::remove_all(dir);
  }
};

}  // namespace

TEST_F(AnalyticsTest, AnalyticsLinesCarryTheEventFields) {
  Analytics::Initialize();
  Analytics::SetCustomDimension01("Level3_Ads");
  Analytics::NewProgressionEvent(ProgressionStatus::Start, "1");
  Analytics::NewDesignEvent("RunsPlayed:1");
  Analytics::NewProgressionEvent(ProgressionStatus::Fail, "7", 12);
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, "7", 0);
  Analytics::Backend().Flush();

  auto lines = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 6u);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const auto& l : lines) {
    EXPECT_TRUE(std::regex_match(l.at("time").get<std::string>(), iso)) << l;
    EXPECT_EQ(l.at("session"), EventLog::SessionId());
  }
  EXPECT_EQ(lines[0].at("event"), "initialize");
  EXPECT_EQ(lines[1].at("value"), "Level3_Ads");
  EXPECT_EQ(lines[2], (json{{"time", lines[2]["time"]}, {"session", EventLog::SessionId()}, {"seq", lines[2]["seq"]},
                            {"event", "progression"}, {"status", "Start"}, {"level", "1"}, {"dimension01", "Level3_Ads"}}));
  // Every line's place in the launch, counted across the logs.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].at("seq").get<unsigned long long>(), lines[i - 1].at("seq").get<unsigned long long>());
  EXPECT_EQ(lines[3].at("name"), "RunsPlayed:1");
  EXPECT_EQ(lines[4].at("status"), "Fail");
  EXPECT_EQ(lines[4].at("level"), "7");
  EXPECT_EQ(lines[4].at("score"), 12);
  EXPECT_EQ(lines[5].at("status"), "Complete");
  EXPECT_EQ(lines[5].at("score"), 0) << "a zero score is still sent";
}

TEST_F(AnalyticsTest, AttributionEventsGoThroughOneInstancePerKey) {
  auto& a = Attribution::GetInstance("RQPLNZ7HMCWKD3VJFXEB2YGUTA9SKOMD");
  EXPECT_EQ(&a, &Attribution::GetInstance("RQPLNZ7HMCWKD3VJFXEB2YGUTA9SKOMD"));
  a.SendEvent("early");
  a.Connect();
  a.SendEvent("interstitial_watched");
  a.SendEvent("RV_watched: 10");
  a.Flush();

  auto lines = ReadLines(dir / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].at("beforeConnect"), true);
  EXPECT_EQ(lines[1].at("event"), "connect");
  EXPECT_EQ(lines[2].at("event"), "interstitial_watched");
  EXPECT_FALSE(lines[2].contains("beforeConnect"));
  EXPECT_EQ(lines[3].at("event"), "RV_watched: 10");
  EXPECT_EQ(lines[3].at("apiKey"), "RQPLNZ7HMCWKD3VJFXEB2YGUTA9SKOMD");
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AppendLeavesTheWritingToTheWriterThread) {
  EventLog log("batch.jsonl");
  for (int i = 0; i < 5; ++i) log.Append({{"event", "e"}, {"i", i}});
  // A small batch is still queued: the caller returned without touching the disk.
  EXPECT_FALSE(fs::exists(log.path()));
  for (int i = 5; i < 1000; ++i) log.Append({{"event", "e"}, {"i", i}});
  // Returns only when the queue is on disk; without it the read below could find fewer than 1000
  // lines.
  log.Flush();
  auto lines = ReadLines(log.path());
  ASSERT_EQ(lines.size(), 1000u);
  // Line i must hold event i, so the batches keep the order of the Append calls.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(lines[static_cast<std::size_t>(i)].at("i"), i);
  EXPECT_EQ(log.dropped(), 0u);
}
