/*
 * Converts GameData and CheatData to and from binary-serialised streams. Encoding writes a fixed
 * prefix for the record type, then the member values, then the lists and their arrays, with ids
 * given out in the order things are met. Decoding first tries a strict mirror of that layout;
 * where the bytes do not fit, it starts over with the general reader, which builds a graph, and
 * picks the members out of it by name. The writer and the strict path share the prefix and the
 * list class bytes, so a change there affects both. Error messages come from the general route
 * alone.
 */
#include "game/nrbf/record_codec.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "game/nrbf/nrbf_cursor.h"
#include "game/nrbf/nrbf_reader.h"
#include "game/nrbf/nrbf_writer.h"
#include "game/nrbf/record_fields.h"

namespace game {
namespace {

using nrbf::BinaryType;
using nrbf::ByteWriter;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Object ids as the serialiser hands them out: the root first, then its library, then every
// further object in the order it is first met.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// The visitors use decltype(field), which is a reference type and often const, so these tests
// strip both before comparing. Without that, const std::int32_t& would match none of them.
template <typename T>
constexpr bool kIsString = std::is_same_v<std::remove_cvref_t<T>, std::optional<std::string>>;
template <typename T>
constexpr bool kIsList = std::is_same_v<std::remove_cvref_t<T>, std::optional<BoolList>>;
template <typename T>
constexpr bool kIsBool = std::is_same_v<std::remove_cvref_t<T>, bool>;
template <typename T>
constexpr bool kIsInt = std::is_same_v<std::remove_cvref_t<T>, std::int32_t>;

// =============================================================================================
// Writing
// =============================================================================================

// Header, library and the root's class record up to its member values: the same for every
// record of a type, so built once.
template <typename R>
const std::string& Prefix() {
  // Built on first use, one string per record type. DecodeCanonical compares these bytes whole, so
  // a stream that differs in no more than its header id takes the general route.
  static const std::string prefix = [] {
    ByteWriter w(1024);
    w.Record(RecordType::SerializedStreamHeader);
    w.I32(kRootId);
    w.I32(-1);  // header id
    w.I32(1);   // format 1.0
    w.I32(0);
    w.Record(RecordType::BinaryLibrary);
    w.I32(kLibraryId);
    w.Text(kRecordLibraryName);
    w.Record(RecordType::ClassWithMembersAndTypes);
    w.I32(kRootId);
    w.Text(RecordTraits<R>::className);
    // memberCount has to equal the number of fields VisitFields visits, since a reader takes
    // exactly this many names and type codes from what follows.
    w.I32(RecordTraits<R>::memberCount);
    R sample{};
    // There are three passes because the format wants all names, then all type codes, then the
    // extra type info. Only the field types of sample matter, not its values.
    VisitFields(sample, [&](std::string_view name, const auto&) { w.Text(name); });
    VisitFields(sample, [&](std::string_view, const auto& field) {
      using T = decltype(field);
      w.U8(static_cast<std::uint8_t>(kIsString<T> ? BinaryType::String
                                     : kIsList<T> ? BinaryType::SystemClass
                                                  : BinaryType::Primitive));
    });
    VisitFields(sample, [&](std::string_view, const auto& field) {
      using T = decltype(field);
      if constexpr (kIsBool<T>) w.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
      if constexpr (kIsInt<T>) w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
      if constexpr (kIsList<T>) w.Text(kBoolListClassName);
    });
    w.I32(kLibraryId);
    return w.Take();
  }();
  return prefix;
}

// The list class record after its object id: name, members and their types.
const std::string& ListClassTail() {
  // The object id is left out because it depends on how many strings come before the list, while
  // these bytes are the same each time.
  static const std::string tail = [] {
    ByteWriter w(256);
    w.Text(kBoolListClassName);
    w.I32(3);
    w.Text("_items");
    w.Text("_size");
    w.Text("_version");
    w.U8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray));
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(BinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
    return w.Take();
  }();
  return tail;
}

// Walks the fields in order and writes each value where it stands, except for lists, which leave a
// reference and are written after the root. With one string followed by two lists that hold items,
// the string gets id 3, the lists 4 and 5, and their arrays 6 and 7.
template <typename R>
std::string EncodeRecord(const R& record) {
  ByteWriter w(1400);
  w.Raw(Prefix<R>());
  std::int32_t nextId = kLibraryId + 1;
  struct PendingList {
    const BoolList* list;
    std::int32_t id;
  };
  // A record type with a third list field would need more room here, in arrays below and in
  // DecodeCanonical.
  PendingList lists[2];  // GameData holds two lists, CheatData none
  int listCount = 0;

  VisitFields(record, [&](std::string_view, const auto& field) {
    using T = decltype(field);
    if constexpr (kIsBool<T>) {
      w.Bool(field);
    } else if constexpr (kIsInt<T>) {
      w.I32(field);
    } else if constexpr (kIsString<T>) {
      if (!field) {
        w.Record(RecordType::ObjectNull);
      } else {
        w.Record(RecordType::BinaryObjectString);
        w.I32(nextId++);
        w.Text(*field);
      }
    } else if constexpr (kIsList<T>) {
      if (!field) {
        w.Record(RecordType::ObjectNull);
      } else {
        w.Record(RecordType::MemberReference);
        lists[listCount] = {&*field, nextId++};
        w.I32(lists[listCount++].id);
      }
    }
  });

  // Lists follow the root in the order they were referenced. A list that never held anything
  // shares the runtime's one empty backing array, so that array is written once.
  struct PendingArray {
    const BoolList* list;
    std::int32_t id;
  };
  PendingArray arrays[2];
  int arrayCount = 0;
  std::int32_t sharedEmptyId = 0;
  for (int i = 0; i < listCount; ++i) {
    const BoolList& list = *lists[i].list;
    // The first list carries the class layout; the second names the first one's id as its metadata
    // and repeats nothing.
    if (i == 0) {
      w.Record(RecordType::SystemClassWithMembersAndTypes);
      w.I32(lists[i].id);
      w.Raw(ListClassTail());
    } else {
      w.Record(RecordType::ClassWithId);
      w.I32(lists[i].id);
      w.I32(lists[0].id);
    }
    std::int32_t itemsId;
    // If lists 4 and 5 both have capacity 0, both refer to array 6 and one array of length 0 is
    // written. Id 0 stands for no empty array so far, since real ids start at 3 here.
    if (list.capacity() == 0 && sharedEmptyId != 0) {
      itemsId = sharedEmptyId;
    } else {
      itemsId = nextId++;
      if (list.capacity() == 0) sharedEmptyId = itemsId;
      arrays[arrayCount++] = {&list, itemsId};
    }
    w.Record(RecordType::MemberReference);
    w.I32(itemsId);
    // _size counts the live values, while the array written below has the full capacity: 3 values
    // and 1 spare give _size 3 and an array of 4 elements.
    w.I32(static_cast<std::int32_t>(list.values.size()));
    w.I32(list.version);
  }
  for (int i = 0; i < arrayCount; ++i) {
    const BoolList& list = *arrays[i].list;
    w.Record(RecordType::ArraySinglePrimitive);
    w.I32(arrays[i].id);
    w.I32(static_cast<std::int32_t>(list.capacity()));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    // values and spare together must come to capacity() bytes, as that is the length just written.
    // The spare elements go out with the values they hold, not as zeros.
    for (bool b : list.values) w.Bool(b);
    for (bool b : list.spare) w.Bool(b);
  }
  w.Record(RecordType::MessageEnd);
  return w.Take();
}

// =============================================================================================
// Reading: the fast path
// =============================================================================================

// Reads exactly the layout that Encode writes, which is also what the runtime writes for these
// records: every save the game itself made. Anything else (other member order, other ids, more
// records) gives nullopt and goes to the general reader, which also words the error for a bad
// stream. The fuzz target checks that both paths agree on every input.
template <typename R>
std::optional<R> DecodeCanonical(std::string_view bytes) {
  const std::string& prefix = Prefix<R>();
  if (!bytes.starts_with(prefix)) return std::nullopt;
  auto is = [](std::uint8_t b, RecordType t) { return b == static_cast<std::uint8_t>(t); };
  try {
    nrbf::detail::Cursor in(bytes);
    in.Skip(prefix.size());
    R record;
    std::int32_t nextId = kLibraryId + 1;
    struct PendingList {
      BoolList* list;
      std::int32_t id;
      std::int32_t itemsId;
      std::int32_t size;
    };
    PendingList lists[2];
    int listCount = 0;
    // The visitor cannot return from the outer function, so a mismatch clears ok and the remaining
    // fields are skipped.
    bool ok = true;
    // The general reader's budget of members and elements, counted the same way, so a stream
    // it refuses is never taken here.
    std::size_t values = static_cast<std::size_t>(RecordTraits<R>::memberCount);
    const std::size_t maxValues = nrbf::ReadLimits{}.maxValues;
    VisitFields(record, [&](std::string_view, auto& field) {
      if (!ok) return;
      using T = decltype(field);
      if constexpr (kIsBool<T>) {
        std::uint8_t b = in.U8();
        ok = b <= 1;
        field = b == 1;
      } else if constexpr (kIsInt<T>) {
        field = in.I32();
      } else if constexpr (kIsString<T>) {
        std::uint8_t type = in.U8();
        if (is(type, RecordType::ObjectNull)) return;
        // && stops at the first mismatch, so the id is read only after the right record type, and
        // the text below only after the right id.
        ok = is(type, RecordType::BinaryObjectString) && in.I32() == nextId++;
        if (ok) field = std::string(in.Text());
      } else if constexpr (kIsList<T>) {
        std::uint8_t type = in.U8();
        if (is(type, RecordType::ObjectNull)) return;
        ok = is(type, RecordType::MemberReference) && in.I32() == nextId;
        if (ok) lists[listCount++] = {&field.emplace(), nextId++, 0, 0};
      }
    });
    if (!ok) return std::nullopt;

    for (int i = 0; i < listCount; ++i) {
      if (i == 0) {
        const std::string& tail = ListClassTail();
        // The tests run left to right and each one takes bytes from the stream, so their order is
        // the order of the format and must not be changed.
        if (!is(in.U8(), RecordType::SystemClassWithMembersAndTypes) || in.I32() != lists[0].id ||
            in.Bytes(tail.size()) != tail) {
          return std::nullopt;
        }
      } else if (!is(in.U8(), RecordType::ClassWithId) || in.I32() != lists[i].id || in.I32() != lists[0].id) {
        return std::nullopt;
      }
      if (!is(in.U8(), RecordType::MemberReference)) return std::nullopt;
      lists[i].itemsId = in.I32();
      // A new array, or (second list only) the first one's, which the runtime shares when empty.
      if (lists[i].itemsId == nextId) {
        ++nextId;
      } else if (i == 0 || lists[i].itemsId != lists[0].itemsId) {
        return std::nullopt;
      }
      lists[i].size = in.I32();
      lists[i].list->version = in.I32();
      values += 3;  // the list's _items, _size and _version
    }
    for (int i = 0; i < listCount; ++i) {
      // List 0 was filled in the first turn, so its capacity() can be relied on by now. A shared
      // array is taken only when empty, the one case in which EncodeRecord shares; length then
      // stays 0 and _size must be 0 too.
      const bool shared = i > 0 && lists[i].itemsId == lists[0].itemsId;
      std::int32_t length = 0;
      if (!shared) {
        if (!is(in.U8(), RecordType::ArraySinglePrimitive) || in.I32() != lists[i].itemsId) return std::nullopt;
        length = in.Count("array length");
        values += static_cast<std::size_t>(length);
        if (values > maxValues) return std::nullopt;
        if (in.U8() != static_cast<std::uint8_t>(PrimitiveType::Boolean)) return std::nullopt;
      } else if (lists[0].list->capacity() != 0) {
        return std::nullopt;
      }
      const std::int32_t size = lists[i].size;
      if (size < 0 || size > length) return std::nullopt;
      std::string_view items = in.Bytes(static_cast<std::size_t>(length));
      BoolList& list = *lists[i].list;
      list.values.resize(static_cast<std::size_t>(size));
      list.spare.resize(static_cast<std::size_t>(length - size));
      for (std::int32_t k = 0; k < length; ++k) {
        auto b = static_cast<std::uint8_t>(items[static_cast<std::size_t>(k)]);
        if (b > 1) return std::nullopt;
        (k < size ? list.values[static_cast<std::size_t>(k)] : list.spare[static_cast<std::size_t>(k - size)]) = b == 1;
      }
    }
    if (!is(in.U8(), RecordType::MessageEnd) || !in.atEnd()) return std::nullopt;
    return record;
  } catch (const nrbf::detail::Failure&) {
    // A stream that ends early is not reported here; Decode gives the same bytes to the general
    // reader, which words the message.
    return std::nullopt;
  }
}

// =============================================================================================
// Reading: any well-formed stream
// =============================================================================================

std::string MemberError(std::string_view member, std::string_view what) {
  return "member " + std::string(member) + " " + std::string(what);
}

bool ReadString(const nrbf::Graph& g, const nrbf::Value& v, std::string_view member,
                std::optional<std::string>& out, std::string& error) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  const nrbf::Object* o = g.Deref(v);
  if (!o || o->kind != nrbf::Object::Kind::String) {
    error = MemberError(member, "is not a string");
    return false;
  }
  // Copied, because the text is a view into the graph, which Decode drops when it returns.
  out = std::string(o->text);
  return true;
}

bool ReadList(const nrbf::Graph& g, const nrbf::Value& v, std::string_view member,
              std::optional<BoolList>& out, std::string& error) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  const nrbf::Object* o = g.Deref(v);
  // Any runtime's generic list of Boolean will do; the core library's name differs between them.
  constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[System.Boolean,";
  if (!o || o->kind != nrbf::Object::Kind::Class || !g.ClassOf(*o).name.starts_with(kListPrefix)) {
    error = MemberError(member, "is not a list of Boolean");
    return false;
  }
  const nrbf::Value* items = g.Member(*o, "_items");
  const nrbf::Value* size = g.Member(*o, "_size");
  const nrbf::Value* version = g.Member(*o, "_version");
  // _size is required. _version may be missing and then counts as 0, but when present it must be
  // an Int32.
  if (!size || !size->is(PrimitiveType::Int32) || (version && !version->is(PrimitiveType::Int32))) {
    error = MemberError(member, "has no Int32 _size or _version");
    return false;
  }
  const nrbf::Object* array = items ? g.Deref(*items) : nullptr;
  // A missing or null _items passes this test. With no array the capacity is 0, so _size has to be
  // 0 as well.
  if (items && !items->isNull() &&
      (!array || array->kind != nrbf::Object::Kind::Array || array->lengths.size() != 1 ||
       array->elementType.binary != BinaryType::Primitive || array->elementType.primitive != PrimitiveType::Boolean)) {
    error = MemberError(member, "has _items that is not an array of Boolean");
    return false;
  }
  const std::size_t capacity = array ? array->values.size() : 0;
  // The sign is tested first, since a negative _size cast to std::size_t would become huge. With 4
  // items, a _size of 0 to 4 passes and 5 fails.
  if (size->integer < 0 || static_cast<std::size_t>(size->integer) > capacity) {
    error = MemberError(member, "has _size " + std::to_string(size->integer) + " beyond its " +
                                    std::to_string(capacity) + " items");
    return false;
  }
  BoolList list;
  list.version = version ? static_cast<std::int32_t>(version->integer) : 0;
  const auto n = static_cast<std::size_t>(size->integer);
  list.values.resize(n);
  list.spare.resize(capacity - n);
  for (std::size_t i = 0; i < n; ++i) list.values[i] = array->values[i].integer != 0;
  for (std::size_t i = n; i < capacity; ++i) list.spare[i - n] = array->values[i].integer != 0;
  out = std::move(list);
  return true;
}

// Fills a record from the root object by member name. The graph must be complete, as Read leaves
// it, with one value for each member name.
template <typename R>
Decoded<R> MapRecord(const nrbf::Graph& g) {
  Decoded<R> result;
  const nrbf::Object* root = g.Root();
  if (!root || root->kind != nrbf::Object::Kind::Class) {
    result.error = "root is not a class instance";
    return result;
  }
  const nrbf::ClassInfo& cls = g.ClassOf(*root);
  if (cls.name != RecordTraits<R>::className) {
    result.error = "root is " + std::string(cls.name) + ", not " + std::string(RecordTraits<R>::className);
    return result;
  }
  std::string error;
  int position = 0;
  std::vector<bool> known(cls.memberNames.size(), false);
  VisitFields(result.record, [&](std::string_view name, auto& field) {
    if (!error.empty()) return;
    // Files we and the runtime write keep the declared order; anything else is looked up.
    int i = position < static_cast<int>(cls.memberNames.size()) && cls.memberNames[position] == name
                ? position
                : cls.MemberIndex(name);
    // Moves on even when the file lacks the member. If it lacks the second of five, the third to
    // fifth no longer match by position and are found through MemberIndex.
    ++position;
    if (i < 0) return;  // a member the file lacks keeps its default
    known[static_cast<std::size_t>(i)] = true;
    const nrbf::Value& v = root->values[static_cast<std::size_t>(i)];
    using T = decltype(field);
    if constexpr (kIsBool<T>) {
      if (!v.is(PrimitiveType::Boolean)) error = MemberError(name, "is not a Boolean");
      else field = v.integer != 0;
    } else if constexpr (kIsInt<T>) {
      if (!v.is(PrimitiveType::Int32)) error = MemberError(name, "is not an Int32");
      else field = static_cast<std::int32_t>(v.integer);
    } else if constexpr (kIsString<T>) {
      ReadString(g, v, name, field, error);
    } else if constexpr (kIsList<T>) {
      ReadList(g, v, name, field, error);
    }
  });
  if (!error.empty()) {
    result.error = std::move(error);
    return result;
  }
  for (std::size_t i = 0; i < known.size(); ++i)
    if (!known[i]) result.unknownMembers.emplace_back(cls.memberNames[i]);
  // Set only after every field has passed. On an error above, the record may already be partly
  // filled.
  result.ok = true;
  return result;
}

}  // namespace

std::string Encode(const GameData& record) { return EncodeRecord(record); }
std::string Encode(const CheatData& record) { return EncodeRecord(record); }

template <typename R>
Decoded<R> FromGraph(const nrbf::Graph& graph) {
  return MapRecord<R>(graph);
}

// A result from the fast path stands as it is. A nullopt means a different layout, not necessarily
// a bad stream, so the bytes are read again from the start. Both routes work with the default
// limits.
template <typename R>
Decoded<R> Decode(std::string_view bytes) {
  if (auto record = DecodeCanonical<R>(bytes)) return {true, std::move(*record), {}};
  auto read = nrbf::Read(bytes);
  if (!read) {
    Decoded<R> result;
    result.error = std::move(read.error);
    return result;
  }
  return MapRecord<R>(read.graph);
}

// The templates are defined in this source file, so other code can link only against the types
// named here. A new record type needs both kinds of line and an Encode overload.
template Decoded<GameData> FromGraph<GameData>(const nrbf::Graph&);
template Decoded<CheatData> FromGraph<CheatData>(const nrbf::Graph&);
template Decoded<GameData> Decode<GameData>(std::string_view);
template Decoded<CheatData> Decode<CheatData>(std::string_view);

// The name belongs to the graph and must not be used after it is gone. Empty when the root is
// missing or is not a class instance.
std::string_view RootClassName(const nrbf::Graph& graph) {
  const nrbf::Object* root = graph.Root();
  if (!root || root->kind != nrbf::Object::Kind::Class) return {};
  return graph.ClassOf(*root).name;
}

}  // namespace game
