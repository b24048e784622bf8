#pragma once
// A timer that fires at most once a day, with its state in "<name>.dat" in the data folder.
//
// Check() looks at the local-clock time since the last firing:
//   under 24 h (or negative: the clock went back)  nothing happens, nothing is written
//   24 h up to 48 h                                fire with the day counter, then advance it
//                                                  (wrapping from the cycle length to 1)
//   48 h or more                                   the streak restarts: fire with 1, counter 2
// A last firing ahead of the clock (the clock was set back, by however much) is kept as it is:
// the timer waits until a day after it, so putting the clock right again grants nothing early.
// A counter outside 0..cycle is damage and is repaired on load. A missing or unreadable state
// file counts as a first start: time now, counter 0, written at once.
//
// A firing can be made to survive a crash: a callback that calls MarkPending(token) has the
// token written with the firing, in the same file and the same rename, and the next timer on
// that file reports it (pending()) until ClearPending() says the firing's effect is stored. So
// whatever a kill interrupts, the firing is either not written or written with its token. An unreadable file is first moved aside as "<name>.dat.unreadable" (numbered after the
// first), never overwritten; one that cannot be moved is left alone and not written.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DailyRewardTimer {
 public:
  using Callback = std::function<void(int day)>;

  DailyRewardTimer(std::string name, int dayCycleLength);

  void AddCallback(Callback callback) { callbacks_.push_back(std::move(callback)); }
  // Fires at most once per call.
  void Check();

  // During a callback: write `token` (above 0) with this firing. After the caller has stored
  // the firing's effect: forget it (written at once).
  void MarkPending(int token) { pending_ = token > 0 ? token : 0; }
  void ClearPending();
  // The token of a firing whose effect was not yet stored when the file was last written; 0 none.
  int pending() const { return pending_; }

  int day() const { return day_; }
  // Local wall-clock time of the last firing (or of the first start), in milliseconds.
  std::int64_t lastTimeLocalMs() const { return timeMs_; }
  const std::string& path() const { return path_; }

  static constexpr std::int64_t kDayMs = 86'400'000;

  // The clock reading as local wall-clock milliseconds (local date and time counted as if UTC),
  // so differences follow the device's local clock the way the player sees it.
  static std::int64_t LocalMs(std::chrono::system_clock::time_point t);

 private:
  bool Load();
  void Save();

  std::string name_;
  int cycle_;
  std::string path_;
  std::int64_t timeMs_ = 0;
  int day_ = 0;
  int pending_ = 0;
  bool writable_ = true;
  std::vector<Callback> callbacks_;
};

}  // namespace platform
