#pragma once
// The shop's screen (balls and characters tabs, the purchase and extra-coins buttons) and the
// main menu's button that opens it, with the badge that says a ball is affordable.

#include "economy/shop.h"
#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

// The shop component and its screen, on a canvas of its own drawn above the game's interface.
Shop& BuildShop();
platform::ui::NodeDecl ShopDeclaration();

// What the names of the screen do, once a node is built (see content/screen_table.cpp): the
// balance and the price follow the coins, the tabs their header pictures, and the grid's
// items become the shop's buttons.
void ShopBalanceBuilt(platform::Object& text);
void ShopPriceBuilt(platform::Object& text);
void ShopBuyCoinsBuilt(platform::Object& button, Shop& shop);
void ShopTabBuilt(platform::Object& button, Shop& shop, bool balls);
void ShopBallItemBuilt(platform::Object& item, Shop& shop);
void ShopCharacterItemBuilt(platform::Object& item, Shop& shop);
void ShopNoteBuilt(platform::Object& note, Shop& shop);

// The shop button of the main menu; its badge is one of the shop's notifications.
platform::ui::NodeDecl ShopButtonDeclaration();
// Builds it into the menu's safe area once the shop exists.
void AddShopButton(platform::Object& mainMenu, Shop& shop);

}  // namespace game
