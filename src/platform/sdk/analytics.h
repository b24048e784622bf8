#pragma once
// Game analytics, install attribution and the social SDK, as the game reaches them. Each is a
// back-end interface behind a static facade; the built-in back ends append JSON lines to
// analytics.jsonl and attribution.jsonl in the data folder (see EventLog), so the events can be
// read offline. A real SDK replaces a back end with Set...Backend() without touching callers.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus status);

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  virtual void Initialize() = 0;
  virtual void Progression(ProgressionStatus status, std::string_view level, std::optional<int> score) = 0;
  virtual void Design(std::string_view eventName) = 0;
  virtual void SetCustomDimension01(std::string_view value) = 0;
  virtual void Flush() {}
};

class Analytics {
 public:
  static void Initialize() { Backend().Initialize(); }
  static void NewProgressionEvent(ProgressionStatus status, std::string_view level) {
    Backend().Progression(status, level, std::nullopt);
  }
  static void NewProgressionEvent(ProgressionStatus status, std::string_view level, int score) {
    Backend().Progression(status, level, score);
  }
  static void NewDesignEvent(std::string_view eventName) { Backend().Design(eventName); }
  static void SetCustomDimension01(std::string_view value) { Backend().SetCustomDimension01(value); }

  static AnalyticsBackend& Backend();
  // nullptr goes back to the built-in JSON-lines back end (created on next use, in the
  // data folder current at that time).
  static void SetBackend(std::unique_ptr<AnalyticsBackend> backend);
};

class AttributionInstance {
 public:
  virtual ~AttributionInstance() = default;
  virtual void Connect() = 0;
  virtual void SendEvent(std::string_view eventName) = 0;
  virtual void Flush() {}
};

class AttributionBackend {
 public:
  virtual ~AttributionBackend() = default;
  // The same instance for the same key, for the life of the back end.
  virtual AttributionInstance& Instance(std::string_view apiKey) = 0;
};

class Attribution {
 public:
  static AttributionInstance& GetInstance(std::string_view apiKey) { return Backend().Instance(apiKey); }
  static AttributionBackend& Backend();
  static void SetBackend(std::unique_ptr<AttributionBackend> backend);
};

// The social SDK is only ever initialised.
class Social {
 public:
  static void Initialize();
  static bool isInitialized();
};

}  // namespace platform
