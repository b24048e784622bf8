/*
 * ActivateMovingPanel slides the panel in and restarts the timer that OnFrame counts up to
 * stayTime before sliding it out. Both slides are relative moves by moveX, so they must come in
 * pairs for the panel to return to its place.
 */
#include "ui/coin_panel.h"

#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
void SlidePanel(float by, platform::Ease ease) {
  auto* ui = UI_Manager::uiManager;
  auto* panel = ui ? ui->coinPanel.get() : nullptr;
  if (panel) platform::Tweens::LocalMoveX(panel->transform(), by, 0.2f).SetRelative().SetEase(ease);
}
}  // namespace

void CoinPanel::OnFrame() {
  // Punches from several rewards at once must not leave the panel swollen.
  auto& t = transform();
  if (t.localScale().y > 1.2f) t.SetLocalScale(platform::Vec3(1.2f));
  if (!isActive || noTimeIncrease) return;
  stayTimer += platform::Time::deltaTime;
  if (stayTime <= stayTimer) {
    // isActive stays true for another 0.2 seconds, so without this flag each frame until then
    // would start another slide out.
    noTimeIncrease = true;
    StartRoutine(DeactivatePanel());
    SlidePanel(-moveX, platform::Ease::InSine);
  }
}

void CoinPanel::ActivateMovingPanel() {
  isActive = true;
  stayTimer = 0;
  noTimeIncrease = false;
  SlidePanel(moveX, platform::Ease::OutSine);
}

void CoinPanel::Deactivate() { StartRoutine(DeactivatePanel()); }

platform::Routine CoinPanel::DeactivatePanel() {
  co_await platform::Wait(0.2);
  isActive = false;
}

}  // namespace game
