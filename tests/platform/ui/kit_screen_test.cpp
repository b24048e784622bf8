// Declared screens: one builder makes every node, the names bind it to the application, values
// are followed as they change, and a name the bindings lack is said with where it is.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/test_app.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/kit_screen.h"

namespace platform::ui {
namespace {

TestAppOptions WithUi() {
  return {.setup = [](Engine& e) { e.AddModule(std::make_unique<UiModule>()); }};
}

Object& MakeCanvas() {
  Object& root = CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  CreateObject("EventSystem").AddComponent<EventSystem>();
  return root;
}

struct Game {
  Ref<Object> menuField;
  int plays = 0, closes = 0;
  bool music = true;
  Observed<std::string> score{"0"};
  Observed<float> progress{0.25f};
  Observed<bool> musicShown{true};
  Observed<int> coins{40};
};

ScreenBindings Bind(Game& g) {
  ScreenBindings b;
  b.words = [](Text& t, const std::string& key, const std::string&) { t.text = "<" + key + ">"; };
  b.fields["menu"] = [&g](Object& o) { g.menuField = &o; };
  b.actions["play"] = [&g] { ++g.plays; };
  b.actions["menu.close"] = [&g] { ++g.closes; };
  b.switches["music"] = [&g](bool on) { g.music = on; };
  b.texts["score"] = &g.score;
  b.numbers["progress"] = &g.progress;
  b.flags["music"] = &g.musicShown;
  b.counts["coins"] = &g.coins;
  return b;
}

NodeDecl Menu() {
  return {.desc = ModalDesc{.name = "Menu", .title = "menu_title", .active = true},
          .field = "menu",
          .action = "menu.close",
          .children = {{.desc = ButtonDesc{.name = "Play", .at = Center(0, 200, 400, 150), .label = "play_word"}, .action = "play"},
                       {.desc = TextDesc{.name = "Score", .at = Center(0, 0, 400, 100)}, .value = "score"},
                       {.desc = ButtonDesc{.name = "Coins", .at = Center(0, -165, 300, 60)}, .action = "play", .value = "coins"},
                       {.desc = BarDesc{.name = "Progress", .at = Center(0, -100, 400, 50)}, .value = "progress"},
                       {.desc = ToggleDesc{.name = "Music", .at = Center(0, -250, 180, 96)}, .action = "music", .value = "music"},
                       {.desc = IconDesc{.name = "MusicNote", .at = Center(300, -250, 60, 60)}, .shownWhile = "music"}}};
}

template <class T>
T* Get(const char* name) {
  Object* o = Engine::Current().FindObject(name);
  return o ? o->GetComponent<T>() : nullptr;
}

TEST(DeclaredScreen, BuildsEveryNodeWithItsNamesBoundAndFollowsItsValues) {
  Game g;
  const ScreenBindings bindings = Bind(g);
  ScreenBuild build;
  TestApp app([&] { build = BuildScreen(MakeCanvas(), Menu(), bindings); }, WithUi());
  app.Step();
  EXPECT_TRUE(build.problems.empty());
  ASSERT_NE(build.root, nullptr);
  EXPECT_EQ(g.menuField.get(), build.root) << "the field holds the screen's root";

  // Words come through the application's lookup, on the modal's title and a button's label.
  EXPECT_EQ(Get<Text>("MenuTitleText")->text, "<menu_title>");
  EXPECT_EQ(Get<Button>("Play")->label()->text, "<play_word>");
  // The button sits in the modal's panel and its tap reaches the action.
  EXPECT_TRUE(app.TapControl("Play"));
  EXPECT_EQ(g.plays, 1);

  // Values show at once and follow every change, with no one asking.
  EXPECT_EQ(Get<Text>("Score")->text, "0");
  EXPECT_EQ(Get<Button>("Coins")->label()->text, "40") << "a count shows in digits";
  EXPECT_FLOAT_EQ(Get<ProgressBar>("Progress")->value, 0.25f);
  EXPECT_TRUE(Engine::Current().FindObject("MusicNote")->activeSelf());
  g.score.Set("120");
  g.progress.Set(0.75f);
  g.musicShown.Set(false);
  g.coins.Set(1250);
  EXPECT_EQ(Get<Text>("Score")->text, "120");
  EXPECT_EQ(Get<Button>("Coins")->label()->text, "1250");
  EXPECT_FLOAT_EQ(Get<ProgressBar>("Progress")->value, 0.75f);
  EXPECT_FALSE(Get<Toggle>("Music")->isOn());
  EXPECT_FALSE(Engine::Current().FindObject("MusicNote")->activeSelf()) << "a node shown while a flag is on";
  g.music = false;
  ASSERT_TRUE(app.TapControl("Music"));
  EXPECT_TRUE(g.music) << "a tap on the toggle reaches the switch";

  // The modal's close is its action; a value outlives the screen it was shown on.
  EXPECT_TRUE(app.TapControl("MenuClose"));
  EXPECT_EQ(g.closes, 1);
  Destroy(*build.root);
  app.Step();
  g.score.Set("130");  // its follower went with the text
}

TEST(DeclaredScreen, ANameTheBindingsLackIsSaidWithTheScreenAndTheNodeAndFailsTheBuild) {
  Game g;
  const ScreenBindings bindings = Bind(g);
  NodeDecl menu = Menu();
  menu.field = "menu.old";
  menu.children[0].action = "plya";
  menu.children[1].value = "high.score";
  menu.children.push_back({.desc = GroupDesc{.name = "Row"},
                           .children = {{.desc = IconDesc{.name = "Star"}, .value = "score"},
                                        {.desc = ToggleDesc{.name = "Sound"}, .action = "sound"}}});
  ScreenBuild build;
  LogCapture log;
  ClearScreenProblems();
  TestApp app([&] { build = BuildScreen(MakeCanvas(), menu, bindings); }, WithUi());
  app.Step();
  const std::vector<std::string> expected{
      "Menu: Menu/Play: unknown action \"plya\"",
      "Menu: Menu/Score: unknown text value \"high.score\"",
      "Menu: Menu/Row/Star: shows no value (\"score\")",
      "Menu: Menu/Row/Sound: unknown switch \"sound\"",
      "Menu: Menu: unknown field \"menu.old\"",
  };
  EXPECT_EQ(build.problems, expected);
  EXPECT_EQ(ScreenProblems(), expected) << "kept for the test that builds every screen";
  for (const std::string& p : expected) {
    EXPECT_TRUE(log.Contains(p)) << p << " is not in the log";
  }
  // What could be bound still is; the rest is built, without its binding.
  EXPECT_TRUE(app.TapControl("Play"));
  EXPECT_EQ(g.plays, 0);
  EXPECT_NE(Engine::Current().FindObject("Sound"), nullptr);
  ClearScreenProblems();
}

// A name entered twice would leave the first binding silently replaced by the second.
TEST(DeclaredScreen, ANameBoundTwiceIsAProblem) {
  ClearScreenProblems();
  LogCapture log;
  ScreenBindings b;
  int first = 0, second = 0;
  b.actions["game.retry"] = [&] { ++first; };
  b.actions["game.next"] = [] {};
  EXPECT_TRUE(ScreenProblems().empty());
  b.actions["game.retry"] = [&] { ++second; };
  const std::vector<std::string> expected{"\"game.retry\" is bound twice"};
  EXPECT_EQ(ScreenProblems(), expected);
  EXPECT_TRUE(log.Contains("\"game.retry\" is bound twice"));
  ClearScreenProblems();
}

// A switch's button shows the state it follows as that changes: picture, face and words, in
// the words the application gives.
TEST(IconSwitchLook, ShowsTheStateItFollowsAsItChanges) {
  Observed<bool> sound{true};
  const SpritePtr on = std::make_shared<Sprite>(), off = std::make_shared<Sprite>();
  TestApp app(
      [&] {
        Button& b = MakeButton(MakeCanvas(), {.name = "Sound", .label = " ", .icon = off});
        auto& look = b.object().AddComponent<IconSwitchLook>();
        look.icon = b.object().Find("Icon")->GetComponent<Image>();
        look.onSprite = on;
        look.offSprite = off;
        look.face = b.targetGraphic;
        look.state = b.label();
        look.words = [](Text& t, const std::string& key) { t.text = "<" + key + ">"; };
        look.Follow(sound);
      },
      WithUi());
  auto* look = Get<IconSwitchLook>("Sound");
  auto* button = Get<Button>("Sound");
  ASSERT_TRUE(look && button);
  auto shows = [&](bool state) {
    EXPECT_EQ(look->isOn(), state);
    EXPECT_EQ(look->icon->sprite, state ? on : off);
    EXPECT_EQ(button->targetGraphic->color, state ? look->onColor : look->offColor);
    EXPECT_EQ(button->label()->text, state ? "<kit_on>" : "<kit_off>");
  };
  shows(true);  // at once, before any change
  sound.Set(false);
  shows(false);
  sound.Set(true);
  shows(true);
  Destroy(button->object());
  app.Step();
  sound.Set(false);  // the look went; its subscription with it
}

// A node placed elsewhere on a wide window goes there, and back when the window turns.
TEST(DeclaredScreen, ANodeWithAWidePlaceTakesItOnWideWindowsOnly) {
  const NodeDecl panel{.desc = GroupDesc{.name = "Board", .at = Top(0, -300, 500, 200)}, .wideAt = TopLeft(20, -20, 400, 150)};
  TestApp app([&] { BuildScreen(MakeCanvas(), panel, {}); }, WithUi());
  app.Step();
  auto* rect = Engine::Current().FindObject("Board")->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, -300)) << "a phone keeps the node's own place";
  EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 1.0f));
  Screen::width = 1920;
  Screen::height = 1080;
  app.Step();
  EXPECT_EQ(rect->anchoredPosition, Vec2(20, -20));
  EXPECT_EQ(rect->anchorMin, Vec2(0.0f, 1.0f));
  EXPECT_EQ(rect->sizeDelta, Vec2(400, 150));
  Screen::width = 1536;  // 3:4, narrower than wide
  Screen::height = 2048;
  app.Step();
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, -300));
  EXPECT_EQ(rect->sizeDelta, Vec2(500, 200));
  Screen::width = 1080;
  Screen::height = 1920;
}

TEST(DeclaredScreen, ANodeMayTakeItsWidePlaceFromAnAspectOfItsOwn) {
  NodeDecl both{.desc = GroupDesc{.name = "Both"}};
  both.children = {{.desc = GroupDesc{.name = "Board", .at = Top(0, -300, 500, 200)}, .wideAt = TopLeft(20, -20, 400, 150)},
                   {.desc = GroupDesc{.name = "Tile", .at = TopRight(0, -250, 220, 240)},
                    .wideAt = TopLeft(0, -480, 220, 240),
                    .wideFrom = kLandscapeAspect}};
  TestApp app([&] { BuildScreen(MakeCanvas(), both, {}); }, WithUi());
  auto wide = [](const char* name) {
    return Engine::Current().FindObject(name)->GetComponent<RectTransform>()->anchorMin == Vec2(0.0f, 1.0f);
  };
  struct Window {
    int w, h;
    bool boardWide, tileWide;
  } windows[] = {{1080, 1920, false, false}, {1024, 1024, false, false}, {1280, 1024, false, true}, {1920, 1080, true, true}};
  for (const Window& w : windows) {
    SCOPED_TRACE(std::to_string(w.w) + "x" + std::to_string(w.h));
    Screen::width = w.w;
    Screen::height = w.h;
    app.Step();
    EXPECT_EQ(wide("Board"), w.boardWide) << "wide from 3:2";
    EXPECT_EQ(wide("Tile"), w.tileWide) << "wide on any landscape window";
  }
  Screen::width = 1080;
  Screen::height = 1920;
}

}  // namespace
}  // namespace platform::ui
