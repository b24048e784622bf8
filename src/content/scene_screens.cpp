#include "content/scene_screens.h"

#include <string>

#include "content/scene_values.h"
#include "game/game_manager.h"
#include "level/tutorial.h"
#include "level/tween_animation.h"
#include "platform/ui/kit.h"
#include "player/player.h"

namespace game {

namespace {
namespace ui = platform::ui;
using platform::Object;

// The outlined words of the splash and the save notice, wrapped in their box at their size.
ui::TextDesc NoticeText(const std::string& name, const ui::Place& at, std::string key, float size) {
  return {.name = name, .at = at, .text = std::move(key), .size = size, .effectColor = platform::Vec4(0, 0, 0, 0.5f), .effectWidth = 2,
          .bestFit = false, .wrap = true};
}

// A finger stroking right and up, then lifting: the drag that throws, one way only, so the way
// back never reads as a gesture. A picture only: the hint must not swallow the drag it teaches.
ui::NodeDecl Finger() {
  return {.desc = ui::IconDesc{.name = "Finger", .at = ui::Center(0, 0, 180, 180), .sprite = ui::Icon("\U0001F446")},
          .field = "scene.finger"};
}

// Held to the bottom of the safe area like the menu's drag hint text, so the finger swings
// clear above that text on every window shape.
ui::NodeDecl Hint(const std::string& name) {
  return {.desc = ui::GroupDesc{.name = name, .at = ui::Bottom(60, 560, 10, 10), .active = false},
          .field = "scene.tutorialHint",
          .children = {Finger()}};
}
}  // namespace

ui::NodeDecl SplashDeclaration() {
  // A picture only: touches reach the game beneath.
  ui::NodeDecl title{.desc = NoticeText("SplashTitle", ui::Center(0, 40, 900, 225), "", 150), .value = "game.title"};
  return {.desc = ui::IconDesc{.name = "SplashBackground", .at = ui::Stretch(), .color = scene_values::kSplashColor},
          .children = {std::move(title)}};
}

ui::NodeDecl TutorialDeclaration() {
  return {.desc = ui::GroupDesc{.name = "Tutorial", .safeArea = true},
          .field = "scene.tutorial",
          .children = {Hint("Tut1"), Hint("Tut2"), Hint("TutNormal")}};
}

ui::NodeDecl AimCoachDeclaration() {
  // A drag that cannot throw brings the stroke back on any level, with a word on it.
  ui::NodeDecl stroke{.desc = ui::GroupDesc{.name = "AimCoachStroke", .at = ui::Bottom(60, 560, 10, 10)}, .children = {Finger()}};
  ui::NodeDecl word{.desc = ui::TextDesc{.name = "AimCoachText", .at = ui::Bottom(0, 860, 1000, 100), .text = "aim_coach", .size = 64,
                                         .color = ui::palette::kYellow, .effectWidth = 6}};
  ui::NodeDecl hint{.desc = ui::GroupDesc{.name = "AimCoachHint", .active = false}, .children = {std::move(stroke), std::move(word)}};
  return {.desc = ui::GroupDesc{.name = "AimCoach", .safeArea = true}, .field = "scene.aimCoach", .children = {std::move(hint)}};
}

ui::NodeDecl SaveNoticeDeclaration() {
  // Held to the top edge, below the HUD's counters, whatever the window's shape; shown while a
  // save is failing.
  ui::TextDesc notice = NoticeText("SaveFailedNotice", ui::Top(0, -220, 900, 60), GameManager::kStorageFullNoticeKey, 40);
  notice.active = false;
  return {.desc = std::move(notice)};
}

ui::NodeDecl InterfaceManagerDeclaration() {
  // A point at the canvas's bottom-left corner: flying coins and bursts under it are placed by
  // canvas units from that corner (ui/ui_space.h), on every window shape.
  return {.desc = ui::GroupDesc{.name = "UI_Manager", .at = ui::BottomLeft(0, 0, 0, 0)}};
}

void FingerBuilt(Object& finger) {
  auto& stroke = finger.AddComponent<TweenAnimation>();
  stroke.motion = TweenAnimation::Motion::Stroke;
  stroke.swing = {170, 120, 0};
  stroke.period = 1.8f;
  stroke.playOnStart = true;
  stroke.restAfterLoops = 3;
}

void TutorialHintBuilt(Object& hint) { hint.AddComponent<TutorialHint>(); }

void TutorialBuilt(Object& root) {
  auto& tutorial = root.AddComponent<Tutorial>();
  tutorial.tut1 = root.Find("Tut1");
  tutorial.tut2 = root.Find("Tut2");
  tutorial.tutNormal = root.Find("TutNormal");
  // Each hint's finger is its one child.
  if (tutorial.tut1) tutorial.tut1Animation = tutorial.tut1->child(0)->GetComponent<TweenAnimation>();
  if (tutorial.tut2) tutorial.tut2Animation = tutorial.tut2->child(0)->GetComponent<TweenAnimation>();
}

void AimCoachBuilt(Object& root) {
  auto& coach = root.AddComponent<AimCoach>();
  coach.hint = root.Find("AimCoachHint");
  coach.read = [](AimCoach::Aim& aim) {
    const Player* p = Player::player;
    if (!p) return false;
    aim = {p->touched, p->hasShot, p->dead || p->levelCompleted, p->startTouchPos, p->updatedTouchPos, p->refusedReleases};
    return true;
  };
}

}  // namespace game
