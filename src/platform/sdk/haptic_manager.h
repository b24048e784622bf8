#pragma once
// Device haptics. Impacts play on a back end the app installs (the desktop window drives a
// connected game controller's rumble); with none installed they do nothing. The notification,
// selection and generator operations have no device to drive in this build.

#include <functional>

namespace platform {

class HapticManager {
 public:
  // Plays a rumble of `strength` (0..1) for `milliseconds`; false when no device took it.
  using Backend = std::function<bool(float strength, int milliseconds)>;
  static void SetBackend(Backend backend) { backend_() = std::move(backend); }
  static bool hasBackend() { return static_cast<bool>(backend_()); }

  static void TriggerImpactLight() { Impact(0.25f, 35); }
  static void TriggerImpactMedium() { Impact(0.5f, 50); }
  static void TriggerImpactHeavy() { Impact(1.0f, 70); }
  static void TriggerNotificationSuccess() {}
  static void TriggerNotificationWarning() {}
  static void TriggerNotificationError() {}
  static void TriggerSelectionChange() {}
  static void SetupHapticGenerators() {}
  static void PrepareHapticEngine() {}
  static void ReleaseHapticGenerators() {}

 private:
  static void Impact(float strength, int milliseconds) {
    if (backend_()) backend_()(strength, milliseconds);
  }
  static Backend& backend_() {
    static Backend b;
    return b;
  }
};

}  // namespace platform
