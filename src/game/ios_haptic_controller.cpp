#include "game/ios_haptic_controller.h"

#include "platform/core/engine.h"
#include "platform/sdk/haptic_manager.h"

namespace game {

void iOSHapticController::OnCreate() {
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    // A later copy removes itself, so the instance other code already uses stays in place.
    platform::Destroy(object());
  }
}

// The impact triggers have no device to drive on this build.
void iOSHapticController::TriggerImpactLight() {}
void iOSHapticController::TriggerImpactMedium() {}
void iOSHapticController::TriggerImpactHeavy() {}
void iOSHapticController::TriggerNotificationSuccess() { platform::HapticManager::TriggerNotificationSuccess(); }
void iOSHapticController::TriggerNotificationWarning() { platform::HapticManager::TriggerNotificationWarning(); }
void iOSHapticController::TriggerNotificationError() { platform::HapticManager::TriggerNotificationError(); }
void iOSHapticController::TriggerSelectionChange() { platform::HapticManager::TriggerSelectionChange(); }
void iOSHapticController::SetupHapticGenerators() { platform::HapticManager::SetupHapticGenerators(); }
void iOSHapticController::PrepareHapticEngine() { platform::HapticManager::PrepareHapticEngine(); }
void iOSHapticController::ReleaseHapticGenerators() { platform::HapticManager::ReleaseHapticGenerators(); }

// Impacts requested during the 0.02 seconds are dropped, not queued for later.
platform::Routine iOSHapticController::TempNoHaptic() {
  canHaptic = false;
  co_await platform::Wait(0.02);
  canHaptic = true;
}

}  // namespace game
