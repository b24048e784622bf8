#pragma once
// The cross-promotion document and the record of games already shown, as pure functions: what
// CrossPromo reads from the server and keeps in the stored settings.
//
// Document members read (a missing one reads as ""):
//   waterFalls.<thisGame>                  array of the promoted games' keys, in order
//   games.<game>.bundleId / iosId          each promoted game's store ids
//   games.<thisGame>.ios.impression.<game>, andriod.impression.<game>,
//   games.<thisGame>.ios.click.<game>, android.click.<game>     the tracking links shown here

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PromotedGame {
  std::string name;
  int listId = 0;
  std::string bundleId;
  std::string iosId;
  std::string impressionIos;
  std::string impressionAndroid;
  std::string clickIos;
  std::string clickAndroid;
};

// Bounds for a document from outside.
inline constexpr std::size_t kCrossPromoMaxBytes = 256u << 10;
inline constexpr int kCrossPromoMaxDepth = 12;
// "ViewedGames" holds one digit per shown game, so a waterfall is read up to this many games.
inline constexpr int kCrossPromoMaxGames = 10;

// The pool for `thisGameName`; empty when the text is no document (too big, too deep, not JSON)
// or names no waterfall. A game whose key could not name a clip (anything but letters, digits,
// '_', '-' and '.', or over 64 characters) is left out, its position kept.
std::vector<PromotedGame> ReadCrossPromoDocument(std::string_view text, const std::string& thisGameName,
                                                 std::string* why = nullptr);

// The pool less the games `viewedGames` marks (one decimal digit per shown game's listId; any
// other character reads as 0). When the record holds as many entries as the pool, every game is
// available again and `resetRecord` is set: the caller then clears the stored record.
std::vector<PromotedGame> RemoveViewedGames(const std::vector<PromotedGame>& pool, std::string_view viewedGames,
                                            bool& resetRecord);

// A tracking link is requested only when it is set ("none" means not set) and is http or https.
bool IsPingLink(std::string_view link);

}  // namespace game
