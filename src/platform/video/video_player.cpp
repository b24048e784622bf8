#include "platform/video/video_player.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace platform {

// State shared with the worker; every member is guarded by `mutex` except `abort`.
struct VideoPlayer::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<bool> abort{false};
  VideoDecoderModule* module = nullptr;  // nullptr: the engine's module for the source
  std::string path;
  bool isAddress = false;

  bool quit = false;
  bool looping = false;
  std::uint64_t generation = 0;  // bumped by Stop: frames of an older generation are dropped
  bool rewind = false;

  bool prepared = false;
  bool failed = false;
  std::string error;
  int width = 0, height = 0;
  double frameRate = 0;

  std::deque<VideoFrame> queue;
  std::vector<VideoFrame> spare;  // recycled buffers, so steady playback does not allocate
  int loops = 0;                  // wraps the worker has made
  bool ended = false;
};

namespace {

constexpr std::size_t kDecodeAhead = 3;

bool IsWebAddress(const std::string& url) {
  auto sep = url.find("://");
  if (sep == std::string::npos) return false;
  std::string scheme = url.substr(0, sep);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::VideoPlayer(VideoDecoderModule& module) : module_(&module) {}
VideoPlayer::~VideoPlayer() { Shutdown(); }

// quit is set under the mutex so a worker about to wait cannot miss it, and abort is for one
// blocked in a network read. The join must come before shared_.reset(), because Run works on a
// reference into that object. With no worker it just resets the fields.
void VideoPlayer::Shutdown() {
  if (shared_) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->quit = true;
    }
    shared_->abort = true;
    shared_->wake.notify_all();
  }
  if (worker_.joinable()) worker_.join();
  shared_.reset();
  // serial_ is left alone, so the next clip's frames get numbers no earlier frame had.
  prepared_ = playing_ = playWhenPrepared_ = hasFrame_ = false;
  clock_ = 0;
  loops_ = 0;
}

void VideoPlayer::SetSource(std::string source, bool isAddress) {
  Shutdown();
  source_ = std::move(source);
  isAddress_ = isAddress;
}

void VideoPlayer::SetClip(const std::string& assetRelativePath) {
  SetSource(assetRelativePath, false);
  // A shipped clip stays inside the asset folder.
  const std::filesystem::path rel(assetRelativePath);
  // One ".." part is enough to refuse the path, even where it would resolve back inside, as in
  // "a/../b.ivf". The empty openPath_ then makes Prepare fail without starting a thread.
  bool escapes = rel.is_absolute();
  for (const auto& part : rel) escapes = escapes || part == "..";
  openPath_ = escapes || assetRelativePath.empty() ? std::string() : Paths::AssetPath() + "/" + assetRelativePath;
}

void VideoPlayer::SetUrl(const std::string& url) {
  SetSource(url, true);
  openPath_ = IsWebAddress(url) && url.size() <= 4096 ? url : std::string();
}

void VideoPlayer::SetLooping(bool loop) {
  looping_ = loop;
  if (shared_) {
    std::lock_guard lock(shared_->mutex);
    shared_->looping = loop;
  }
  if (shared_) shared_->wake.notify_all();
}

void VideoPlayer::Prepare() {
  if (shared_) return;  // preparing or prepared already
  shared_ = std::make_unique<Shared>();
  shared_->looping = looping_;
  if (openPath_.empty()) {
    // Reported like any other failure, at the next Poll.
    shared_->failed = true;
    shared_->error = source_.empty() ? "no source set" : "refused source";
    return;
  }
  shared_->module = module_;
  shared_->path = openPath_;
  shared_->isAddress = isAddress_;
  worker_ = std::thread(&VideoPlayer::Run, std::ref(*shared_));
}

void VideoPlayer::Play() {
  if (prepared_) {
    if (playing_) return;
    bool finished;
    {
      std::lock_guard lock(shared_->mutex);
      // ended alone is not enough: the worker may have reached the end while its last frames still
      // wait to be shown.
      finished = shared_->ended && shared_->queue.empty();
    }
    if (finished) Stop();  // a clip that played to its end starts over
    playing_ = true;
  } else {
    playWhenPrepared_ = true;
    Prepare();
  }
}

void VideoPlayer::Stop() {
  playing_ = playWhenPrepared_ = false;
  if (!shared_ || !prepared_) return;
  clock_ = 0;
  loops_ = 0;
  {
    std::lock_guard lock(shared_->mutex);
    ++shared_->generation;
    shared_->rewind = true;
    for (auto& f : shared_->queue) shared_->spare.push_back(std::move(f));
    shared_->queue.clear();
    shared_->loops = 0;
    shared_->ended = false;
  }
  shared_->wake.notify_all();
}

int VideoPlayer::AddPrepareCompleted(PreparedHandler handler) {
  handlers_.emplace_back(nextToken_, std::move(handler));
  return nextToken_++;
}

void VideoPlayer::RemovePrepareCompleted(int token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void VideoPlayer::Poll(double dt) {
  if (!shared_) return;
  Shared& s = *shared_;
  bool justPrepared = false;
  bool wakeWorker = false;
  {
    std::lock_guard lock(s.mutex);
    if (s.failed && !prepared_) {
      Log::Warn("video " + source_ + ": " + s.error);
      // Keep the failed state (so nothing retries or logs again) but drop the thread now.
      s.failed = false;
      s.quit = true;
      s.error.clear();
      wakeWorker = true;
    }
    if (s.prepared && !prepared_) {
      prepared_ = justPrepared = true;
      width_ = s.width;
      height_ = s.height;
      frameRate_ = s.frameRate;
      playing_ = playing_ || playWhenPrepared_;
      playWhenPrepared_ = false;
      clock_ = 0;
    }
    // The first frame is taken even when nothing plays, so a prepared clip has a picture; later
    // ones need playing_.
    if (prepared_ && (!hasFrame_ || playing_)) {
      // Frame times are compared with this clock: at 0.10 with frames 0.04, 0.08 and 0.12 queued,
      // the loop below takes two, shows 0.08 and leaves 0.12. A negative dt counts as zero.
      if (playing_) clock_ += std::max(0.0, dt);
      // Swap in the newest frame that is due; older due frames are skipped rather than shown late.
      while (!s.queue.empty() && (s.queue.front().time <= clock_ || !hasFrame_)) {
        if (hasFrame_) s.spare.push_back(std::move(current_));
        current_ = std::move(s.queue.front());
        s.queue.pop_front();
        hasFrame_ = true;
        ++serial_;
        wakeWorker = true;
      }
      loops_ = s.loops;
      if (playing_ && s.queue.empty() && s.ended && !s.looping) playing_ = false;
    }
  }
  if (wakeWorker) s.wake.notify_all();
  // Handlers run after the lock is released, since Play, Stop or SetLooping called from one would
  // lock the same mutex again. Nothing touches s afterwards, so a handler may also change the
  // source.
  if (justPrepared) {
    // Copy: a handler may add or remove handlers.
    auto handlers = handlers_;
    for (auto& [token, handler] : handlers) handler(*this);
  }
}

void VideoPlayer::Run(Shared& s) {
  std::string error = s.isAddress ? std::string() : RefuseNonRegular(s.path);
  // A FIFO or device where the clip should be would block the decoder's open for ever.
  if (!error.empty()) {
    std::lock_guard lock(s.mutex);
    s.failed = true;
    s.error = error;
    return;
  }
  VideoDecoderModule& module = s.module ? *s.module : VideoDecoderModule::ForSource(s.path, s.isAddress);
  std::unique_ptr<VideoDecoder> made = module.Create(error);
  if (!made || !made->Open(s.path, s.isAddress, &s.abort, error)) {
    std::lock_guard lock(s.mutex);
    s.failed = true;
    s.error = error;
    return;
  }
  VideoDecoder& decoder = *made;
  VideoFrame frame;
  if (decoder.Next(frame, error) != VideoDecoder::Result::Frame) {
    std::lock_guard lock(s.mutex);
    s.failed = true;
    s.error = error.empty() ? "clip has no frames" : error;
    return;
  }
  const double frameStep = 1.0 / decoder.frameRate();
  double offset = 0;       // added to frame times after each wrap, so the clock never jumps back
  double lastTime = frame.time;
  {
    std::lock_guard lock(s.mutex);
    s.width = decoder.width();
    s.height = decoder.height();
    s.frameRate = decoder.frameRate();
    s.queue.push_back(std::move(frame));
    s.prepared = true;
  }

  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.quit || s.rewind || (s.queue.size() < kDecodeAhead && !s.ended); });
    if (s.quit) return;
    bool rewind = s.rewind;
    s.rewind = false;
    const std::uint64_t generation = s.generation;
    if (!s.spare.empty()) {
      frame = std::move(s.spare.back());
      s.spare.pop_back();
    }
    lock.unlock();

    VideoDecoder::Result result;
    if (rewind) {
      offset = 0;
      result = decoder.Rewind(error) ? decoder.Next(frame, error) : VideoDecoder::Result::Error;
    } else {
      result = decoder.Next(frame, error);
      if (result == VideoDecoder::Result::End) {
        bool loop;
        {
          std::lock_guard peek(s.mutex);
          loop = s.looping;
        }
        if (loop && decoder.Rewind(error)) {
          offset += lastTime + frameStep;
          result = decoder.Next(frame, error);
          if (result == VideoDecoder::Result::Frame) {
            std::lock_guard count(s.mutex);
            if (s.generation == generation) ++s.loops;
          }
        }
      }
    }

    lock.lock();
    if (result == VideoDecoder::Result::Frame) {
      lastTime = frame.time;
      frame.time += offset;
      if (s.generation == generation) s.queue.push_back(std::move(frame));
    } else {
      if (result == VideoDecoder::Result::Error) Log::Warn("video " + s.path + ": " + error);
      if (s.generation == generation) s.ended = true;
    }
  }
}

}  // namespace platform
