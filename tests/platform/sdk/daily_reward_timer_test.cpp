#include "platform/sdk/daily_reward_timer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono;

namespace {

// The device-local date and time, as the state file records it.
std::string LocalString(Clock::TimePoint t) {
  // Goes through localtime_r because the file stores local time, not UTC. Milliseconds are always
  // written as .000, so only times on a whole second survive the trip; the ones used here are.
  const std::time_t tt = system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000", &tm);
  return buf;
}

class DailyRewardTimerTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("quintaro-daily-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const Clock::TimePoint start = Clock::TimePoint(seconds(1'714'557'600));  // a fixed afternoon
  void SetUp() override {
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    // The clock stands still until a test moves it, so a time the timer stored can be compared
    // exactly with Clock::Now().
    Clock::SetForTests(start);
  }
  void TearDown() override {
    Clock::SetForTests(std::nullopt);
    fs::remove_all(dir);
  }
  fs::path file() const { return dir / "daily.dat"; }
};

}  // namespace

TEST_F(DailyRewardTimerTest, ElapsedTimeRules) {
  // The callback gets the count as it was, and the count then rises by one: 3 fires as 3 and
  // becomes 4. After the last day, 6, it goes to 1 and not to 0. A streak broken by five days
  // fires as 1 and leaves 2, whatever the count was before.
  struct Case {
    const char* name;
    seconds elapsed;
    int dayBefore;
    std::vector<int> fired;
    int dayAfter;
  } cases[] = {
      {"one second short of a day", seconds(86399), 0, {}, 0},
      {"exactly a day", seconds(86400), 0, {0}, 1},
      {"a day and a half", seconds(129600), 3, {3}, 4},
      {"end of the cycle wraps", seconds(90000), 6, {6}, 1},
      {"five days restart the streak", hours(24 * 5), 4, {1}, 2},
      {"clock set back an hour", -hours(1), 2, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case without a file, so the first timer below goes through a real first start.
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    Clock::SetForTests(start);
    {
      DailyRewardTimer first("daily", 6);  // first start: writes the file with now and 0
      ASSERT_TRUE(fs::exists(file()));
      EXPECT_EQ(first.day(), 0);
    }
    // For day 0 the file from the first start is used as it is; other counts are written by hand
    // with the same start time.
    if (c.dayBefore != 0) {
      ASSERT_TRUE(WriteFileAtomic(file(), "{\"time\":\"" + LocalString(start) + "\",\"dia\":" +
                                              std::to_string(c.dayBefore) + "}"));
    }
    const auto before = ReadFile(file()).value();
    Clock::AdvanceForTests(c.elapsed);

    DailyRewardTimer timer("daily", 6);
    std::vector<int> fired;
    timer.AddCallback([&](int day) { fired.push_back(day); });
    timer.Check();
    // Firing moves the stored time to now, so with the clock standing still this call sees no time
    // elapsed.
    timer.Check();  // at most once per call, and not twice for the same elapsed time
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(timer.day(), c.dayAfter);
    if (c.fired.empty()) {
      EXPECT_EQ(ReadFile(file()).value(), before) << "nothing is written when nothing fires";
    } else {
      DailyRewardTimer reread("daily", 6);
      EXPECT_EQ(reread.day(), c.dayAfter);
      // The stored time is the moment of firing, not the old time plus one day: after a day and a
      // half, the extra half day does not count towards the next gift.
      EXPECT_EQ(reread.lastTimeLocalMs(), DailyRewardTimer::LocalMs(Clock::Now()));
    }
  }
}

TEST_F(DailyRewardTimerTest, UnreadableFileCountsAsFirstStartAndIsKeptAside) {
  // Each bad file gets its own copy: a later one never replaces an earlier one.
  int copies = 0;
  // Among the bad files are a time that is a number, a time that is no date, and bytes that are
  // not JSON.
  for (const char* bad : {"", "{\"time\": 5, \"dia\": 1}", "{\"time\":\"yesterday\",\"dia\":1}", "\x01\x02garbage"}) {
    SCOPED_TRACE(bad);
    // The first copy has no number and later ones get .1, .2 and so on, so the fourth round
    // expects daily.dat.unreadable.3.
    const std::string aside = "daily.dat.unreadable" + (copies ? "." + std::to_string(copies) : std::string());
    ++copies;
    ASSERT_TRUE(WriteFileAtomic(file(), bad));
    // Must exist before the timer, because the file is read and the message logged in the
    // constructor.
    LogCapture log;
    DailyRewardTimer timer("daily", 6);
    EXPECT_EQ(timer.day(), 0);
    EXPECT_EQ(timer.lastTimeLocalMs(), DailyRewardTimer::LocalMs(Clock::Now()));
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_EQ(ReadFile(dir / aside).value_or("missing"), bad);
    // The fresh state was written at once and reads back.
    DailyRewardTimer again("daily", 6);
    EXPECT_EQ(again.lastTimeLocalMs(), timer.lastTimeLocalMs());
  }
}

// Damaged values in a readable file: the counter restarts at 1 rather than overflowing or being
// passed on. A last firing ahead of the clock is the clock set back, and is kept.
TEST_F(DailyRewardTimerTest, OutOfRangeStateIsRepairedOnLoad) {
  struct Case {
    const char* name;
    std::string time;
    long long dia;
    int dayAfterLoad;
    bool firesAfterADay;
  } cases[] = {
      {"largest day count", LocalString(start - hours(1)), 2147483647LL, 1, true},
      {"negative day count", LocalString(start - hours(1)), -5, 1, true},
      {"day count beyond 32 bits", LocalString(start - hours(1)), 1LL << 40, 1, true},
      {"last firing a year ahead (clock set back a year)", LocalString(start + hours(24 * 365)), 2, 2, false},
      {"last firing a week ahead (clock set back)", LocalString(start + hours(24 * 7)), 2, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::SetForTests(start);
    ASSERT_TRUE(WriteFileAtomic(file(), "{\"time\":\"" + c.time + "\",\"dia\":" + std::to_string(c.dia) + "}"));
    LogCapture log;
    DailyRewardTimer timer("daily", 6);
    EXPECT_EQ(timer.day(), c.dayAfterLoad);
    std::vector<int> fired;
    timer.AddCallback([&](int day) { fired.push_back(day); });
    Clock::AdvanceForTests(hours(24));
    DailyRewardTimer later("daily", 6);
    later.AddCallback([&](int day) { fired.push_back(day); });
    later.Check();
    EXPECT_EQ(!fired.empty(), c.firesAfterADay);
    for (int day : fired) EXPECT_TRUE(day >= 0 && day <= 6) << day;
  }
}

// The clock set back, by however much, keeps the last firing where it was: nothing fires and
// nothing is written while the clock is back, and once it is put right the next gift comes a
// day after the last one, not at once.
TEST_F(DailyRewardTimerTest, AClockSetBackNeverMovesTheLastFiringIntoThePast) {
  for (const auto back : {hours(1), hours(24), hours(24 * 31), hours(24 * 365)}) {
    SCOPED_TRACE(std::to_string(back.count()) + " hours back");
    fs::remove_all(dir);
    Paths::SetPersistentDataPath(dir.string());
    Clock::SetForTests(start);
    { DailyRewardTimer first("daily", 6); }
    auto firingsAt = [&](Clock::TimePoint now) {
      Clock::SetForTests(now);
      DailyRewardTimer timer("daily", 6);
      int fired = 0;
      timer.AddCallback([&](int) { ++fired; });
      timer.Check();
      return fired;
    };
    const auto fired = start + hours(24);
    ASSERT_EQ(firingsAt(fired), 1);
    const std::string afterFiring = ReadFile(file()).value();
    EXPECT_EQ(firingsAt(fired - back), 0);
    EXPECT_EQ(ReadFile(file()).value(), afterFiring) << "nothing written while the clock is back";
    EXPECT_EQ(firingsAt(fired + hours(1)), 0) << "the clock put right grants nothing early";
    EXPECT_EQ(ReadFile(file()).value(), afterFiring);
    EXPECT_EQ(firingsAt(fired + hours(24)), 1) << "a day after the last firing";
  }
}

// A firing marked pending is written with it and read back by the next timer until cleared;
// files without the member (all earlier ones) have nothing pending.
TEST_F(DailyRewardTimerTest, APendingFiringOutlivesTheTimerUntilCleared) {
  { DailyRewardTimer first("daily", 6); }
  EXPECT_EQ(ReadFile(file()).value().find("pending"), std::string::npos);
  Clock::AdvanceForTests(hours(24));
  {
    DailyRewardTimer timer("daily", 6);
    EXPECT_EQ(timer.pending(), 0);
    timer.AddCallback([&](int) { timer.MarkPending(3); });
    timer.Check();
  }
  DailyRewardTimer next("daily", 6);
  EXPECT_EQ(next.pending(), 3);
  next.ClearPending();
  EXPECT_EQ(DailyRewardTimer("daily", 6).pending(), 0);
  for (const char* bad : {"-2", "\"3\"", "99999999999"}) {
    ASSERT_TRUE(WriteFileAtomic(file(), "{\"time\":\"" + LocalString(start) + "\",\"dia\":1,\"pending\":" + bad + "}"));
    EXPECT_EQ(DailyRewardTimer("daily", 6).pending(), 0) << bad;
  }
}
