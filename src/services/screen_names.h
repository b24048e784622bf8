#pragma once
// The names the game asks the screen stack for (platform/ui/screen_stack.h). The content
// registers a screen under each when it builds the scene.

#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/ui/screen_stack.h"

namespace game::screens {

inline constexpr std::string_view kGame = "Game";  // the HUD over the level: the bottom of the stack
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kShop = "Shop";
inline constexpr std::string_view kEndWin = "EndWin";
inline constexpr std::string_view kEndLose = "EndLose";
inline constexpr std::string_view kGift = "Gift";
inline constexpr std::string_view kKeyChest = "KeyChest";
inline constexpr std::string_view kContinue = "Continue";
inline constexpr std::string_view kRate = "Rate";
inline constexpr std::string_view kRewardDoubleCoins = "RewardDoubleCoins";
inline constexpr std::string_view kRewardExtraCoins = "RewardExtraCoins";
inline constexpr std::string_view kRewardCharacter = "RewardCharacter";
inline constexpr std::string_view kGiftCoins = "GiftCoins";
inline constexpr std::string_view kGiftBall = "GiftBall";
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kDailyPowerUp = "DailyPowerUp";
inline constexpr std::string_view kComfort = "Comfort";    // over the settings card
inline constexpr std::string_view kLanguage = "Language";  // over the settings card
inline constexpr std::string_view kDeveloperMenu = "DeveloperMenu";  // over the settings card
inline constexpr std::string_view kQuit = "Quit";  // the question whether to quit, over what shows

// The running scene's stack; a scene without one is logged with the screen asked for.
inline platform::ui::ScreenStack* Stack(std::string_view asking) {
  auto* stack = platform::ui::ScreenStack::Find();
  if (stack == nullptr) platform::Log::Error("missing: the screen stack (asked for \"" + std::string(asking) + "\")");
  return stack;
}
inline bool Show(std::string_view name) {
  auto* stack = Stack(name);
  return stack && stack->Show(name);
}
inline bool Close(std::string_view name) {
  auto* stack = Stack(name);
  return stack && stack->Close(name);
}
inline bool IsShown(std::string_view name) {
  const auto* stack = platform::ui::ScreenStack::Find();
  return stack && stack->IsShown(name);
}

}  // namespace game::screens
