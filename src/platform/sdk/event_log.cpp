#include "platform/sdk/event_log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace platform {
namespace {

std::string IsoTimeUtc(Clock::TimePoint t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace

const std::string& EventLog::SessionId() {
  static const std::string id = [] {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
    return std::string(buf);
  }();
  return id;
}

EventLog::EventLog(const std::string& fileName) : path_(Paths::PersistentDataPath() + "/" + fileName) {
  // Started in the body, when the members Run uses are already constructed.
  writer_ = std::thread(&EventLog::Run, this);
}

EventLog::~EventLog() {
  {
    // Set under the lock so the writer cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void EventLog::Append(nlohmann::json fields) {
  // One count across every log of the launch, so lines of different files can be put in order
  // even within one millisecond.
  static std::atomic<std::uint64_t> sequence{0};
  nlohmann::json line = {{"time", IsoTimeUtc(Clock::Now())}, {"session", SessionId()}, {"seq", ++sequence}};
  line.update(fields);
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (queued_.size() >= kMaxQueued) {
      if (dropped_++ == 0) Log::Warn("event log " + path_ + ": writer is behind, dropping events");
      return;
    }
    queued_.push_back(std::move(text));
    ++appended_;
    wake = queued_.size() >= kBatch;
  }
  if (wake) wake_.notify_one();
}

void EventLog::Flush() {
  std::unique_lock lock(mutex_);
  // Lines queued later are not waited for: with 12 appended and 9 flushed, three more are enough.
  const std::uint64_t target = appended_;
  flushWanted_ = true;
  wake_.notify_one();
  written_.wait(lock, [&] { return flushed_ >= target; });
}

std::uint64_t EventLog::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void EventLog::Run() {
  using namespace std::chrono_literals;
  std::unique_lock lock(mutex_);
  bool reported = false;
  for (;;) {
    // Small batches are written after a short while; a flush, a full batch or quitting goes at once.
    wake_.wait_for(lock, 500ms, [&] { return quit_ || flushWanted_ || queued_.size() >= kBatch; });
    if (!queued_.empty()) {
      std::vector<std::string> batch;
      batch.swap(queued_);
      lock.unlock();
      std::string text;
      for (auto& l : batch) text.append(l).push_back('\n');
      const auto result = AppendToFile(path_, text);
      if (!result && !reported) {
        Log::Error("event log: " + result.error);
        reported = true;
      }
      lock.lock();
      // Counted even when the write failed, so that Flush still returns.
      flushed_ += batch.size();
      written_.notify_all();
    }
    // Lines that arrived during the write keep the request alive for another round.
    if (queued_.empty()) flushWanted_ = false;
    if (quit_ && queued_.empty()) return;
  }
}

}  // namespace platform
