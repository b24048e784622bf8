#pragma once
// The typed object graph of one binary-serialised stream. Every object (class instance, string,
// array) sits in one flat table; members and elements hold primitives inline, null, or a
// reference by object id, so a consumer walks the graph without recursion and an id can be
// checked before it is followed. Names and texts are views into the graph's own copy of the
// stream, so reading allocates little; the graph is move-only for that reason.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace game::nrbf {

// Wire values of the stream's enumerations.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,  // not a wire value: marks a member that is not a primitive
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

std::string_view PrimitiveTypeName(PrimitiveType type);

// A member's declared type: the binary type plus its additional information.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // for Primitive and PrimitiveArray
  std::string_view className;                     // for SystemClass and Class
  std::int32_t libraryId = 0;                     // for Class
};

struct Value {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;  // for Primitive
  // Integers, Boolean, DateTime and TimeSpan ticks (unsigned types keep their bits);
  // or the object id of a Reference.
  std::int64_t integer = 0;
  double real = 0;   // Single and Double
  std::string_view text;  // Char (UTF-8) and Decimal

  bool isNull() const { return kind == Kind::Null; }
  bool isReference() const { return kind == Kind::Reference; }
  bool is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  std::int32_t referenceId() const { return static_cast<std::int32_t>(integer); }

  static Value Null() { return {}; }
  static Value Reference(std::int32_t id) {
    Value v;
    v.kind = Kind::Reference;
    v.integer = id;
    return v;
  }
};

// Class metadata, shared by every instance that refers back to it with a class-with-id record.
struct ClassInfo {
  std::int32_t metadataId = 0;  // object id of the instance that carried the metadata
  std::string_view name;
  std::int32_t libraryId = 0;  // 0 for system classes
  bool hasTypes = false;       // false: members arrive as self-describing records
  std::vector<std::string_view> memberNames;
  std::vector<MemberType> memberTypes;  // empty unless hasTypes

  int MemberIndex(std::string_view member) const;  // -1 when absent
};

struct Library {
  std::int32_t id = 0;
  std::string_view name;
};

struct Object {
  enum class Kind : std::uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::uint32_t classIndex = 0;  // Class: index into Graph::classes
  std::string_view text;         // String
  // Array: its shape and element type.
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;
  MemberType elementType;
  // Class: one value per member, in the metadata's order. Array: the elements in row order.
  std::vector<Value> values;
};

struct Graph {
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // The stream's bytes; every view in the graph points into them.
  std::unique_ptr<char[]> storage;

  std::int32_t rootId = 0;
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;  // in stream order; ids are unique

  const Object* Find(std::int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // The object a reference value points at; nullptr for anything else.
  const Object* Deref(const Value& v) const { return v.isReference() ? Find(v.referenceId()) : nullptr; }
  const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
  // A class instance's member by name; nullptr when the class has no such member.
  const Value* Member(const Object& o, std::string_view name) const;

  // Filled by the reader once every object is known: (id, index into objects), sorted by id.
  std::vector<std::pair<std::int32_t, std::uint32_t>> index;
};

}  // namespace game::nrbf
