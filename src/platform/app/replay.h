#pragma once
// Replays: a recording holds the seed, the screen size, every frame's time step and every touch
// with its frame number. Played back headless it gives the same game frame for frame; with a
// state dump it is a complete, reproducible report of a session.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace platform {

struct ReplayEvent {
  int64_t frame = 0;
  int finger = 0;
  platform::PointerEvent event = platform::PointerEvent::Down;
  platform::Vec2 position{0.0f};
};

struct Replay {
  uint64_t seed = 0;
  int screenWidth = 0, screenHeight = 0;
  std::vector<float> frameTimes;  // unscaled seconds of each frame, in order
  std::vector<ReplayEvent> events;  // by frame

  std::string ToJson() const;
  // Outside data: bounded in size and count, every field checked; nullopt with a reason.
  static std::optional<Replay> FromJson(const std::string& text, std::string* error);
  static std::optional<Replay> Load(const std::string& path, std::string* error);
};

// Watches this frame's touches (after the input module has made them) and writes the file when
// the engine goes, so the recording ends however the session ended.
class ReplayRecorder : public platform::EngineModule {
 public:
  ReplayRecorder(std::string path, uint64_t seed, int width, int height);
  ~ReplayRecorder() override;
  void PollInput() override;

 private:
  std::string path_;
  Replay replay_;
  int64_t frame_ = 0;
};

// Feeds the recorded touches so that they become the touches of the frames they were seen in.
// Added after the input module, it feeds one frame ahead: events fed in frame N land in N + 1.
class ReplayPlayer : public platform::EngineModule {
 public:
  explicit ReplayPlayer(Replay replay);
  void PollInput() override;
  int64_t length() const;
  // Touches are due by frame number: every frame until the last one is fed.
  double SecondsUntilNeeded() const override { return next_ < replay_.events.size() ? 0.0 : kForever; }

 private:
  Replay replay_;
  std::size_t next_ = 0;
  int64_t frame_ = 0;
};

}  // namespace platform
