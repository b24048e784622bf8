#include "autoplay/coin_ledger.h"

#include <cctype>
#include <cstdio>

namespace bot {

int NumberIn(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  long long n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000000; ++i) n = n * 10 + (text[i] - '0');
  return static_cast<int>(n);
}

bool CoinsAddUp(const std::vector<CoinRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].agrees()) return false;
    if (i > 0 && rows[i].start != rows[i - 1].end) return false;
  }
  return true;
}

std::string FormatCoinTable(const std::vector<CoinRow>& rows) {
  std::string out = "coins  level   start    play  medals   bonus   chest    gift     end\n";
  char line[160];
  CoinRow sum;
  for (const auto& r : rows) {
    std::snprintf(line, sizeof line, "       %5d  %6d  %6d  %6d  %6d  %6d  %6d  %6d%s\n", r.level, r.start, r.play, r.medals, r.bonus,
                  r.chest, r.gift, r.end, r.agrees() ? "" : "  does not add up");
    out += line;
    sum.play += r.play;
    sum.medals += r.medals;
    sum.bonus += r.bonus;
    sum.chest += r.chest;
    sum.gift += r.gift;
  }
  if (rows.empty()) return out + "coins: no level reached its next button\n";
  std::snprintf(line, sizeof line, "       total  %6d  %6d  %6d  %6d  %6d  %6d  %6d\n", rows.front().start, sum.play, sum.medals, sum.bonus,
                sum.chest, sum.gift, rows.back().end);
  out += line;
  std::snprintf(line, sizeof line, "coins: %d at the start + %d paid = %d, and the game holds %d: %s\n", rows.front().start, sum.paid(),
                rows.front().start + sum.paid(), rows.back().end, CoinsAddUp(rows) ? "they agree" : "THEY DO NOT AGREE");
  out += line;
  return out;
}

std::string FormatOffers(const OffersTaken& o) {
  char line[200];
  std::snprintf(line, sizeof line, "offers taken: %d continues, %d coin bonuses, %d more-keys videos, %d gifts; %d chest screens\n",
                o.continues, o.coinBonuses, o.moreKeys, o.gifts, o.chestScreens);
  return line;
}

}  // namespace bot
