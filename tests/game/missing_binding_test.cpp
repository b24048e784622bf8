// A button whose controller is missing says what is missing and where in the log, instead of
// doing nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/cheats.h"
#include "platform/core/log.h"
#include "services/game_flow.h"
#include "services/screen_names.h"
#include "support/game_scene.h"

namespace {

using testsupport::GameScene;

TEST(MissingBinding, APressWithItsControllerGoneIsSaidWithItsPlace) {
  struct Case {
    const char* control;
    std::function<void(GameScene&)> open;
    std::function<std::function<void()>()> unbind;  // returns what puts the binding back
    const char* missing;
    const char* where;
  };
  const Case cases[] = {
      {"RateNo", [](GameScene&) { game::screens::Show(game::screens::kRate); },
       [] {
         auto* kept = game::GameFlow::current;
         game::GameFlow::current = nullptr;
         return [kept] { game::GameFlow::current = kept; };
       },
       "missing: the flow controller", "rewarded_video_button.cpp:"},
      {"CheatButton", [](GameScene& s) { EXPECT_TRUE(s.app().TapControl("SettingsButton")); },
       [] {
         auto* kept = game::Cheats::cheats;
         game::Cheats::cheats = nullptr;
         return [kept] { game::Cheats::cheats = kept; };
       },
       "missing: the developer menu", "cheat_button.cpp:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    GameScene scene;
    scene.app().StepSeconds(2);
    c.open(scene);
    scene.app().StepSeconds(0.6);
    const auto rebind = c.unbind();
    platform::LogCapture log;
    const bool tapped = scene.app().TapControl(c.control);
    rebind();
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(log.Contains(c.missing)) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains(c.where)) << ::testing::PrintToString(log.lines());
  }
}

}  // namespace
