#pragma once
// A passer: a catcher standing on a platform. Its catching and throwing come with the player's
// contacts; levels are built from it already.

#include "platform/core/component.h"

namespace game {

class Bob : public platform::Component {};

}  // namespace game
