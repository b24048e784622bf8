#pragma once
// Plays a shipped clip (a path inside the asset folder) or an http(s) address.
//
// Prepare() opens the clip and decodes its first frame on the player's worker thread; the
// prepare-completed handlers run later on the main thread, inside Poll(). The worker keeps a
// few frames decoded ahead; Poll(dt) advances the playback clock and swaps in the frame due at
// the clip's own rate. The sound track is ignored. A missing, broken or unreachable clip, or a
// decoder module that cannot be loaded, never reports prepared and is logged once. Destroying
// the player stops and joins the worker and frees the decoder.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/video_decoder.h"

namespace platform {

class VideoPlayer {
 public:
  using PreparedHandler = std::function<void(VideoPlayer&)>;

  // Decoders come from the engine's module for each source, or always from `module`; a module
  // is loaded on the worker when the first clip that needs it is prepared.
  VideoPlayer();
  explicit VideoPlayer(VideoDecoderModule& module);
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Changing the source stops playback and forgets the prepared clip.
  void SetClip(const std::string& assetRelativePath);
  void SetUrl(const std::string& url);
  const std::string& source() const { return source_; }

  void SetLooping(bool loop);
  bool isLooping() const { return looping_; }

  void Prepare();
  // Prepares first when needed; playback starts once prepared.
  void Play();
  // Stops and goes back to the clip's start; the clip stays prepared.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double frameRate() const { return frameRate_; }
  // Times the clip wrapped from its end to its start while looping.
  int loopCount() const { return loops_; }

  // Handlers run once per completed prepare, on the main thread inside Poll().
  int AddPrepareCompleted(PreparedHandler handler);
  void RemovePrepareCompleted(int token);

  // Main thread, once per frame, with the real time since the last call.
  void Poll(double dt);

  // The frame to show; nullptr until prepared. frameSerial() changes whenever it does, so a
  // texture is uploaded only for new frames.
  const VideoFrame* currentFrame() const { return hasFrame_ ? &current_ : nullptr; }
  std::uint64_t frameSerial() const { return serial_; }

 private:
  struct Shared;
  void SetSource(std::string source, bool isAddress);
  void Shutdown();
  static void Run(Shared& s);

  VideoDecoderModule* module_ = nullptr;
  std::string source_;
  std::string openPath_;
  bool isAddress_ = false;
  bool looping_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0;
  double clock_ = 0;
  int loops_ = 0;
  VideoFrame current_;
  bool hasFrame_ = false;
  std::uint64_t serial_ = 0;

  std::vector<std::pair<int, PreparedHandler>> handlers_;
  int nextToken_ = 1;

  std::unique_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace platform
