/*
 * Hands the continue screen's restart to NotBuiltYet under its name.
 */
#include "ui/other_screens.h"

#include "game/not_built.h"

namespace game {

void ContinueScreen::RestartContinueScreen() { NotBuiltYet("ContinueScreen.RestartContinueScreen"); }

}  // namespace game
