#pragma once
// A video player on an object: the player's frames are drawn into `targetTexture` at the clip's
// own rate, so any material or interface image showing that texture shows the clip.
//
// The VideoModule polls every enabled player once a frame with real time (a clip keeps playing
// while the game is paused) and uploads new frames when a GL context exists. The decoder and its
// thread belong to the component and end with it, so a clip never outlives its object.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/video/video_player.h"

namespace platform {

class VideoPlayerComponent : public Component {
 public:
  std::shared_ptr<render::RenderTexture> targetTexture;

  VideoPlayer& player() { return player_; }
  const VideoPlayer& player() const { return player_; }

  // Forwarded to the player, under the names the game reads.
  void SetClip(const std::string& assetRelativePath) { player_.SetClip(assetRelativePath); }
  void SetUrl(const std::string& url) { player_.SetUrl(url); }
  void SetLooping(bool loop) { player_.SetLooping(loop); }
  void Prepare() { player_.Prepare(); }
  void Play() { player_.Play(); }
  void Stop() { player_.Stop(); }
  bool isPrepared() const { return player_.isPrepared(); }
  bool isPlaying() const { return player_.isPlaying(); }
  int AddPrepareCompleted(VideoPlayer::PreparedHandler handler) { return player_.AddPrepareCompleted(std::move(handler)); }
  void RemovePrepareCompleted(int token) { player_.RemovePrepareCompleted(token); }

  // Fills the target with transparent black, so no frame of an earlier clip shows.
  void ClearTarget();
  // Frames drawn into the target so far (headless: always 0).
  std::uint64_t framesDrawn() const { return framesDrawn_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the module.
  void Advance(double realDt);

 private:
  void Draw(const VideoFrame& frame);

  VideoPlayer player_;
  std::uint64_t drawnSerial_ = 0;
  std::uint64_t framesDrawn_ = 0;
  const render::RenderTexture* drawnTarget_ = nullptr;
  std::vector<std::uint8_t> scratch_;  // the frame flipped and fitted to the target
};

class VideoModule final : public EngineModule {
 public:
  static VideoModule& Install(Engine& engine);

  void LateFrame() override;
  void OnSceneUnload() override;
  // 0 while an enabled player plays: its frames arrive at the clip's rate.
  double SecondsUntilNeeded() const override;

  void Track(VideoPlayerComponent& player);
  void Untrack(VideoPlayerComponent& player);
  std::size_t trackedCount() const { return players_.size(); }

 private:
  std::vector<Ref<VideoPlayerComponent>> players_;
};

}  // namespace platform
