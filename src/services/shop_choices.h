#pragma once
// What the ball and the passers read of the shop: the ball chosen and how many characters are
// unlocked. The shop (economy/shop.h) holds them and is `current` while it exists.

namespace game {

struct ShopChoices {
  static inline ShopChoices* current = nullptr;

  int currentBallSelectedNumber = 0;
  int charactersUnlockedAmount = 2;
};

}  // namespace game
