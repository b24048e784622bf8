/*
 * Exercises the Settings store against a real directory, covering typed values, saving, reloading
 * and recovery from unusable files. Settings is reached through static calls, so its state
 * outlives a test; the fixture points it at a private directory and resets it around each one.
 * ReloadForTests stands in for a restart: values not saved before it are gone.
 */
#include "platform/storage/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "support/fifo.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Process id and test name together keep parallel runs and neighbouring tests out of each
  // other's files.
  fs::path dir = fs::temp_directory_path() /
                 ("quintaro-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    // The path has to be set before the reload, or the store could pick up the previous test's
    // directory.
    Paths::SetPersistentDataPath(dir.string());
    Settings::ReloadForTests();
  }
  void TearDown() override {
    Settings::ReloadForTests();
    fs::remove_all(dir);
  }
  fs::path file() const { return dir / Settings::kFileName; }
};

}  // namespace

TEST_F(SettingsTest, ValuesSurviveSaveAndReload) {
  EXPECT_EQ(Settings::GetString("ViewedGames", "none"), "none");
  Settings::SetString("ViewedGames", "021");
  // 2^40 does not fit in 32 bits, so a narrower integer anywhere on the way to disk and back would
  // show.
  Settings::SetInt("launches", 1LL << 40);
  Settings::SetString("gone", "x");
  Settings::DeleteKey("gone");
  ASSERT_TRUE(Settings::Save());

  Settings::ReloadForTests();
  EXPECT_EQ(Settings::GetString("ViewedGames"), "021");
  EXPECT_EQ(Settings::GetInt("launches"), 1LL << 40);
  EXPECT_FALSE(Settings::HasKey("gone"));
  // A value of the other type reads as the fallback rather than being coerced.
  EXPECT_EQ(Settings::GetInt("ViewedGames", -1), -1);
  EXPECT_EQ(Settings::GetString("launches", "fb"), "fb");
}

TEST_F(SettingsTest, UnsavedChangesAreLostOnReload) {
  Settings::SetString("k", "v");
  Settings::ReloadForTests();
  EXPECT_FALSE(Settings::HasKey("k"));
}

// Each bad file is kept under its own number (none replaces an earlier copy), and the store
// starts empty and saves again.
TEST_F(SettingsTest, BadFilesAreKeptAsideUnderNewNumbersAndStoreStartsEmpty) {
  const std::string deep = "{\"a\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
  // The second entry is valid JSON but an array, not the object of keys a settings file holds.
  const std::vector<std::string> bad = {"{\"a\": ", "[1, 2]", "\xff\xfe garbage", deep};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WriteFileAtomic(file(), bad[i]));
    Settings::ReloadForTests();
    // The capture starts after the reload yet must see the message, so the file has to be read by
    // the first lookup and not by ReloadForTests.
    LogCapture log;
    EXPECT_EQ(Settings::GetString("a", "default"), "default");
    EXPECT_EQ(log.Count("unreadable"), 1);
    EXPECT_FALSE(fs::exists(file()));
    Settings::SetString("a", "fresh");
    ASSERT_TRUE(Settings::Save());
    Settings::ReloadForTests();
    EXPECT_EQ(Settings::GetString("a"), "fresh");
  }
  for (std::size_t i = 0; i < bad.size(); ++i) {
    auto aside = file();
    // The first copy has no number: i = 0 gives ".corrupt" and i = 2 gives ".corrupt.2".
    aside += i == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(i);
    EXPECT_EQ(ReadFile(aside).value_or("missing"), bad[i]);
  }
}

TEST_F(SettingsTest, AFifoInPlaceOfTheFileDoesNotHang) {
  testsupport::Fifo fifo(file());
  // Opening a FIFO normally blocks until the other end is opened, so a plain read or write here
  // could wait forever.
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(file(), [] { return Settings::GetString("a", "default"); }));
  Settings::SetString("a", "b");
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(file(), [] { return Settings::Save(); }));
}
