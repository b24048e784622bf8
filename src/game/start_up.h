#pragma once
// The small components of the start-up path.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace game {

// On a scene that leads into the game: loads the game scene as soon as it is created.
class Load : public platform::Component {
 public:
  void OnCreate() override { platform::LoadScene(0); }
};

// Marks the splash-screen object; the flow controller removes that object.
class SplashScreen : public platform::Component {};

// Local reminders. This build schedules none; requests are logged so they can be seen.
class NotificationManager : public platform::Component {
 public:
  std::vector<int> appNotificationTime;
  static void SendNotification(const std::string& ID, int hour);
};

}  // namespace game
