#include "platform/sdk/daily_reward_timer.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/paths.h"

namespace platform {
namespace {

// "2024-05-01T10:00:00.123", local time without a zone, as the file records it.
std::string FormatLocal(std::int64_t ms) {
  const std::int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms - secs * 1000));
  return buf;
}

bool ParseLocal(const std::string& text, std::int64_t& ms) {
  std::tm tm{};
  int millis = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &millis, &tail) != 7) {
    return false;
  }
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60 || millis < 0) {
    return false;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  ms = static_cast<std::int64_t>(timegm(&tm)) * 1000 + millis;
  return true;
}

}  // namespace

std::int64_t DailyRewardTimer::LocalMs(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const std::int64_t ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  const std::int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm local{};
  localtime_r(&tt, &local);
  return static_cast<std::int64_t>(timegm(&local)) * 1000 + (ms - secs * 1000);
}

DailyRewardTimer::DailyRewardTimer(std::string name, int dayCycleLength)
    : name_(std::move(name)), cycle_(dayCycleLength > 0 ? dayCycleLength : 1),
      path_(Paths::PersistentDataPath() + "/" + name_ + ".dat") {
  if (!Load()) {
    timeMs_ = LocalMs(Clock::Now());
    day_ = 0;
    Save();
  }
}

bool DailyRewardTimer::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return false;
  std::string why;
  auto doc = JsonReader::ParseFile(path_, {.maxBytes = 4096, .maxDepth = 2, .maxValues = 16}, &why);
  const auto& time = doc ? JsonReader::Member(*doc, "time") : JsonReader::Member({}, "");
  const auto& dia = doc ? JsonReader::Member(*doc, "dia") : time;
  std::int64_t ms = 0;
  if (doc && time.is_string() && dia.is_number_integer() && ParseLocal(time.get<std::string>(), ms)) {
    timeMs_ = ms;
    // The counter only ever runs 0..cycle; anything else is damage, and the streak restarts.
    const auto stored = dia.get<std::int64_t>();
    day_ = stored >= 0 && stored <= cycle_ ? static_cast<int>(stored) : 1;
    if (day_ != stored) Log::Warn("daily timer: day " + dia.dump() + " in " + path_ + " is out of range; using 1");
    // A last firing ahead of the clock means the clock went back. The time stays: moving it back
    // with the clock would let the clock, put right again, grant a gift at once.
    // A firing whose effect a crash may have cut short, as its callback marked it.
    if (const auto& pending = JsonReader::Member(*doc, "pending"); pending.is_number_integer()) {
      const auto token = pending.get<std::int64_t>();
      pending_ = token > 0 && token <= INT32_MAX ? static_cast<int>(token) : 0;
    }
    return true;
  }
  if (doc) why = "no time and day";
  const auto aside = KeepAside(path_, "unreadable");
  if (aside.empty()) {
    // Left where it is and never written over: this launch runs on a first start in memory.
    writable_ = false;
    Log::Error("daily timer: " + path_ + " is unreadable (" + why + ") and cannot be moved aside; not writing it");
  } else {
    Log::Warn("daily timer: " + path_ + " is unreadable (" + why + "); moved to " + aside.filename().string() +
              ", starting over");
  }
  return false;
}

void DailyRewardTimer::Save() {
  if (!writable_) return;
  nlohmann::json doc = {{"time", FormatLocal(timeMs_)}, {"dia", day_}};
  if (pending_ > 0) doc["pending"] = pending_;
  auto result = WriteFileAtomic(path_, doc.dump());
  if (!result) Log::Error("daily timer: cannot write " + path_ + ": " + result.error);
}

void DailyRewardTimer::ClearPending() {
  if (pending_ == 0) return;
  pending_ = 0;
  Save();
}

void DailyRewardTimer::Check() {
  const std::int64_t now = LocalMs(Clock::Now());
  const std::int64_t elapsed = now - timeMs_;
  if (elapsed < kDayMs) return;
  // The callbacks see the counter before it advances; the file is written after them, with
  // the token one of them may have marked.
  const int fireWith = elapsed < 2 * kDayMs ? day_ : 1;
  timeMs_ = now;
  if (elapsed >= 2 * kDayMs) day_ = 1;
  auto callbacks = callbacks_;
  for (auto& cb : callbacks) cb(fireWith);
  day_ = day_ == cycle_ ? 1 : day_ + 1;
  Save();
}

}  // namespace platform
