#include "platform/video/video_player_component.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/gl.h"
#include "platform/render/texture.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// VideoPlayerComponent
// ---------------------------------------------------------------------------------------------

void VideoPlayerComponent::OnEnable() {
  Engine* engine = Engine::CurrentOrNull();
  VideoModule* module = engine ? engine->GetModule<VideoModule>() : nullptr;
  if (!module) {
    Log::Warn("video player on " + object().name + ": no video module installed, the clip will not play");
    return;
  }
  module->Track(*this);
}

void VideoPlayerComponent::OnDisable() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (auto* module = engine->GetModule<VideoModule>()) module->Untrack(*this);
  }
}

void VideoPlayerComponent::OnDestroy() {
  // Join the worker now rather than at the end of the frame's frees: nothing waits on a clip
  // whose object is gone.
  player_.SetClip("");
}

void VideoPlayerComponent::Advance(double realDt) {
  player_.Poll(realDt);
  const VideoFrame* frame = player_.currentFrame();
  if (!frame || !targetTexture || !targetTexture->valid() || !gl::Loaded()) return;
  // A redraw needs a new frame or a swapped target: a stopped clip given another texture is drawn
  // once more.
  if (player_.frameSerial() == drawnSerial_ && drawnTarget_ == targetTexture.get()) return;
  Draw(*frame);
  drawnSerial_ = player_.frameSerial();
  drawnTarget_ = targetTexture.get();
}

void VideoPlayerComponent::Draw(const VideoFrame& frame) {
  const int tw = targetTexture->width(), th = targetTexture->height();
  if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() < static_cast<std::size_t>(frame.width) * frame.height * 4) return;
  // Decoded rows run top to bottom and textures start at the bottom row; a target of another
  // size gets the frame stretched over it (nearest sample: the clips are small and it is cheap).
  scratch_.resize(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4);
  const std::size_t srcRow = static_cast<std::size_t>(frame.width) * 4;
  for (int y = 0; y < th; ++y) {
    // Example with 4 source rows over 8 target rows: y 0 reads row 3, the bottom one, and y 7
    // reads 3 - 7*4/8 = 0, the top. The long long keeps the product from overflowing int.
    const int sy = frame.height - 1 - static_cast<int>(static_cast<long long>(y) * frame.height / th);
    const std::uint8_t* src = frame.rgba.data() + static_cast<std::size_t>(sy) * srcRow;
    std::uint8_t* dst = scratch_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) * 4;
    // Equal widths need no column mapping, so the row is copied whole, even when the heights
    // differ.
    if (tw == frame.width) {
      std::memcpy(dst, src, srcRow);
      continue;
    }
    for (int x = 0; x < tw; ++x) {
      // With two source columns over four target ones, x 0 and 1 read column 0, and x 2 and 3 read
      // column 1.
      const int sx = static_cast<int>(static_cast<long long>(x) * frame.width / tw);
      std::memcpy(dst + static_cast<std::size_t>(x) * 4, src + static_cast<std::size_t>(sx) * 4, 4);
    }
  }
  targetTexture->texture()->Bind(0);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  ++framesDrawn_;
}

void VideoPlayerComponent::ClearTarget() {
  // Real serials start at 1, so 0 matches no frame. With the target forgotten too, the next
  // Advance draws the player's current frame again if it has one.
  drawnSerial_ = 0;
  drawnTarget_ = nullptr;
  if (!targetTexture || !targetTexture->valid() || !gl::Loaded()) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, targetTexture->framebuffer());
  gl::ClearColor(0, 0, 0, 0);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---------------------------------------------------------------------------------------------
// VideoModule
// ---------------------------------------------------------------------------------------------

VideoModule& VideoModule::Install(Engine& engine) {
  if (auto* existing = engine.GetModule<VideoModule>()) return *existing;
  return engine.AddModule(std::make_unique<VideoModule>());
}

void VideoModule::LateFrame() {
  std::erase_if(players_, [](const Ref<VideoPlayerComponent>& r) { return r.get() == nullptr; });
  // By index: a prepare-completed handler may enable another player.
  for (std::size_t i = 0; i < players_.size(); ++i) {
    // The list size is read again on each turn, so a player added by a handler is polled in this
    // same pass.
    if (auto* p = players_[i].get(); p && p->isActiveAndEnabled()) p->Advance(Time::unscaledDeltaTime);
  }
}

double VideoModule::SecondsUntilNeeded() const {
  for (const Ref<VideoPlayerComponent>& r : players_) {
    const VideoPlayerComponent* p = r.get();
    if (p && p->isActiveAndEnabled() && p->isPlaying()) return 0;
  }
  return kForever;
}

void VideoModule::OnSceneUnload() {
  std::erase_if(players_, [](const Ref<VideoPlayerComponent>& r) { return r.get() == nullptr; });
}

void VideoModule::Track(VideoPlayerComponent& player) {
  // Removing first keeps one entry per player; two would advance its clock twice a frame.
  Untrack(player);
  players_.emplace_back(&player);
}

void VideoModule::Untrack(VideoPlayerComponent& player) {
  std::erase_if(players_, [&](const Ref<VideoPlayerComponent>& r) { return r.get() == &player; });
}

}  // namespace platform
