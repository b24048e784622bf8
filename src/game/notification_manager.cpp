/*
 * Hands a reminder request to the platform's local notifications, then logs its ID and delay in
 * hours.
 */
#include "game/notification_manager.h"

#include "platform/core/log.h"
#include "platform/sdk/local_notifications.h"

namespace game {

void NotificationManager::SendNotification(const std::string& ID, int hour) {
  platform::LocalNotifications::SendNotification(ID, hour);
  platform::Log::Info("reminder " + ID + " requested in " + std::to_string(hour) + " h");
}

}  // namespace game
