/*
 * Turns records into JSON and back by walking VisitFields and choosing the conversion from each
 * field's type at compile time. Reading first checks the object's keys against the names the
 * visitor yields, then fills a default record member by member until the first error. The same
 * name sets let RecordKindOfJson tell which record an object describes.
 */
#include "game/nrbf/record_json.h"

#include <limits>
#include <set>
#include <type_traits>

#include "game/nrbf/record_fields.h"

namespace game {
namespace {

template <typename R>
nlohmann::ordered_json RecordToJson(const R& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  VisitFields(record, [&](std::string_view name, const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    // Indexing adds the key, and ordered_json keeps insertion order, so the output follows the
    // visitor's order. A later insertion may move the elements, so this reference must not outlive
    // the call.
    auto& slot = out[std::string(name)];
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      slot = field ? nlohmann::ordered_json(*field) : nlohmann::ordered_json(nullptr);
    } else if constexpr (std::is_same_v<T, std::optional<BoolList>>) {
      if (!field) {
        slot = nullptr;
      } else {
        // Starting from an explicit array makes an empty list come out as [], distinct from the
        // null of a missing one.
        slot = nlohmann::ordered_json::array();
        for (bool b : field->values) slot.push_back(b);
      }
    } else {
      slot = field;
    }
  });
  return out;
}

template <typename R>
std::set<std::string, std::less<>> MemberNames() {
  std::set<std::string, std::less<>> names;
  // Only supplies references for the visitor; its values are never looked at.
  R sample{};
  VisitFields(sample, [&](std::string_view name, const auto&) { names.emplace(name); });
  return names;
}

}  // namespace

nlohmann::ordered_json ToJson(const GameData& record) { return RecordToJson(record); }
nlohmann::ordered_json ToJson(const CheatData& record) { return RecordToJson(record); }

template <typename R>
Decoded<R> FromJson(const nlohmann::json& object) {
  Decoded<R> result;
  if (!object.is_object()) {
    result.error = "expected a JSON object";
    return result;
  }
  const auto names = MemberNames<R>();
  // Runs before any field is written. nlohmann::json iterates its keys in sorted order, so with
  // several unknown keys the alphabetically first is reported.
  for (const auto& [key, value] : object.items()) {
    if (!names.count(key)) {
      result.error = "unknown member " + key;
      return result;
    }
  }
  std::string error;
  VisitFields(result.record, [&](std::string_view name, auto& field) {
    auto it = object.find(std::string(name));
    // The visitor cannot be stopped early, so after an error the remaining calls return at once
    // and the first message is kept.
    if (!error.empty() || it == object.end()) return;
    const auto& v = *it;
    using T = std::remove_cvref_t<decltype(field)>;
    const std::string member(name);
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) error = member + " must be true or false";
      else field = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      constexpr auto lo = std::numeric_limits<std::int32_t>::min();
      constexpr auto hi = std::numeric_limits<std::int32_t>::max();
      // Unsigned values are tested apart because is_number_integer is true for them too. Read as
      // int64, 18446744073709551615 would become -1 and pass the signed test; here it fails both
      // branches. A value of -5 takes the second branch, and 3.0 is a float, so it is refused.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) {
        field = static_cast<std::int32_t>(v.get<std::uint64_t>());
      } else if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= lo &&
                 v.get<std::int64_t>() <= hi) {
        field = static_cast<std::int32_t>(v.get<std::int64_t>());
      } else {
        error = member + " must be a whole number from -2147483648 to 2147483647";
      }
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      if (v.is_null()) field.reset();
      else if (v.is_string()) field = v.get<std::string>();
      else error = member + " must be a string or null";
    } else if constexpr (std::is_same_v<T, std::optional<BoolList>>) {
      if (v.is_null()) {
        field.reset();
        return;
      }
      if (!v.is_array()) {
        error = member + " must be an array of booleans or null";
        return;
      }
      // Filled aside and moved in only once all entries pass, so [true, 1] leaves the field
      // untouched.
      BoolList list;
      for (const auto& b : v) {
        if (!b.is_boolean()) {
          error = member + " must be an array of booleans or null";
          return;
        }
        list.values.push_back(b.get<bool>());
      }
      field = std::move(list);
    }
  });
  if (!error.empty()) {
    // The record may already hold members read before the bad one, so callers must check ok before
    // using it.
    result.error = std::move(error);
    return result;
  }
  result.ok = true;
  return result;
}

// The template's body is visible only in this source file, so these instantiations are what other
// files link against.
template Decoded<GameData> FromJson<GameData>(const nlohmann::json&);
template Decoded<CheatData> FromJson<CheatData>(const nlohmann::json&);

std::string RecordKindOfJson(const nlohmann::json& object) {
  if (!object.is_object()) return {};
  static const auto game = MemberNames<GameData>();
  static const auto cheat = MemberNames<CheatData>();
  bool anyGame = false, anyCheat = false;
  for (const auto& [key, value] : object.items()) {
    anyGame |= game.count(key) > 0;
    anyCheat |= cheat.count(key) > 0;
  }
  // Equal flags mean no known key or keys from both records. {"savedKeysAmount": 1} gives
  // GameData; adding savedKeysActive gives an empty result. Unknown keys have no effect here,
  // though FromJson refuses them.
  if (anyGame == anyCheat) return {};
  return anyGame ? "GameData" : "CheatData";
}

}  // namespace game
