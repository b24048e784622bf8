/*
 * Drives haptic impacts through one SDL game controller, opened on demand and kept in a file-wide
 * handle. InstallControllerRumble starts SDL's controller subsystem and hands Rumble to
 * HapticManager. Rumble then asks Controller for a live handle at every impact, so a pad that was
 * unplugged or swapped is noticed there, without listening for events.
 */
#include "platform/app/controller_rumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/sdk/haptic_manager.h"

namespace platform {

namespace {
SDL_GameController* g_controller = nullptr;
bool g_initialised = false;

SDL_GameController* Controller() {
  if (g_controller != nullptr && SDL_GameControllerGetAttached(g_controller)) return g_controller;
  if (g_controller != nullptr) {
    SDL_GameControllerClose(g_controller);
    g_controller = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    g_controller = SDL_GameControllerOpen(i);
    if (g_controller != nullptr) {
      Log::Info(std::string("haptics: rumble on ") + (SDL_GameControllerName(g_controller) ? SDL_GameControllerName(g_controller) : "a controller"));
      break;
    }
  }
  return g_controller;
}

bool Rumble(float strength, int milliseconds) {
  SDL_GameController* c = Controller();
  if (c == nullptr) return false;
  // Clamping first keeps the cast in range: 0.5 gives 32767 for both motors, 1.7 gives the full
  // 65535.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  return SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(std::max(milliseconds, 1))) == 0;
}
}  // namespace

void InstallControllerRumble() {
  if (!g_initialised) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Info(std::string("haptics: no game controller support: ") + SDL_GetError());
      return;
    }
    g_initialised = true;
  }
  HapticManager::SetBackend(Rumble);
}

void RemoveControllerRumble() {
  // Detach first, so that HapticManager no longer holds Rumble when the handle and the subsystem
  // go.
  HapticManager::SetBackend(nullptr);
  if (g_controller != nullptr) SDL_GameControllerClose(g_controller);
  g_controller = nullptr;
  if (g_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_initialised = false;
}

}  // namespace platform
