#pragma once
// The shop's screen (balls and characters tabs, the purchase and extra-coins buttons) and the
// main menu's button that opens it, with the badge that says a ball is affordable.

#include "economy/shop.h"
#include "platform/core/object.h"

namespace game {

// The shop component and its screen, on a canvas of its own drawn above the game's interface.
Shop& BuildShop();

// The shop button of the main menu; its badge is one of the shop's notifications.
void AddShopButton(platform::Object& mainMenu, Shop& shop);

}  // namespace game
