#include "services/cross_promo_document.h"

#include <algorithm>

#include "platform/storage/json_reader.h"

namespace game {

namespace {

using platform::JsonReader;

bool IsClipName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<PromotedGame> ReadCrossPromoDocument(std::string_view text, const std::string& thisGameName, std::string* why) {
  std::vector<PromotedGame> pool;
  const platform::JsonLimits limits{.maxBytes = kCrossPromoMaxBytes, .maxDepth = kCrossPromoMaxDepth, .maxValues = 1u << 16};
  std::string error;
  const auto doc = JsonReader::Parse(text, "cross-promotion document", limits, &error);
  if (!doc) {
    if (why) *why = error;
    return pool;
  }
  const nlohmann::json& waterfall = JsonReader::At(*doc, {"waterFalls", thisGameName});
  if (!waterfall.is_array()) {
    if (why) *why = "no waterfall for \"" + thisGameName.substr(0, 64) + "\"";
    return pool;
  }
  const nlohmann::json& games = JsonReader::Member(*doc, "games");
  const nlohmann::json& here = JsonReader::Member(games, thisGameName);
  int position = 0;
  for (const nlohmann::json& entry : waterfall) {
    if (position >= kCrossPromoMaxGames) break;
    PromotedGame g;
    g.name = JsonReader::String(entry);
    g.listId = position++;
    if (!IsClipName(g.name)) continue;
    g.bundleId = JsonReader::StringAt(games, {g.name, "bundleId"});
    g.iosId = JsonReader::StringAt(games, {g.name, "iosId"});
    g.impressionIos = JsonReader::StringAt(here, {"ios", "impression", g.name});
    g.impressionAndroid = JsonReader::StringAt(here, {"andriod", "impression", g.name});
    g.clickIos = JsonReader::StringAt(here, {"ios", "click", g.name});
    g.clickAndroid = JsonReader::StringAt(here, {"android", "click", g.name});
    pool.push_back(std::move(g));
  }
  if (pool.empty() && why) *why = "the waterfall names no game";
  return pool;
}

std::vector<PromotedGame> RemoveViewedGames(const std::vector<PromotedGame>& pool, std::string_view viewedGames,
                                            bool& resetRecord) {
  resetRecord = viewedGames.size() >= pool.size();
  if (resetRecord) return pool;
  std::vector<bool> removed(kCrossPromoMaxGames, false);
  for (const char c : viewedGames) {
    const int position = c >= '0' && c <= '9' ? c - '0' : 0;
    removed[static_cast<std::size_t>(position)] = true;
  }
  std::vector<PromotedGame> out;
  for (const PromotedGame& g : pool) {
    if (!removed[static_cast<std::size_t>(g.listId)]) out.push_back(g);
  }
  return out;
}

bool IsPingLink(std::string_view link) {
  if (link.empty() || link == "none") return false;
  return StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://");
}

}  // namespace game
