#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace game {

// Local reminders. This build schedules none; requests are logged so they can be seen.
class NotificationManager : public platform::Component {
 public:
  std::vector<int> appNotificationTime;
  static void SendNotification(const std::string& ID, int hour);
};

}  // namespace game
