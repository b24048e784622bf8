#pragma once
// Local reminders. The game schedules some, but this build shows none, so scheduling has no
// effect; a device back end fills this in.

#include <string_view>

namespace platform {

class LocalNotifications {
 public:
  static void SendNotification(std::string_view /*id*/, int /*hoursAhead*/) {}
};

}  // namespace platform
