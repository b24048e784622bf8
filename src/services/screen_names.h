#pragma once
// The names the game asks the screen stack for (platform/ui/screen_stack.h). The content
// registers a screen under each when it builds the scene.

#include <string_view>

namespace game::screens {

inline constexpr std::string_view kGame = "Game";  // the HUD over the level: the bottom of the stack
inline constexpr std::string_view kShop = "Shop";
inline constexpr std::string_view kEndWin = "EndWin";
inline constexpr std::string_view kEndLose = "EndLose";
inline constexpr std::string_view kGift = "Gift";
inline constexpr std::string_view kKeyChest = "KeyChest";

}  // namespace game::screens
