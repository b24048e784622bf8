#pragma once
// One error policy for the whole engine:
//  - PLATFORM_ASSERT(cond, "why") guards engine invariants (programming errors): it logs the
//    message with its place and aborts, in every build type.
//  - Bad outside data (files, documents, addresses) is never asserted on: it is logged with
//    Log::Warn/Error and the caller carries on with a safe state.
// Tests capture lines with Log::Capture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warn(std::string_view m) { Write(LogLevel::Warn, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }

  // Replaces the sink (stderr by default); returns the previous one. nullptr restores stderr.
  static Sink SetSink(Sink sink);
  // Every stderr line starts with this, so start-up can be read from a log.
  static double MillisecondsSinceLaunch();
  // Lines below this level are dropped before reaching the sink.
  static void SetMinLevel(LogLevel level);
};

// Collects every line while alive, then restores the previous sink: for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;

 private:
  std::vector<std::string> lines_;
  Log::Sink previous_;
};

[[noreturn]] void AssertFailed(const char* expr, const char* message, const char* file, int line);

}  // namespace platform

#define PLATFORM_ASSERT(cond, message) \
  ((cond) ? (void)0 : ::platform::AssertFailed(#cond, message, __FILE__, __LINE__))
