#include "game/comfort_options.h"

#include <cstdint>

#include "platform/audio/sound_source.h"
#include "platform/core/comfort.h"
#include "platform/storage/settings.h"

namespace game {

namespace {
bool ReadSwitch(const char* key, bool fallback) {
  const std::int64_t v = platform::Settings::GetInt(key, fallback ? 1 : 0);
  return v == 0 || v == 1 ? v == 1 : fallback;
}

int ReadPercent(const char* key, int fallback) {
  const std::int64_t v = platform::Settings::GetInt(key, fallback);
  return v >= 0 && v <= 100 ? static_cast<int>(v) : fallback;
}
}  // namespace

ComfortOptions ComfortOptions::Load() {
  const ComfortOptions d;
  ComfortOptions o;
  o.reducedMotion = ReadSwitch(kReducedMotionKey, d.reducedMotion);
  o.leftHanded = ReadSwitch(kLeftHandedKey, d.leftHanded);
  o.largerText = ReadSwitch(kLargerTextKey, d.largerText);
  o.musicVolume = ReadPercent(kMusicVolumeKey, d.musicVolume);
  o.effectsVolume = ReadPercent(kEffectsVolumeKey, d.effectsVolume);
  return o;
}

bool ComfortOptions::Save() const {
  platform::Settings::SetInt(kReducedMotionKey, reducedMotion ? 1 : 0);
  platform::Settings::SetInt(kLeftHandedKey, leftHanded ? 1 : 0);
  platform::Settings::SetInt(kLargerTextKey, largerText ? 1 : 0);
  platform::Settings::SetInt(kMusicVolumeKey, musicVolume);
  platform::Settings::SetInt(kEffectsVolumeKey, effectsVolume);
  return platform::Settings::Save();
}

void ComfortOptions::Apply() const {
  platform::Comfort::reducedMotion = reducedMotion;
  platform::Comfort::mirrored = leftHanded;
  platform::Comfort::textScale = largerText ? platform::Comfort::kLargerText : 1.0f;
  if (auto* audio = platform::AudioModule::Find()) {
    audio->mixer().SetBusVolume(platform::AudioBus::Music, static_cast<float>(musicVolume) / 100.0f);
    audio->mixer().SetBusVolume(platform::AudioBus::Effects, static_cast<float>(effectsVolume) / 100.0f);
  }
}

}  // namespace game
