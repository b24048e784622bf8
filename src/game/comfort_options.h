#pragma once
// The comfort options a player sets in the settings' comfort panel: reduced motion, a
// left-handed layout, larger text, and the music and effects volumes. They live in the settings
// store, apart from the game record, and take effect at once through the engine's switches
// (platform::Comfort, the mixer's buses), so no screen or effect checks them itself.

namespace game {

struct ComfortOptions {
  bool reducedMotion = false;
  bool leftHanded = false;
  bool largerText = false;
  int musicVolume = 60;     // percent
  int effectsVolume = 100;  // percent

  // From the settings store; a value that is missing or out of range reads as its default.
  static ComfortOptions Load();
  // Into the settings store, written to disk; false (and a log line) when the write failed.
  bool Save() const;
  // Sets the engine's switches and the mixer's bus volumes.
  void Apply() const;

  static constexpr const char* kReducedMotionKey = "comfortReducedMotion";
  static constexpr const char* kLeftHandedKey = "comfortLeftHanded";
  static constexpr const char* kLargerTextKey = "comfortLargerText";
  static constexpr const char* kMusicVolumeKey = "musicVolume";
  static constexpr const char* kEffectsVolumeKey = "effectsVolume";
};

}  // namespace game
