// The game executable given bad files: it says why and stops, or carries on safely; it never
// plays something else in their place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/storage/atomic_file.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Folder : test_support::TempFolder {
  Folder() : TempFolder("quintaro-badfiles-") {}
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

// No playable level (no level list, or one naming no stage or daily gift level): a headless run
// refuses at once with what is missing and where it looked, and a window shows the error screen
// (its picture is taken here) instead of an empty world; both exit 4.
TEST(BadFiles, NoPlayableLevelIsRefusedInsteadOfAnEmptyWorld) {
  Folder dir;
  struct Case {
    const char* name;
    const char* manifest;  // nullptr: no levels.json at all
    const char* missing;
  } cases[] = {
      {"no level list", nullptr, "no stage levels and no daily gift levels"},
      {"an empty list", "{}", "no stage levels and no daily gift levels"},
      {"no daily gift levels", R"({"stageLevels": ["stage_01.json"]})", "no daily gift levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path assets = dir.path / "assets";
    fs::remove_all(assets);
    fs::copy(QUINTARO_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "levels" / "levels.json");
    if (c.manifest) {
      ASSERT_TRUE(platform::WriteFileAtomic(assets / "levels" / "levels.json", std::string(c.manifest)));
    }
    const auto started = std::chrono::steady_clock::now();
    auto r = testsupport::RunProcess({QUINTARO_EXE, "--headless", "--frames", "600", "--asset-dir", assets.string(),
                                      "--data-dir", (dir.path / "data").string()});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "refused at once";
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find(std::string(c.missing) + " in " + (assets / "levels" / "levels.json").string()), std::string::npos)
        << r.err;
  }
  // The screen reads in English with its language file, and with none (a broken install may
  // lack both): its words are its own where their keys cannot be found.
  for (const bool withLanguageFile : {true, false}) {
    SCOPED_TRACE(withLanguageFile ? "with its language file" : "with no language file");
    if (!withLanguageFile) fs::remove(dir.path / "assets" / "localization" / "English.json");
    const auto picture = dir.path / "no_world.png";
    const auto ui = dir.path / "no_world_ui.json";
    fs::remove(picture);
    auto shown = testsupport::RunProcess({"env", "SDL_VIDEODRIVER=offscreen", QUINTARO_EXE, "--window", "540x960",
                                          "--screenshot", picture.string(), "--frames", "20", "--dump-ui", ui.string(),
                                          "--asset-dir", (dir.path / "assets").string(), "--data-dir",
                                          (dir.path / "data").string()});
    EXPECT_EQ(shown.exitCode, 4) << shown.err;
    EXPECT_TRUE(fs::exists(picture));
    const std::string controls = platform::ReadFile(ui).value_or("");
    for (const char* text : {"The game cannot start", "None of its levels could be built", "no daily gift levels", "Quit"})
      EXPECT_NE(controls.find(text), std::string::npos) << text << " not on the screen: " << controls;
  }
}

}  // namespace
