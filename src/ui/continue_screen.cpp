/*
 * Restarting the continue screen only calls NotBuiltYet with its name.
 */
#include "ui/continue_screen.h"

#include "game/not_built.h"

namespace game {

void ContinueScreen::RestartContinueScreen() { NotBuiltYet("ContinueScreen.RestartContinueScreen"); }

}  // namespace game
