/*
 * Turns analytics and attribution calls into JSON lines and holds the back ends behind the static
 * facades. A facade call goes through Backend(), which creates the built-in back end on first use;
 * that one builds a JSON object and hands it to its EventLog. Analytics has a log of its own,
 * while the attribution instances share one owned by their back end. The social part keeps only a
 * flag.
 */
#include "platform/sdk/analytics.h"

#include "platform/core/log.h"
#include "platform/sdk/event_log.h"

namespace platform {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

namespace {

// Outside strings (level names, event names) are cut to a sane length before they are logged.
std::string Bounded(std::string_view s) { return std::string(s.substr(0, 256)); }

class JsonLinesAnalytics final : public AnalyticsBackend {
 public:
  void Initialize() override {
    initialized_ = true;
    log_.Append({{"event", "initialize"}});
  }
  void Progression(ProgressionStatus status, std::string_view level, std::optional<int> score) override {
    nlohmann::json line = {{"event", "progression"}, {"status", ToString(status)}, {"level", Bounded(level)}};
    if (score) line["score"] = *score;
    Append(std::move(line));
  }
  void Design(std::string_view eventName) override { Append({{"event", "design"}, {"name", Bounded(eventName)}}); }
  void SetCustomDimension01(std::string_view value) override {
    dimension01_ = Bounded(value);
    // Goes straight to the log, so this line gets neither the dimension01 field nor the
    // beforeInitialize mark.
    log_.Append({{"event", "custom_dimension_01"}, {"value", dimension01_}});
  }
  void Flush() override { log_.Flush(); }

 private:
  // Like a real analytics service, later events carry the dimension in force when they happened.
  void Append(nlohmann::json line) {
    // Setting an empty value therefore takes the dimension off later events.
    if (!dimension01_.empty()) line["dimension01"] = dimension01_;
    // Early events are kept and marked, so a wrong start order shows in the log.
    if (!initialized_) line["beforeInitialize"] = true;
    log_.Append(std::move(line));
  }
  EventLog log_{"analytics.jsonl"};
  std::string dimension01_;
  bool initialized_ = false;
};

class JsonLinesAttributionInstance final : public AttributionInstance {
 public:
  JsonLinesAttributionInstance(EventLog& log, std::string key) : log_(log), key_(std::move(key)) {}
  void Connect() override {
    connected_ = true;
    log_.Append({{"event", "connect"}, {"apiKey", key_}});
  }
  void SendEvent(std::string_view eventName) override {
    nlohmann::json line = {{"event", Bounded(eventName)}, {"apiKey", key_}};
    if (!connected_) line["beforeConnect"] = true;
    log_.Append(std::move(line));
  }
  void Flush() override { log_.Flush(); }

 private:
  // Borrowed from the JsonLinesAttribution that owns this instance.
  EventLog& log_;
  std::string key_;
  bool connected_ = false;
};

class JsonLinesAttribution final : public AttributionBackend {
 public:
  AttributionInstance& Instance(std::string_view apiKey) override {
    // The cut key serves both the lookup and the log, so keys that agree in their first 256 bytes
    // share one instance.
    const std::string key = Bounded(apiKey);
    auto& slot = instances_[key];
    if (!slot) slot = std::make_unique<JsonLinesAttributionInstance>(log_, key);
    return *slot;
  }

 private:
  // Declared before instances_ so that it is destroyed after them, since they hold references to
  // it.
  EventLog log_{"attribution.jsonl"};
  std::map<std::string, std::unique_ptr<JsonLinesAttributionInstance>> instances_;
};

std::unique_ptr<AnalyticsBackend>& AnalyticsSlot() {
  static std::unique_ptr<AnalyticsBackend> backend;
  return backend;
}
std::unique_ptr<AttributionBackend>& AttributionSlot() {
  static std::unique_ptr<AttributionBackend> backend;
  return backend;
}
bool& SocialInitialized() {
  static bool initialized = false;
  return initialized;
}

}  // namespace

AnalyticsBackend& Analytics::Backend() {
  auto& b = AnalyticsSlot();
  if (!b) b = std::make_unique<JsonLinesAnalytics>();
  return *b;
}
// Destroys the previous back end, so a reference taken from Backend() earlier must not be used
// after this.
void Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend) { AnalyticsSlot() = std::move(backend); }

AttributionBackend& Attribution::Backend() {
  auto& b = AttributionSlot();
  if (!b) b = std::make_unique<JsonLinesAttribution>();
  return *b;
}
// The built-in back end takes its instances with it, so callers must fetch theirs again through
// GetInstance.
void Attribution::SetBackend(std::unique_ptr<AttributionBackend> backend) { AttributionSlot() = std::move(backend); }

void Social::Initialize() {
  if (SocialInitialized()) return;
  SocialInitialized() = true;
  Log::Info("social: initialised (local back end, no network)");
}
bool Social::isInitialized() { return SocialInitialized(); }

}  // namespace platform
