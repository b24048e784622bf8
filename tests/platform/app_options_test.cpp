#include <gtest/gtest.h>

#include "platform/app/options.h"

using namespace platform;

TEST(AppOptions, ParsesEveryFlag) {
  const char* argv[] = {"quintaro", "--data-dir", "/tmp/d", "--level", "l.json", "--seed", "42", "--headless",
                        "--autoplay", "3", "--screenshot", "s.png", "--frames", "9", "--window", "720x1280", "--clock-offset", "-3600",
                        "--screenshot-when", "NextLevelButton", "--world-scale", "0.6"};
  auto o = ParseAppOptions(22, argv);
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.levelFile, "l.json");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.autoplayLevels, 3);
  EXPECT_EQ(o.screenshotFile, "s.png");
  EXPECT_EQ(o.frames, 9);
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_EQ(o.clockOffsetSeconds, -3600);
  EXPECT_EQ(o.screenshotWhen, "NextLevelButton");
  EXPECT_FLOAT_EQ(o.worldScale, 0.6f);
}

TEST(AppOptions, RejectsBadInputWithAReason) {
  const struct {
    std::vector<const char*> args;
    const char* fragment;
  } cases[] = {
      {{"q", "--seed"}, "needs a value"},
      {{"q", "--seed", "12x"}, "--seed wants"},
      {{"q", "--window", "100"}, "--window wants"},
      {{"q", "--window", "10x10"}, "--window wants"},
      {{"q", "--autoplay", "-1"}, "--autoplay wants"},
      {{"q", "--frames", "0"}, "--frames wants"},
      {{"q", "--clock-offset", "1.5"}, "--clock-offset wants"},
      {{"q", "--clock-offset", "99999999999"}, "--clock-offset wants"},
      {{"q", "--world-scale", "0.2"}, "--world-scale wants"},
      {{"q", "--world-scale", "half"}, "--world-scale wants"},
      {{"q", "--fly"}, "unknown flag"},
      {{"q", "--screenshot-when", "NextLevelButton"}, "needs --screenshot"},
  };
  for (const auto& c : cases) {
    auto o = ParseAppOptions(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_NE(o.error.find(c.fragment), std::string::npos) << c.args.back() << " gave: " << o.error;
  }
}
