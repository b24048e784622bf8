#include "content/background_music.h"

#include <chrono>
#include <future>
#include <system_error>

#include "content/sound_effects.h"
#include "platform/audio/sound_source.h"

namespace game {

namespace {
std::shared_future<platform::AudioClipPtr>& Tune() {
  static std::shared_future<platform::AudioClipPtr> tune = [] {
    try {
      return std::async(std::launch::async, [] { return SynthesizeMusic(); }).share();
    } catch (const std::system_error&) {
      return std::async(std::launch::deferred, [] { return SynthesizeMusic(); }).share();
    }
  }();
  return tune;
}
}  // namespace

void BackgroundMusic::OnFrame() {
  auto* audio = platform::AudioModule::Find();
  if (audio == nullptr) return;
  auto& tune = Tune();
  if (tune.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
  if (!audio->mixer().IsPlaying(kVoice))
    audio->mixer().Play(tune.get(), 1.0f, 1.0f, kVoice, true, true, platform::AudioBus::Music);
  SetEnabled(false);  // playing: nothing more to do in this scene
}

}  // namespace game
