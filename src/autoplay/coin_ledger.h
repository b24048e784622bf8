#pragma once
// The autoplayer's account of coins, level by level: what the level held at its start, what play
// brought in (pickups and rings), and what each screen said it paid (medals, the coin bonus, the
// chests, a coin gift). A level's row agrees when its end total is the start plus all of those.

#include <string>
#include <string_view>
#include <vector>

namespace bot {

struct CoinRow {
  int level = 0;
  int start = 0;
  int play = 0;
  int medals = 0;
  int bonus = 0;
  int chest = 0;
  int gift = 0;
  int end = 0;
  int paid() const { return play + medals + bonus + chest + gift; }
  bool agrees() const { return end == start + paid(); }
};

// The videos a run took for its offers, and the chest screens it met.
struct OffersTaken {
  int continues = 0;
  int coinBonuses = 0;
  int moreKeys = 0;
  int gifts = 0;
  int chestScreens = 0;
};
std::string FormatOffers(const OffersTaken& offers);

// The first whole number in a text as a screen shows it ("+400 coins" is 400); 0 when none.
int NumberIn(std::string_view text);
// The rows as a table, with a closing line that says whether the run's coins add up.
std::string FormatCoinTable(const std::vector<CoinRow>& rows);
// Every row agrees and each level starts where the one before ended.
bool CoinsAddUp(const std::vector<CoinRow>& rows);

}  // namespace bot
