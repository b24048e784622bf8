#include "platform/sdk/app_rating.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#include "platform/core/clock.h"
#include "platform/net/open_url.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono;

namespace {

class AppRatingTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quintaro-rating-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> opened;
  void SetUp() override {
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    Settings::ReloadForTests();
    Clock::SetForTests(Clock::TimePoint(seconds(1'700'000'000)));
    AppRating::ResetSessionForTests();
    AppRating::SetStoreId("com.example.quintaro");
    OpenUrl::SetOpenerForTests([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
  }
  void TearDown() override {
    OpenUrl::SetOpenerForTests(nullptr);
    Clock::SetForTests(std::nullopt);
    Settings::ReloadForTests();
    fs::remove_all(dir);
  }
  // A fresh launch: the in-memory state is gone, the stored one is read again.
  static void NewLaunch() {
    AppRating::ResetSessionForTests();
    Settings::ReloadForTests();
    AppRating::CountLaunch();
  }
};

}  // namespace

TEST_F(AppRatingTest, QuietForThreeLaunchesThenAtMostOnceEveryThirtyDays) {
  for (int launch = 1; launch <= 3; ++launch) {
    NewLaunch();
    EXPECT_FALSE(AppRating::TryShow()) << "launch " << launch;
  }
  NewLaunch();
  EXPECT_TRUE(AppRating::TryShow());
  EXPECT_TRUE(AppRating::isShowing());

  // Shown but left unanswered (the app went away): the next ask waits 30 days.
  NewLaunch();
  Clock::AdvanceForTests(hours(24 * 30) - seconds(1));
  EXPECT_FALSE(AppRating::TryShow());
  Clock::AdvanceForTests(seconds(1));
  EXPECT_TRUE(AppRating::TryShow());
  EXPECT_TRUE(opened.empty());
}

TEST_F(AppRatingTest, NeverAgainAfterRatingOrDeclining) {
  for (bool rate : {true, false}) {
    SCOPED_TRACE(rate ? "rated" : "declined");
    Settings::DeleteAll();
    Settings::Save();
    opened.clear();
    for (int i = 0; i < 4; ++i) NewLaunch();
    ASSERT_TRUE(AppRating::TryShow());
    if (rate) AppRating::Rate(); else AppRating::Decline();
    EXPECT_FALSE(AppRating::isShowing());
    EXPECT_EQ(opened, rate ? std::vector<std::string>{"market://details?id=com.example.quintaro"}
                           : std::vector<std::string>{});
    Clock::AdvanceForTests(hours(24 * 365));
    NewLaunch();
    EXPECT_FALSE(AppRating::TryShow());
  }
}

// Stored counts and times at the ends of their type (a damaged store) neither overflow nor stop
// the prompt for good: an old time counts as long ago, one past the clock as just now.
TEST_F(AppRatingTest, ExtremeStoredValuesAreTakenWithinRange) {
  struct Case {
    std::int64_t launches, lastShown;
    bool shows;
  } cases[] = {
      {INT64_MAX, INT64_MIN, true},
      {INT64_MAX, -1, true},
      {INT64_MAX, INT64_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastShown);
    Settings::SetInt(AppRating::kLaunchesKey, c.launches);
    Settings::SetInt(AppRating::kLastShownKey, c.lastShown);
    Settings::Save();
    NewLaunch();
    EXPECT_GT(Settings::GetInt(AppRating::kLaunchesKey), 3);
    EXPECT_EQ(AppRating::TryShow(), c.shows);
  }
}
