#pragma once
// Device haptics. This build targets no vibration device, so every operation has no effect;
// a device back end fills these in one place.

namespace platform {

class HapticManager {
 public:
  static void TriggerImpactLight() {}
  static void TriggerImpactMedium() {}
  static void TriggerImpactHeavy() {}
  static void TriggerNotificationSuccess() {}
  static void TriggerNotificationWarning() {}
  static void TriggerNotificationError() {}
  static void TriggerSelectionChange() {}
  static void SetupHapticGenerators() {}
  static void PrepareHapticEngine() {}
  static void ReleaseHapticGenerators() {}
};

}  // namespace platform
