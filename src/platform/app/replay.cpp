/*
 * Records a session's touches and frame times, stores them as JSON and feeds them back.
 * ReplayRecorder gathers one frame time and any touch changes at each poll, and its destructor
 * writes the file through ToJson. Load reads such a file and passes it to FromJson, which checks
 * it before a ReplayPlayer walks the events with a single cursor. That walk relies on the events
 * being in frame order, which FromJson enforces.
 */
#include "platform/app/replay.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"

namespace platform {

namespace {
using nlohmann::json;
constexpr std::size_t kMaxFrames = 1'000'000;  // over four hours at 60 frames a second
// Also sizes the parser limit below, where an event counts as six values, the object and its five
// members: 1,000,000 + 3,000,000 + 64 = 4,000,064.
constexpr std::size_t kMaxEvents = 500'000;
// A replay is one flat object: lists of frame times and of events with five members each. The
// bounds keep a hostile file to a few hundred megabytes of parsed values at most.
constexpr platform::JsonLimits kLimits{.maxBytes = 64u << 20, .maxDepth = 4,
                                       .maxValues = kMaxFrames + 6 * kMaxEvents + 64};
constexpr int kMaxFingers = 10;
constexpr float kMaxCoordinate = 100000;

// These words are the file format: Parse must accept the same four, or recordings no longer load.
const char* Name(platform::PointerEvent e) {
  switch (e) {
    case platform::PointerEvent::Down: return "down";
    case platform::PointerEvent::Move: return "move";
    case platform::PointerEvent::Up: return "up";
    case platform::PointerEvent::Cancel: return "cancel";
  }
  return "cancel";
}

std::optional<platform::PointerEvent> Parse(const std::string& s) {
  if (s == "down") return platform::PointerEvent::Down;
  if (s == "move") return platform::PointerEvent::Move;
  if (s == "up") return platform::PointerEvent::Up;
  if (s == "cancel") return platform::PointerEvent::Cancel;
  return std::nullopt;
}
}  // namespace

std::string Replay::ToJson() const {
  json j;
  j["seed"] = seed;
  j["screen"] = {screenWidth, screenHeight};
  j["frameTimes"] = frameTimes;
  json list = json::array();
  // The JSON library makes an object of a braced list whose items are all pairs starting with a
  // string; the two plain integers of "screen" become an array.
  for (const auto& e : events)
    list.push_back({{"frame", e.frame}, {"finger", e.finger}, {"event", Name(e.event)}, {"x", e.position.x}, {"y", e.position.y}});
  j["events"] = std::move(list);
  return j.dump() + "\n";
}

// Stops at the first problem and returns nullopt, with the reason in error if the caller passed
// one. The seed and the events are required; screen and frameTimes may be left out and then keep
// their defaults.
std::optional<Replay> Replay::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Replay> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string why;
  auto parsed = JsonReader::Parse(text, "replay", kLimits, &why);
  if (!parsed) return fail("replay " + why);
  const json& j = *parsed;
  if (!j.is_object()) return fail("replay is not a JSON object");
  Replay r;
  // The parser marks whole numbers from zero up as unsigned, so this refuses negative and
  // fractional seeds.
  if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("replay needs a seed");
  r.seed = j["seed"].get<uint64_t>();
  if (j.contains("screen")) {
    const json& s = j["screen"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
      return fail("screen must be [width, height]");
    // Checked at full width: a 64-bit number must not wrap into range.
    const auto w = s[0].get<int64_t>(), h = s[1].get<int64_t>();
    // For example 4294968376, which is 2^32 + 1080, is refused here instead of turning into 1080
    // in the cast below. Zero is allowed and equals the default.
    if (w < 0 || h < 0 || w > 20000 || h > 20000) return fail("screen size out of range");
    r.screenWidth = static_cast<int>(w);
    r.screenHeight = static_cast<int>(h);
  }
  if (j.contains("frameTimes")) {
    const json& f = j["frameTimes"];
    if (!f.is_array() || f.size() > kMaxFrames) return fail("frameTimes must be a list of at most " + std::to_string(kMaxFrames));
    for (const json& t : f) {
      if (!t.is_number()) return fail("frame times must be numbers");
      const float v = t.get<float>();
      // Written as a negated range so that a NaN, which fails every comparison, is refused too.
      if (!(v >= 0 && v <= 10)) return fail("frame times must be 0 to 10 seconds");
      r.frameTimes.push_back(v);
    }
  }
  if (!j.contains("events") || !j["events"].is_array()) return fail("replay needs a list of events");
  if (j["events"].size() > kMaxEvents) return fail("too many events");
  int64_t last = 0;
  for (const json& e : j["events"]) {
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("finger") ||
        !e["finger"].is_number_integer() || !e.contains("event") || !e["event"].is_string() || !e.contains("x") ||
        !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
      return fail("an event needs frame, finger, event, x and y");
    ReplayEvent ev;
    ev.frame = e["frame"].get<int64_t>();
    const auto finger = e["finger"].get<int64_t>();
    // Compared while still 64 bits wide, before the cast to int; valid fingers are 0 to 9.
    if (finger < 0 || finger >= kMaxFingers) return fail("finger out of range");
    ev.finger = static_cast<int>(finger);
    auto kind = Parse(e["event"].get<std::string>());
    ev.position = {e["x"].get<float>(), e["y"].get<float>()};
    if (!kind) return fail("unknown event " + e["event"].get<std::string>());
    ev.event = *kind;
    // Equal frames are fine, since several fingers can change in one frame: 3, 3, 7 passes and 3,
    // 2 fails. As last starts at 0, negative frames fail too. The player's cursor and length()
    // both depend on this order.
    if (ev.frame < last || ev.frame > static_cast<int64_t>(kMaxFrames)) return fail("event frames must rise and stay in range");
    if (ev.finger < 0 || ev.finger >= kMaxFingers) return fail("finger out of range");
    if (!std::isfinite(ev.position.x) || !std::isfinite(ev.position.y) || std::fabs(ev.position.x) > kMaxCoordinate ||
        std::fabs(ev.position.y) > kMaxCoordinate)
      return fail("event position out of range");
    last = ev.frame;
    r.events.push_back(ev);
  }
  return r;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
  std::string why;
  // The size limit goes to the read itself, so it applies before any parsing starts.
  auto bytes = platform::ReadFile(path, kLimits.maxBytes, &why);
  if (!bytes) {
    if (error) *error = path + ": cannot be read: " + why;
    return std::nullopt;
  }
  auto r = FromJson(*bytes, error);
  // FromJson has already put its reason in error; this puts the path in front, as in "a.json:
  // replay needs a seed".
  if (!r && error) *error = path + ": " + *error;
  return r;
}

// ---- recording

ReplayRecorder::ReplayRecorder(std::string path, uint64_t seed, int width, int height) : path_(std::move(path)) {
  replay_.seed = seed;
  replay_.screenWidth = width;
  replay_.screenHeight = height;
}

ReplayRecorder::~ReplayRecorder() {
  // The file is written only here, and a destructor cannot return a failure, so it is logged.
  if (!platform::WriteFileAtomic(path_, replay_.ToJson())) platform::Log::Error("cannot write the recording to " + path_);
}

// Must run once per frame: frame_ counts the calls and so doubles as the index into frameTimes. A
// touch seen in the first call is stored with frame 0, next to frameTimes[0].
void ReplayRecorder::PollInput() {
  replay_.frameTimes.push_back(platform::Time::unscaledDeltaTime);
  // The phases of this frame's touches say which raw events made them.
  for (const auto& t : platform::Input::touches()) {
    using platform::TouchPhase;
    std::optional<platform::PointerEvent> e;
    if (t.phase == TouchPhase::Began) e = platform::PointerEvent::Down;
    if (t.phase == TouchPhase::Moved) e = platform::PointerEvent::Move;
    if (t.phase == TouchPhase::Ended) e = platform::PointerEvent::Up;
    if (t.phase == TouchPhase::Canceled) e = platform::PointerEvent::Cancel;
    // Any other phase leaves e empty, so a touch with nothing to report adds no event.
    if (e) replay_.events.push_back({frame_, t.fingerId, *e, t.position});
  }
  ++frame_;
}

// ---- playing back

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

// The larger of two counts: a last event on frame 41 needs 42 frames, but 50 recorded frame times
// make the length 50.
int64_t ReplayPlayer::length() const {
  const int64_t byEvents = replay_.events.empty() ? 0 : replay_.events.back().frame + 1;
  return std::max<int64_t>(byEvents, static_cast<int64_t>(replay_.frameTimes.size()));
}

void ReplayPlayer::PollInput() {
  // The counter rises before the comparison, so the first poll feeds events marked up to frame 1,
  // and one marked 12 goes in at the 12th poll. This gives the one-frame lead that Input needs.
  ++frame_;
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame_) {
    const ReplayEvent& e = replay_.events[next_++];
    platform::Input::Feed(e.finger, e.event, e.position);
  }
}

}  // namespace platform
