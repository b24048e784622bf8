// The screen stack: whole-window screens shown, replaced and closed by name, what a screen
// covers hidden until it is on top again, and Back through the modal layer first.

#include <gtest/gtest.h>

#include "platform/app/test_app.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/kit.h"
#include "platform/ui/screen_stack.h"

namespace platform::ui {
namespace {

struct Screens {
  Object *game = nullptr, *win = nullptr, *shop = nullptr, *lose = nullptr;
  ModalLayer* settings = nullptr;
  int backs = 0;
};

void Build(Screens& s) {
  Object& root = CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  CreateObject("EventSystem").AddComponent<EventSystem>();
  s.game = &MakeGroup(root, {.name = "Game"});
  s.win = &MakeGroup(root, {.name = "Win"});
  s.lose = &MakeGroup(root, {.name = "Lose"});
  ModalLayer& shop = MakeModal(root, {.name = "Shop", .title = "Shop"});
  s.shop = &shop.object();
  s.settings = &MakeModal(root, {.name = "Settings", .title = "Settings"});
  s.settings->object().SetActive(false);
  auto& stack = ScreenStack::Get();
  stack.Register({.name = "Game", .root = s.game});
  stack.Register({.name = "Win", .root = s.win, .backCloses = false});
  stack.Register({.name = "Lose", .root = s.lose, .onBack = [&s] { ++s.backs; }});
  stack.Register({.name = "Shop", .root = s.shop, .covers = false});
  stack.Reset("Game");
}

TestAppOptions WithUi() {
  return {.setup = [](Engine& e) { e.AddModule(std::make_unique<UiModule>()); }};
}

using Names = std::vector<std::string>;

TEST(ScreenStack, ShowsReplacesAndClosesByNameWithWhatIsCoveredHidden) {
  Screens s;
  TestApp app([&] { Build(s); }, WithUi());
  app.Step();
  auto& stack = ScreenStack::Get();
  EXPECT_EQ(stack.names(), Names{"Game"});
  EXPECT_TRUE(s.game->activeSelf());
  EXPECT_FALSE(s.win->activeSelf()) << "a registered screen not in the stack is hidden";
  EXPECT_FALSE(s.shop->activeSelf());

  ASSERT_TRUE(stack.Show("Shop"));
  EXPECT_TRUE(s.shop->activeSelf());
  EXPECT_TRUE(s.game->activeSelf()) << "the shop does not cover what is under it";
  ASSERT_TRUE(stack.Replace("Win"));
  EXPECT_EQ(stack.names(), (Names{"Game", "Win"}));
  EXPECT_FALSE(s.shop->activeSelf());
  EXPECT_FALSE(s.game->activeSelf()) << "covered";
  EXPECT_TRUE(s.win->activeSelf());
  ASSERT_TRUE(stack.Show("Lose"));
  ASSERT_TRUE(stack.Show("Win")) << "a screen already in the stack comes back to the top";
  EXPECT_EQ(stack.names(), (Names{"Game", "Win"}));
  EXPECT_FALSE(s.lose->activeSelf());
  ASSERT_TRUE(stack.Close("Win"));
  EXPECT_EQ(stack.top(), "Game");
  EXPECT_TRUE(s.game->activeSelf()) << "on top again";
  EXPECT_FALSE(stack.Close("Win")) << "not shown";

  LogCapture log;
  EXPECT_FALSE(stack.Show("Nowhere"));
  EXPECT_TRUE(log.Contains("unknown screen \"Nowhere\""));
  EXPECT_EQ(stack.names(), Names{"Game"});
}

TEST(ScreenStack, BackClosesALayerFirstThenFollowsTheTopScreen) {
  Screens s;
  TestApp app([&] { Build(s); }, WithUi());
  app.Step();
  auto& stack = ScreenStack::Get();
  EXPECT_FALSE(stack.Back()) << "the bottom screen: nothing to go back to";

  stack.Show("Shop");
  app.Step();
  s.settings->object().SetActive(true);
  app.Step();
  EXPECT_TRUE(stack.Back());
  EXPECT_FALSE(s.settings->isOpen()) << "the layer over the screens first";
  EXPECT_TRUE(stack.IsShown("Shop"));
  EXPECT_TRUE(stack.Back());
  EXPECT_FALSE(s.shop->activeSelf()) << "then the shop, a layer itself, closes";
  EXPECT_EQ(stack.names(), Names{"Game"});

  stack.Show("Win");
  EXPECT_TRUE(stack.Back()) << "taken";
  EXPECT_EQ(stack.top(), "Win") << "but the win screen leads on by its own buttons";
  stack.Replace("Lose");
  EXPECT_TRUE(stack.Back());
  EXPECT_EQ(s.backs, 1) << "the lose screen's own Back";
}

TEST(ScreenStack, AScreenClosedByItsOwnLayerLeavesTheStackAndStaysClosed) {
  Screens s;
  TestApp app([&] { Build(s); }, WithUi());
  app.Step();
  auto& stack = ScreenStack::Get();
  stack.Show("Shop");
  app.Step();
  s.shop->GetComponent<ModalLayer>()->Close();  // its own close button, not the stack
  EXPECT_FALSE(stack.IsShown("Shop"));
  EXPECT_EQ(stack.names(), Names{"Game"});

  stack.Show("Shop");
  s.shop->GetComponent<ModalLayer>()->Close();
  stack.Show("Win");
  EXPECT_EQ(stack.names(), (Names{"Game", "Win"})) << "the covered game stays in the stack, hidden";
  stack.Close("Win");
  EXPECT_FALSE(s.shop->activeSelf()) << "the closed shop is not shown again when the win screen goes";
  EXPECT_TRUE(s.game->activeSelf());

  s.lose->SetActive(true);  // switched on by hand, outside the stack
  EXPECT_FALSE(stack.Close("Lose"));
  EXPECT_FALSE(s.lose->activeSelf()) << "closing by name takes it away all the same";
}

}  // namespace
}  // namespace platform::ui
