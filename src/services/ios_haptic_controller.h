#pragma once
// The one facade through which haptic feedback is requested. Impacts reach the device (a game
// controller's rumble on a desktop) while the haptic switch is on.

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace game {

class iOSHapticController : public platform::Component {
 public:
  static inline iOSHapticController* instance = nullptr;

  bool canHaptic = true;
  // The player's vibration switch, read at each impact; the settings install it (none: on).
  static inline bool (*switchedOn)() = nullptr;

  void OnCreate() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void TriggerImpactLight();
  void TriggerImpactMedium();
  void TriggerImpactHeavy();
  void TriggerNotificationSuccess();
  void TriggerNotificationWarning();
  void TriggerNotificationError();
  void TriggerSelectionChange();
  void SetupHapticGenerators();
  void PrepareHapticEngine();
  void ReleaseHapticGenerators();
  platform::Routine TempNoHaptic();

 private:
  bool Allowed() const;
};

}  // namespace game
