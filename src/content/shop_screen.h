#pragma once
// The shop's screen (balls and characters tabs, the purchase and extra-coins buttons) and the
// main menu's button that opens it, with the badge that says a ball is affordable.

#include "economy/shop.h"
#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

class LevelManager;

// The shop component and its screen, on a canvas of its own drawn above the game's interface;
// the screen shows the level manager's coin balance.
Shop& BuildShop(LevelManager& levels);
platform::ui::NodeDecl ShopDeclaration();

// What the names of the screen do, once a node is built (see content/screen_table.cpp): the
// price's colour follows the balance and the price, the tabs the page shown, and the grid's
// items become the shop's buttons.
void ShopPriceBuilt(platform::Object& text, Shop& shop, const LevelManager& levels);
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
