#pragma once
// Haptic impacts on a desktop: the rumble of the first connected game controller, through SDL.
// Installed as the haptics back end by the window loop; with no controller an impact does
// nothing. Controllers plugged in later are picked up at the next impact.

namespace platform {

void InstallControllerRumble();
void RemoveControllerRumble();

}  // namespace platform
