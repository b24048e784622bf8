/*
 * Lookups on a parsed object graph. Member() finds a class instance's value by matching the name's
 * position in the shared class metadata to the same position in the object's values. Find()
 * resolves an id through the sorted index, which has to be filled first.
 */
#include "game/nrbf/nrbf_graph.h"

#include <algorithm>

namespace game::nrbf {

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    case PrimitiveType::None: break;
  }
  // Also reached by a number with no enumerator, such as 4.
  return "none";
}

int ClassInfo::MemberIndex(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

const Object* Graph::Find(std::int32_t id) const {
  // Binary search, valid only while the index is sorted by id. With ids 1, 3 and 7, a search for 5
  // stops at 7, and the check below turns that into nullptr.
  auto it = std::lower_bound(index.begin(), index.end(), id,
                             [](const auto& entry, std::int32_t key) { return entry.first < key; });
  if (it == index.end() || it->first != id) return nullptr;
  return &objects[it->second];
}

const Value* Graph::Member(const Object& o, std::string_view name) const {
  // Strings and arrays keep classIndex at its default 0, which would name an unrelated class.
  if (o.kind != Object::Kind::Class) return nullptr;
  int i = ClassOf(o).MemberIndex(name);
  if (i < 0 || static_cast<std::size_t>(i) >= o.values.size()) return nullptr;
  return &o.values[static_cast<std::size_t>(i)];
}

}  // namespace game::nrbf
