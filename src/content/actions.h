#pragma once
// What a button calls: an operation of one of the scene's singletons, looked up at the press
// (the scene is rebuilt for every level). A press while the singleton is missing is said in
// the log with the place the button was made, never a button that silently does nothing.

#include <functional>
#include <source_location>
#include <string>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/settings_manager.h"
#include "platform/core/check.h"

namespace game {

template <class T>
std::function<void()> Calls(T* const* singleton, void (T::*op)(), const char* what, std::source_location made) {
  return [singleton, op, what, made] {
    if (T* t = *singleton) {
      (t->*op)();
      return;
    }
    platform::Missing(std::string(what) + ", for a button made here", made.file_name(), made.function_name(), made.line());
  };
}

inline std::function<void()> OnGame(void (GameManager::*op)(),
                                    std::source_location made = std::source_location::current()) {
  return Calls(&GameManager::gameManager, op, "the game manager", made);
}

inline std::function<void()> OnShop(void (Shop::*op)(), std::source_location made = std::source_location::current()) {
  return Calls(&Shop::shop, op, "the shop", made);
}

inline std::function<void()> OnSettings(void (SettingsManager::*op)(),
                                        std::source_location made = std::source_location::current()) {
  return Calls(&SettingsManager::settingsManager, op, "the settings manager", made);
}

}  // namespace game
