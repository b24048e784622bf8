#pragma once
// The app-rating prompt decides for itself whether to show. TryShow() shows it only when
//   - this is at least the 4th app launch (CountLaunch() runs once per launch),
//   - it has not been shown in the last 30 days,
//   - the player has not rated or declined before.
// Its state lives in the key-value settings store. While it shows, the interface layer draws a
// small modal with two buttons bound to Rate() and Decline().

#include <string>
#include <string_view>

namespace platform {

class AppRating {
 public:
  static constexpr int kQuietLaunches = 3;
  static constexpr int kDaysBetween = 30;

  static void CountLaunch();
  static bool TryShow();
  static bool isShowing();

  // The modal's buttons. Rate opens the store page for the id set with SetStoreId.
  static void Rate();
  static void Decline();

  static void SetStoreId(std::string_view id);
  // Forgets whether the prompt shows in this process (tests start a "new launch").
  static void ResetSessionForTests();

  // Settings keys.
  static constexpr const char* kLaunchesKey = "rating.launches";
  static constexpr const char* kLastShownKey = "rating.lastShownUnix";
  static constexpr const char* kDoneKey = "rating.done";
};

}  // namespace platform
