#pragma once
// The stored records as JSON objects keyed by member name, for the save inspector: Boolean and
// Int32 members as JSON booleans and numbers, the string as a string, each list as an array of
// booleans (its entries only), and a missing string or list as null.

#include <nlohmann/json.hpp>
#include <string>

#include "game/nrbf/record_codec.h"

namespace game {

nlohmann::ordered_json ToJson(const GameData& record);
nlohmann::ordered_json ToJson(const CheatData& record);

// Members missing from the object keep the new-record defaults; an unknown key or a value of
// the wrong kind is an error, so a typo never passes silently.
template <typename R>
Decoded<R> FromJson(const nlohmann::json& object);

// Which record an object's keys describe: "GameData", "CheatData", or empty when they match
// neither (or both).
std::string RecordKindOfJson(const nlohmann::json& object);

}  // namespace game
