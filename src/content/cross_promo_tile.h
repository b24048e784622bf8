#pragma once
// The cross-promotion tile on the main menu: another of our games' clip, and a tap opens its
// store page. It stays hidden until a clip plays, so with no server configured nothing shows.

#include "platform/core/object.h"
#include "platform/ui/kit_screen.h"

namespace game {

platform::ui::NodeDecl CrossPromoTileDeclaration();
// Sets the built tile up: its promotion, its clip's picture, its face shown once a clip plays.
void CrossPromoTileBuilt(platform::Object& tile);
// What a tap on the tile does.
void OpenCrossPromoStorePage();

}  // namespace game
