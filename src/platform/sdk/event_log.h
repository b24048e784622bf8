#pragma once
// Appends one JSON object per line to a file in the data folder. Append() only queues the
// line; a writer thread writes batches, so a frame never waits for the disk. Every line gets
// the wall-clock time, the launch's session id and "seq", its place among every line of the launch.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class EventLog {
 public:
  // `fileName` inside Paths::PersistentDataPath(), resolved now.
  explicit EventLog(const std::string& fileName);
  ~EventLog();  // writes what is queued, then stops the writer
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Append(nlohmann::json fields);
  // Blocks until everything appended so far is on disk (tests, shutdown).
  void Flush();

  const std::string& path() const { return path_; }
  std::uint64_t dropped() const;

  // One id per process launch, shared by every log.
  static const std::string& SessionId();

  static constexpr std::size_t kBatch = 32;            // lines that wake the writer at once
  static constexpr std::size_t kMaxQueued = 10000;     // beyond this (a stalled disk) new lines are dropped

 private:
  void Run();

  std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<std::string> queued_;
  std::uint64_t appended_ = 0;
  std::uint64_t flushed_ = 0;
  std::uint64_t dropped_ = 0;
  bool quit_ = false;
  bool flushWanted_ = false;
  std::thread writer_;
};

}  // namespace platform
