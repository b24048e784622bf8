#include "platform/sdk/app_rating.h"

#include <algorithm>
#include <chrono>

#include "platform/core/clock.h"
#include "platform/net/open_url.h"
#include "platform/storage/settings.h"

namespace platform {
namespace {

struct Session {
  bool showing = false;
  std::string storeId;
};
Session& State() {
  static Session s;
  return s;
}

std::int64_t NowUnix() {
  using namespace std::chrono;
  return duration_cast<seconds>(Clock::Now().time_since_epoch()).count();
}

void Answer() {
  State().showing = false;
  Settings::SetInt(AppRating::kDoneKey, 1);
  Settings::Save();
}

}  // namespace

void AppRating::CountLaunch() {
  // The count only has to pass kQuietLaunches; a damaged store must not make it overflow.
  const std::int64_t launches = std::clamp<std::int64_t>(Settings::GetInt(kLaunchesKey, 0), 0, 1'000'000'000);
  Settings::SetInt(kLaunchesKey, launches + 1);
  Settings::Save();
}

bool AppRating::TryShow() {
  auto& s = State();
  if (s.showing) return true;
  if (Settings::GetInt(kDoneKey, 0) != 0) return false;
  if (Settings::GetInt(kLaunchesKey, 0) <= kQuietLaunches) return false;
  if (Settings::HasKey(kLastShownKey)) {
    // A stored time from before 1970 or past the clock is damage or a clock set back: taken as
    // 1970 or as now, so the difference cannot overflow and a clock set back still waits.
    const std::int64_t now = NowUnix();
    const std::int64_t since = now - std::clamp<std::int64_t>(Settings::GetInt(kLastShownKey, 0), 0, std::max<std::int64_t>(now, 0));
    if (since < std::int64_t{kDaysBetween} * 86400) return false;
  }
  s.showing = true;
  Settings::SetInt(kLastShownKey, NowUnix());
  Settings::Save();
  return true;
}

bool AppRating::isShowing() { return State().showing; }

void AppRating::Rate() {
  if (!State().showing) return;
  Answer();
  OpenUrl::OpenStorePage(State().storeId);
}

void AppRating::Decline() {
  if (!State().showing) return;
  Answer();
}

void AppRating::SetStoreId(std::string_view id) { State().storeId = id; }

void AppRating::ResetSessionForTests() { State().showing = false; }

}  // namespace platform
