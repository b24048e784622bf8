// The game executable given bad files: it says why and stops, or carries on safely; it never
// plays something else in their place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/atomic_file.h"
#include "run_process.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path = fs::temp_directory_path() / ("quintaro-badfiles-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A refused --level file used to be logged and Stage 1 played instead, with exit code 0, so an
// autoplay run reported a win for the wrong level.
TEST(BadFiles, ARefusedLevelFileEndsTheRunWithItsReason) {
  Folder dir;
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  } cases[] = {
      {"empty object", "{}", "needs child 0 (the passers)"},
      {"layer past 32 bits", R"({"layer": 4294967296})", "32 bits"},
      {"not JSON", "{ nope", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto level = dir.path / "level.json";
    ASSERT_TRUE(platform::WriteFileAtomic(level, std::string(c.text)));
    auto r = testsupport::RunProcess({QUINTARO_EXE, "--headless", "--autoplay", "1", "--level", level.string(),
                                      "--data-dir", (dir.path / "data").string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

}  // namespace
