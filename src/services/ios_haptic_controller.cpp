#include "services/ios_haptic_controller.h"

#include "platform/core/engine.h"
#include "platform/sdk/haptic_manager.h"

namespace game {

void iOSHapticController::OnCreate() {
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    platform::Destroy(object());
  }
}

// Impacts play on the device when the player has haptics on and no pause holds them back.
bool iOSHapticController::Allowed() const {
  return canHaptic && (switchedOn == nullptr || switchedOn());
}

void iOSHapticController::TriggerImpactLight() {
  if (Allowed()) platform::HapticManager::TriggerImpactLight();
}
void iOSHapticController::TriggerImpactMedium() {
  if (Allowed()) platform::HapticManager::TriggerImpactMedium();
}
void iOSHapticController::TriggerImpactHeavy() {
  if (Allowed()) platform::HapticManager::TriggerImpactHeavy();
}
void iOSHapticController::TriggerNotificationSuccess() { platform::HapticManager::TriggerNotificationSuccess(); }
void iOSHapticController::TriggerNotificationWarning() { platform::HapticManager::TriggerNotificationWarning(); }
void iOSHapticController::TriggerNotificationError() { platform::HapticManager::TriggerNotificationError(); }
void iOSHapticController::TriggerSelectionChange() { platform::HapticManager::TriggerSelectionChange(); }
void iOSHapticController::SetupHapticGenerators() { platform::HapticManager::SetupHapticGenerators(); }
void iOSHapticController::PrepareHapticEngine() { platform::HapticManager::PrepareHapticEngine(); }
void iOSHapticController::ReleaseHapticGenerators() { platform::HapticManager::ReleaseHapticGenerators(); }

platform::Routine iOSHapticController::TempNoHaptic() {
  canHaptic = false;
  co_await platform::Wait(0.02);
  canHaptic = true;
}

}  // namespace game
