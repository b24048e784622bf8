#include "content/pause_screen.h"

#include "content/screen_table.h"

#include "game/game_manager.h"
#include "game/game_timer.h"
#include "platform/app/app_focus.h"
#include "platform/core/engine.h"
#include "platform/ui/kit.h"
#include "player/player.h"
#include "services/localized_text.h"
#include "services/screen_names.h"
#include "services/game_flow.h"
#include "ui/ui_manager.h"
#include "platform/ui/kit_screen.h"
#include "ui/widgets.h"

namespace game {

namespace {
using platform::Object;
using platform::Ref;
using platform::Vec4;
namespace ui = platform::ui;
namespace palette = platform::ui::palette;

}  // namespace

void PauseScreen::OnDestroy() {
  if (pauseScreen == this) pauseScreen = nullptr;
  // A scene reload with the screen up must not leave the next scene frozen.
  if (isPaused()) platform::SetPlayPaused(false);
}

bool PauseScreen::CanPause() {
  const auto* hud = UI_Manager::uiManager;
  return GameFlow::runUnderWay().get() && hud && hud->gameScreen && hud->gameScreen->activeInHierarchy() &&
         ui::ModalLayer::Topmost() == nullptr;
}

bool PauseScreen::isPaused() const { return screen && screen->activeSelf(); }

void PauseScreen::OnFrame() {
  // Switching away mid-run comes back to a paused game rather than a flight in progress.
  if (!platform::AppFocused() && !isPaused() && CanPause()) Pause();
  // The screen closed some other way (Back through the modal layer): play goes on.
  if (!isPaused() && platform::PlayPaused()) platform::SetPlayPaused(false);
}

bool PauseScreen::Pause() {
  if (isPaused()) return true;
  if (!CanPause() || !screen) return false;
  screens::Show(screens::kPause);
  platform::SetPlayPaused(true);
  return true;
}

void PauseScreen::Resume() {
  screens::Close(screens::kSettings);
  screens::Close(screens::kPause);
  platform::SetPlayPaused(false);
}

void PauseScreen::Restart() {
  Player::PlayClick();
  Resume();
  // The level from its start in the same scene, as after a failed attempt without the burst.
  if (auto* player = Player::player; player && !player->dead && !player->levelCompleted) player->ResetDie();
}

void PauseScreen::OpenSettings() {
  Player::PlayClick();
  screens::Show(screens::kSettings);
}

void PauseScreen::Home() {
  Player::PlayClick();
  Resume();
  // The run ends as a failed one does (score kept as the last score, progress saved), and the
  // level starts over from the main menu.
  if (auto* gm = GameManager::gameManager; gm && gm->gameHasStarted) gm->Die();
  if (GameTimer::gameTimer) GameTimer::gameTimer->canDestroySplashScreen = true;
  platform::LoadScene(0);
}

ui::NodeDecl PauseDeclaration() {
  using Shape = ui::VectorIcon::Shape;
  auto button = [](const char* name, float y, Vec4 color, const char* key, const char* action, SpritePtr icon) {
    return ui::NodeDecl{.desc = ui::ButtonDesc{.name = name, .at = ui::Center(0, y, 640, 150), .label = key, .icon = icon,
                                               .symbol = Shape::Play, .useSymbol = icon == nullptr, .color = color},
                        .action = action};
  };
  // Back closes the layer: that is Resume.
  return {.desc = ui::ModalDesc{.name = "PauseScreen", .panel = ui::Center(0, 0, 860, 940), .title = "pause_title",
                                .accent = palette::kBlue, .closeButton = false},
          .field = "pause.screen",
          .action = "pause.resume",
          // Four rows 30 apart, the same room above them (under the title) as below.
          .children = {button("PauseResume", 229, palette::kGreen, "pause_resume", "pause.resume", nullptr),
                       button("PauseRestart", 49, palette::kOrange, "pause_restart", "pause.restart", ui::Icon("\U0001F504")),
                       button("PauseSettings", -131, palette::kBlue, "pause_settings", "pause.settings", ui::Icon("\u2699\uFE0F")),
                       button("PauseHome", -311, palette::kPurple, "pause_home", "pause.home", ui::Icon("\U0001F3E0"))}};
}

PauseScreen& BuildPauseScreen(Object& overlay) {
  auto& pause = overlay.AddComponent<PauseScreen>();
  BuildDeclared(overlay, "PauseScreen", {.pause = &pause});
  return pause;
}

ui::NodeDecl PauseButtonDeclaration() {
  // The button shows while a run is under way: not on the menu, nor once the ball is lost or in the goal.
  return {.desc = ui::GroupDesc{.name = "PauseSlot", .at = ui::TopLeft(0, 0, 124, 124)},
          .children = {{.desc = ui::ButtonDesc{.name = "PauseButton", .at = ui::Stretch(), .symbol = ui::VectorIcon::Shape::Pause,
                                               .useSymbol = true, .color = palette::kBlue, .radius = 62},
                        .action = "pause.pause",
                        .shownWhile = "run.underWay"}}};
}

}  // namespace game
