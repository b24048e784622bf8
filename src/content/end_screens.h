#pragma once
// The screens at the end of a level: win, lose, continue, gift and its two results, the reward
// screens and the key chest, the offers in play and the rate screen. Each is declared here
// (platform/ui/kit_screen.h) and built by name through the screen table; what a node's field
// adds to it (a controller, a look) is here too, for the table to call.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

class UI_Manager;

// Under `canvas`, wired into `ui`.
void BuildEndScreens(platform::Object& canvas, UI_Manager& ui);
// Stand-ins for the pictures still without artwork, once the model pictures are made.
void FillEndScreenPictures(UI_Manager& ui);
// The video offers during play: the level skip and the power-up balls, in the safe area.
void BuildPlayOffers(platform::Object& canvas, UI_Manager& ui);
// The game's own rate screen, asked from level 5 until answered.
void BuildRateScreen(platform::Object& canvas, UI_Manager& ui);
// The managers of coin rewards and of rewarded-video events.
void BuildRewardManagers(platform::Object& managers, UI_Manager& ui);

// The declarations, by their roots' names.
platform::ui::NodeDecl WinDeclaration();
platform::ui::NodeDecl LoseDeclaration();
platform::ui::NodeDecl ContinueDeclaration();
platform::ui::NodeDecl ChestDeclaration();
platform::ui::NodeDecl GiftDeclaration();
platform::ui::NodeDecl GiftBallDeclaration();
platform::ui::NodeDecl GiftCoinsDeclaration();
platform::ui::NodeDecl DoubleCoinsDeclaration();
platform::ui::NodeDecl CharacterRewardDeclaration();
platform::ui::NodeDecl ExtraCoinsDeclaration();
platform::ui::NodeDecl PlayOffersDeclaration();
platform::ui::NodeDecl RateDeclaration();

// What the fields of those declarations add.
// A text of the level's number, or (medal >= 0) of that medal's throw limit, with the words
// `singularKey` for a limit of one; read when the screen first shows.
void LevelNumberBuilt(platform::Object& text, int medal = -1, const std::string& singularKey = "");
// A picture that shows the next character as the win card's bar pictures it, whenever its
// screen opens; `picture` first brings that picture up to date.
void NextCharacterPictureBuilt(platform::Object& icon, UI_Manager& ui, bool picture);
// A screen shown over `covered` hides that one's card while it is up.
void CoversCardBuilt(platform::Object& screen, platform::Object* covered);
// The gift box: its animator, and the rocking look until it opens.
void GiftBoxBuilt(platform::Object& box, UI_Manager& ui);
// Chest `i` of the grid: a button that opens it.
void ChestBuilt(platform::Object& chest, int i);
// From a gift, its result or the chest back to the win screen and its medals.
void BackToWinScreen();
// What the shop's free video pays.
inline constexpr int kExtraCoinsReward = 150;

}  // namespace game
