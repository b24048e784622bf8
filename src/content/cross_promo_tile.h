#pragma once
// The cross-promotion tile on the main menu: another of our games' clip, and a tap opens its
// store page. It stays hidden until a clip plays, so with no server configured nothing shows.

#include "platform/core/object.h"

namespace game {

class CrossPromo;

CrossPromo& BuildCrossPromoTile(platform::Object& mainMenu);

}  // namespace game
