#include "platform/core/log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/check.h"

namespace platform {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Worker threads (decoders, file writers) may log, so the sink is guarded.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

// Taken before any other static starts up, so line times read from launch.
__attribute__((init_priority(101))) const std::chrono::steady_clock::time_point kLaunch = std::chrono::steady_clock::now();

}  // namespace

double Log::MillisecondsSinceLaunch() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunch).count();
}

void Log::Write(LogLevel level, std::string_view message) {
  // Held while the sink runs and not recursive, so a sink must not call back into Log.
  std::lock_guard lock(SinkMutex());
  // Relies on the enum running from Debug up to Error; at the default Info, only Debug is dropped.
  if (level < MinLevel()) return;
  if (auto& sink = CurrentSink()) {
    sink(level, message);
  } else {
    std::fprintf(stderr, "%8.1f ms [%s] %.*s\n", MillisecondsSinceLaunch(), LevelName(level),
                 static_cast<int>(message.size()), message.data());
  }
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(SinkMutex());
  MinLevel() = level;
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so nested captures must end in reverse order.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
    lines_.push_back(std::string(LevelName(level)) + ": " + std::string(m));
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  // Counts matching lines, not occurrences; the "warn: " prefix can be matched too.
  for (const auto& line : lines_) n += line.find(fragment) != std::string::npos;
  return n;
}

void Missing(std::string_view what, const char* fileName, const char* function, unsigned line) {
  // The path from the source folder on: the same line on every machine.
  std::string_view file = fileName;
  if (const auto at = file.rfind("src/"); at != std::string_view::npos) file.remove_prefix(at + 4);
  std::string text = "missing: ";
  text += what;
  text += " (";
  text += function;
  text += ", ";
  text += file;
  text += ":" + std::to_string(line) + ")";
  Log::Error(text);
}

// Bypasses the sink and its mutex, so a failure inside a sink still prints.
void AssertFailed(const char* expr, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, expr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform
