#pragma once
// The screens at the end of a level: win, lose, gift and its two results, the reward screens and
// the key chest, with what the end sequence and the coin rewards need to show them.

#include "platform/core/object.h"

namespace game {

class UI_Manager;
class Shop;

// Under `canvas`, wired into `ui`.
void BuildEndScreens(platform::Object& canvas, UI_Manager& ui);
// What the end screens need from the shop once it is built.
void ConnectEndScreensToShop(UI_Manager& ui, Shop& shop);
// The video offers during play: the level skip and the power-up balls, in the safe area.
void BuildPlayOffers(platform::Object& canvas, UI_Manager& ui);
// The game's own rate screen, asked from level 5 until answered.
void BuildRateScreen(platform::Object& canvas, UI_Manager& ui);
// The managers of coin rewards and of rewarded-video events.
void BuildRewardManagers(platform::Object& managers, UI_Manager& ui);

}  // namespace game
