/*
 * Turns the bytes of a binary-serialised stream into a Graph: one flat list of objects whose
 * values refer to each other by id. Read makes a one-use Parser, which copies the bytes, checks
 * the header and then loops over records, with a stack of frames for the objects whose slots are
 * still being filled. A nested object puts a reference to itself into its parent's next slot
 * before its own members or elements are read. Class layouts and libraries are kept by id for
 * later records to name. After the message end a last pass checks for repeated ids, a missing
 * root, missing targets and cycles.
 */
#include "game/nrbf/nrbf_reader.h"

#include "game/nrbf/nrbf_cursor.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace game::nrbf {
namespace {

using detail::Cursor;
using detail::Failure;

// Smallest encoding of one raw value of this type, so a count can be checked against the
// bytes left before anything is allocated for it. 0 for types that cannot be raw values.
std::size_t MinRawSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::DateTime:
    case PrimitiveType::TimeSpan: return 8;
    default: return 0;
  }
}

// Id → index. Streams hold a handful of libraries and classes, so a flat list is searched
// first; a hostile stream with thousands spills into a hash map and stays linear overall.
class IdTable {
 public:
  // False when the id is already there.
  bool Insert(std::int32_t id, std::uint32_t index) {
    if (Find(id)) return false;
    // The first 16 ids go to the flat list, the 17th and later ones to the map. Nothing is ever
    // removed, so an id stays where it was put.
    if (flat_.size() < kFlat) {
      flat_.emplace_back(id, index);
    } else {
      spill_.emplace(id, index);
    }
    return true;
  }
  // Returns a pointer into the table, good only until the next Insert, since a growing flat_ may
  // move its entries. Null means the id is unknown.
  const std::uint32_t* Find(std::int32_t id) const {
    for (const auto& entry : flat_) {
      if (entry.first == id) return &entry.second;
    }
    if (spill_.empty()) return nullptr;
    auto it = spill_.find(id);
    return it == spill_.end() ? nullptr : &it->second;
  }

 private:
  static constexpr std::size_t kFlat = 16;
  std::vector<std::pair<std::int32_t, std::uint32_t>> flat_;
  std::unordered_map<std::int32_t, std::uint32_t> spill_;
};

// =============================================================================================
// Parser
// =============================================================================================

class Parser {
 public:
  Parser(std::string_view bytes, const ReadLimits& limits)
      : in_(Own(bytes)), limits_(limits) {}

  // Can be called once, because the result is moved out of graph_. Each turn of the loop does one
  // of three things: drops a finished frame, reads a run of primitive members, or reads one
  // record.
  Graph Run() {
    graph_.objects.reserve(8);
    graph_.classes.reserve(4);
    ReadHeader();
    while (true) {
      if (!stack_.empty()) {
        Frame& top = stack_.back();
        // Frames are dropped here, not where the last slot is filled, because a child may still
        // sit above its finished parent. When the child is done both go, one per turn.
        if (top.next == top.count) {
          stack_.pop_back();
          continue;
        }
        if (top.typed) {
          // Primitive members carry no record header: read the whole run of them at once.
          const auto& types = graph_.classes[top.classIndex].memberTypes;
          auto& values = graph_.objects[top.object].values;
          const std::uint32_t start = top.next;
          while (top.next < top.count && types[top.next].binary == BinaryType::Primitive) {
            const PrimitiveType t = types[top.next].primitive;
            if (t == PrimitiveType::Boolean || t == PrimitiveType::Int32) {  // the common two, inline
              Value& v = values.emplace_back();
              v.kind = Value::Kind::Primitive;
              v.type = t;
              if (t == PrimitiveType::Int32) {
                v.integer = in_.I32();
              } else {
                std::uint8_t b = in_.U8();
                if (b > 1) in_.Fail("Boolean byte " + std::to_string(b));
                v.integer = b;
              }
            } else {
              values.push_back(ReadRaw(t));
            }
            ++top.next;
          }
          // After a run, start over, as the object may now be full. If nothing was read, the next
          // member is stored as a record and is left to ReadRecord.
          if (top.next != start) continue;
        }
      }
      // At this point the top frame, if there is one, has at least one free slot, which is what
      // lets ReadRecord fill the parent without a bounds check of its own.
      if (ReadRecord()) break;
    }
    if (!in_.atEnd()) in_.Fail(std::to_string(in_.remaining()) + " bytes after the message end");
    Resolve();
    return std::move(graph_);
  }

 private:
  // An object whose members or elements are still being read.
  struct Frame {
    std::uint32_t object = 0;   // index into graph_.objects
    std::uint32_t next = 0;     // slot to fill next
    std::uint32_t count = 0;    // slots in all
    std::uint32_t classIndex = 0;
    bool typed = false;         // a class whose member types are known
    bool stringsOnly = false;   // a string array
  };

  // ---- header, libraries, class metadata --------------------------------------------------

  void ReadHeader() {
    if (in_.atEnd()) in_.Fail("empty stream");
    if (in_.U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      throw Failure{"not a serialised stream: no header record"};
    }
    graph_.rootId = in_.I32();
    in_.I32();  // header id: used by remoting only
    std::int32_t major = in_.I32();
    std::int32_t minor = in_.I32();
    if (major != 1 || minor != 0) {
      in_.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
  }

  void ReadLibrary() {
    Library lib;
    lib.id = in_.I32();
    lib.name = in_.Text();
    if (lib.id == 0) in_.Fail("library id 0");
    if (!libraries_.Insert(lib.id, static_cast<std::uint32_t>(graph_.libraries.size()))) {
      in_.Fail("library id " + std::to_string(lib.id) + " defined twice");
    }
    graph_.libraries.push_back(std::move(lib));
  }

  // Looks only at the libraries read so far, so a library record must come before the first class
  // that names it.
  void CheckLibrary(std::int32_t id, std::string_view className) {
    if (!libraries_.Find(id)) {
      in_.Fail("class " + std::string(className) + " refers to unknown library " + std::to_string(id));
    }
  }

  // Reads what follows a type code: a primitive type byte, a class name, or a class name and a
  // library id. The other codes have nothing after them, so the cursor stays where it is.
  MemberType ReadAdditionalInfo(BinaryType binary) {
    MemberType t;
    t.binary = binary;
    switch (binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = ReadPrimitiveType(); break;
      case BinaryType::SystemClass: t.className = in_.Text(); break;
      case BinaryType::Class:
        t.className = in_.Text();
        t.libraryId = in_.I32();
        break;
      default: break;
    }
    // A raw primitive member needs a type that has a raw encoding, or Run could not read its value
    // later. Arrays are not tested here; ReadRawArray checks the element type when an array is
    // read.
    if (binary == BinaryType::Primitive && MinRawSize(t.primitive) == 0) {
      in_.Fail("member of primitive type " + std::string(PrimitiveTypeName(t.primitive)));
    }
    return t;
  }

  PrimitiveType ReadPrimitiveType() {
    std::uint8_t b = in_.U8();
    if (b < 1 || b > 18 || b == 4) in_.Fail("unknown primitive type " + std::to_string(b));
    return static_cast<PrimitiveType>(b);
  }

  BinaryType ReadBinaryType() {
    std::uint8_t b = in_.U8();
    if (b > 7) in_.Fail("unknown member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  // Class info (id, name, member names) and, when typed, the member type info.
  std::uint32_t ReadClassInfo(std::int32_t& objectId, bool typed) {
    objectId = in_.I32();
    ClassInfo info;
    info.metadataId = objectId;
    info.name = in_.Text();
    info.hasTypes = typed;
    std::int32_t count = in_.Count("member count");
    // Each member costs at least one byte of name (and one of type when typed).
    in_.Need(static_cast<std::size_t>(count) * (typed ? 2 : 1));
    // A count of 10 in a typed class needs 20 bytes left to get this far, so a huge count in a
    // short stream fails before the reserve.
    info.memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) info.memberNames.emplace_back(in_.Text());
    if (typed) {
      // The stream gives all type codes first and then the extra info for those codes that have
      // any, so the codes are taken as one block. Three members that are primitive, string and
      // primitive take 3 code bytes and then 2 primitive type bytes.
      std::string_view binaries = in_.Bytes(static_cast<std::size_t>(count));
      info.memberTypes.reserve(binaries.size());
      for (char b : binaries) {
        if (static_cast<std::uint8_t>(b) > 7) in_.Fail("unknown member type " + std::to_string(static_cast<std::uint8_t>(b)));
        info.memberTypes.push_back(ReadAdditionalInfo(static_cast<BinaryType>(b)));
      }
    }
    auto index = static_cast<std::uint32_t>(graph_.classes.size());
    graph_.classes.push_back(std::move(info));
    return index;
  }

  // ---- objects ----------------------------------------------------------------------------

  std::uint32_t NewObject(Object::Kind kind, std::int32_t id) {
    if (id == 0) in_.Fail("object id 0");
    if (graph_.objects.size() >= limits_.maxObjects) in_.Fail("too many objects");
    Object& o = graph_.objects.emplace_back();
    o.kind = kind;
    o.id = id;
    return static_cast<std::uint32_t>(graph_.objects.size() - 1);
  }

  void Charge(std::size_t values) {
    // Counts up over the whole stream and never down. Callers charge before they reserve or
    // resize, so the slots they ask for stay within maxValues in total.
    valueCount_ += values;
    if (valueCount_ > limits_.maxValues) in_.Fail("too many members and elements");
  }

  void Push(std::uint32_t object, std::uint32_t count, std::uint32_t classIndex, bool typed, bool stringsOnly) {
    // An object without slots is already complete and gets no frame, so it does not count towards
    // the depth either.
    if (count == 0) return;
    // With maxDepth 32 the 33rd open frame fails. A parent whose last slot has just been taken by
    // the new object is still on the stack and counts.
    if (stack_.size() >= limits_.maxDepth) in_.Fail("objects nested too deeply");
    stack_.push_back({object, 0, count, classIndex, typed, stringsOnly});
  }

  void StartClass(std::int32_t id, std::uint32_t classIndex) {
    const ClassInfo& info = graph_.classes[classIndex];
    auto count = static_cast<std::uint32_t>(info.memberNames.size());
    // A ClassWithId record of 9 bytes can ask for as many slots as its class has members, so the
    // bytes left say nothing about the cost. The charge therefore has to come before the reserve.
    Charge(count);
    auto object = NewObject(Object::Kind::Class, id);
    graph_.objects[object].classIndex = classIndex;
    graph_.objects[object].values.reserve(count);
    Push(object, count, classIndex, info.hasTypes, false);
    // Every class instance is entered, not just the one that carried the layout, so a later
    // ClassWithId may name any earlier instance and get the same class.
    if (!metadata_.Insert(id, classIndex)) in_.Fail("object id " + std::to_string(id) + " used twice");
  }

  void ReadRawArray(std::uint32_t object, std::size_t length, PrimitiveType type) {
    std::size_t unit = MinRawSize(type);
    if (unit == 0) in_.Fail("array of primitive type " + std::string(PrimitiveTypeName(type)));
    // Dividing rather than multiplying keeps the test free of overflow. With 300 bytes left and
    // Int32 elements, 300 / 4 = 75, so a length of 76 is refused.
    if (length > in_.remaining() / unit) {
      in_.Fail("array of " + std::to_string(length) + " elements, only " + std::to_string(in_.remaining()) + " bytes left");
    }
    Charge(length);
    auto& values = graph_.objects[object].values;
    if (type == PrimitiveType::Boolean) {  // the lists of every save: one byte each
      std::string_view bytes = in_.Bytes(length);
      values.resize(length);
      for (std::size_t i = 0; i < length; ++i) {
        auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b > 1) in_.Fail("Boolean byte " + std::to_string(b));
        values[i].kind = Value::Kind::Primitive;
        values[i].type = PrimitiveType::Boolean;
        values[i].integer = b;
      }
      return;
    }
    values.reserve(length);
    for (std::size_t i = 0; i < length; ++i) values.push_back(ReadRaw(type));
  }

  // Allocation for record-valued elements is bounded by the bytes left (one byte per record at
  // least); runs of nulls may go further but are charged against the value budget.
  void StartElements(std::uint32_t object, std::size_t length, bool stringsOnly) {
    Charge(length);
    graph_.objects[object].values.reserve(std::min(length, in_.remaining()));
    Push(object, static_cast<std::uint32_t>(length), 0, false, stringsOnly);
  }

  Value ReadRaw(PrimitiveType type) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = type;
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b = in_.U8();
        if (b > 1) in_.Fail("Boolean byte " + std::to_string(b));
        v.integer = b;
        break;
      }
      case PrimitiveType::Byte: v.integer = in_.U8(); break;
      case PrimitiveType::SByte: v.integer = static_cast<std::int8_t>(in_.U8()); break;
      case PrimitiveType::Int16: v.integer = in_.Fixed<std::int16_t>(); break;
      case PrimitiveType::UInt16: v.integer = in_.Fixed<std::uint16_t>(); break;
      case PrimitiveType::Int32: v.integer = in_.Fixed<std::int32_t>(); break;
      case PrimitiveType::UInt32: v.integer = in_.Fixed<std::uint32_t>(); break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::DateTime:
      // UInt64 is read in signed form too: with all 64 bits set it comes out as -1, and a caller
      // that wants the unsigned number has to cast it back.
      case PrimitiveType::TimeSpan: v.integer = in_.Fixed<std::int64_t>(); break;
      case PrimitiveType::Single: v.real = in_.Fixed<float>(); break;
      case PrimitiveType::Double: v.real = in_.Fixed<double>(); break;
      case PrimitiveType::Char: v.text = in_.Utf8Char(); break;
      case PrimitiveType::Decimal: v.text = in_.Text(); break;
      default: in_.Fail("primitive type " + std::string(PrimitiveTypeName(type)) + " cannot be a raw value");
    }
    return v;
  }

  // Values and next move together: in an open frame values.size() equals next, a rule that null
  // runs and the bulk read in Run keep as well.
  void Fill(Frame& frame, Value v) {
    graph_.objects[frame.object].values.push_back(std::move(v));
    ++frame.next;
  }

  // Reads one record. Returns true at the message end.
  bool ReadRecord() {
    Frame* parent = stack_.empty() ? nullptr : &stack_.back();
    const std::size_t parentDepth = stack_.size();
    auto type = in_.U8();
    auto needParent = [&](const char* what) {
      if (!parent) in_.Fail(std::string(what) + " outside any object");
    };
    // Nested objects fill the parent's slot with a reference to themselves.
    auto linkToParent = [&](std::int32_t id) {
      // The parent is found by its depth at the start of the record, so the link cannot land in a
      // frame pushed for the new object. A record outside any object has no slot to fill.
      if (parentDepth) Fill(stack_[parentDepth - 1], Value::Reference(id));
    };
    if (parent && parent->stringsOnly && type != 6 && type != 9 && type != 10 && type != 13 && type != 14) {
      in_.Fail("record type " + std::to_string(type) + " in a string array");
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary: ReadLibrary(); return false;

      case RecordType::MessageEnd:
        if (parent) in_.Fail("message ends inside object " + std::to_string(graph_.objects[parent->object].id));
        return true;

      case RecordType::ObjectNull:
        needParent("null");
        Fill(*parent, Value::Null());
        return false;

      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        needParent("null run");
        // Record 13 has a one-byte run length, record 14 a four-byte one. The 64-bit n lets a
        // negative length fail the test below instead of wrapping. With 10 slots of which 7 are
        // filled, a run of 1 to 3 fits.
        std::int64_t n = type == 13 ? in_.U8() : in_.I32();
        if (n < 1 || n > static_cast<std::int64_t>(parent->count - parent->next)) {
          in_.Fail("null run of " + std::to_string(n) + " does not fit the object");
        }
        graph_.objects[parent->object].values.resize(parent->next + static_cast<std::size_t>(n));
        parent->next += static_cast<std::uint32_t>(n);
        return false;
      }

      case RecordType::MemberReference: {
        needParent("reference");
        std::int32_t id = in_.I32();
        if (id == 0) in_.Fail("reference to object id 0");
        Fill(*parent, Value::Reference(id));
        return false;
      }

      case RecordType::MemberPrimitiveTyped: {
        needParent("primitive value");
        // Run has already read the raw primitive members of a typed class, so a value with its own
        // type byte fits only a member declared as Object. Arrays and classes without types have
        // no declaration to check.
        if (parent->typed) {
          const MemberType& t = graph_.classes[parent->classIndex].memberTypes[parent->next];
          if (t.binary != BinaryType::Object) in_.Fail("primitive value in a member that holds objects of a set type");
        }
        Fill(*parent, ReadRaw(ReadPrimitiveType()));
        return false;
      }

      case RecordType::BinaryObjectString: {
        std::int32_t id = in_.I32();
        auto object = NewObject(Object::Kind::String, id);
        graph_.objects[object].text = in_.Text();
        linkToParent(id);
        return false;
      }

      case RecordType::ClassWithMembersAndTypes:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembers: {
        // Types 4 and 5 carry member types, 2 and 3 do not. Types 2 and 4 are system classes,
        // which have no library id after the class info.
        const bool typed = type == 5 || type == 4;
        const bool system = type == 4 || type == 2;
        std::int32_t id = 0;
        auto classIndex = ReadClassInfo(id, typed);
        if (!system) {
          graph_.classes[classIndex].libraryId = in_.I32();
          CheckLibrary(graph_.classes[classIndex].libraryId, graph_.classes[classIndex].name);
        }
        linkToParent(id);
        StartClass(id, classIndex);
        return false;
      }

      case RecordType::ClassWithId: {
        std::int32_t id = in_.I32();
        std::int32_t metadataId = in_.I32();
        const std::uint32_t* found = metadata_.Find(metadataId);
        if (!found) in_.Fail("class metadata " + std::to_string(metadataId) + " not defined before use");
        // Copied out now, because StartClass inserts into metadata_ and may move the entry that
        // found points to.
        auto classIndex = *found;
        linkToParent(id);
        StartClass(id, classIndex);
        return false;
      }

      case RecordType::ArraySinglePrimitive: {
        std::int32_t id = in_.I32();
        std::int32_t length = in_.Count("array length");
        PrimitiveType element = ReadPrimitiveType();
        auto object = NewObject(Object::Kind::Array, id);
        auto& o = graph_.objects[object];
        o.lengths = {length};
        o.elementType.binary = BinaryType::Primitive;
        o.elementType.primitive = element;
        linkToParent(id);
        ReadRawArray(object, static_cast<std::size_t>(length), element);
        return false;
      }

      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        std::int32_t id = in_.I32();
        std::int32_t length = in_.Count("array length");
        auto object = NewObject(Object::Kind::Array, id);
        auto& o = graph_.objects[object];
        o.lengths = {length};
        o.elementType.binary = type == 16 ? BinaryType::Object : BinaryType::String;
        linkToParent(id);
        StartElements(object, static_cast<std::size_t>(length), type == 17);
        return false;
      }

      case RecordType::BinaryArray: {
        std::int32_t id = in_.I32();
        std::uint8_t shape = in_.U8();
        if (shape > 5) in_.Fail("unknown array shape " + std::to_string(shape));
        std::int32_t rank = in_.I32();
        if (rank < 1 || rank > 32) in_.Fail("array rank " + std::to_string(rank));
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(rank));
        std::size_t total = 1;
        for (auto& n : lengths) {
          n = in_.Count("array length");
          // Multiplies the lengths but stops at maxValues + 1, so the product cannot overflow.
          // With a limit of 65536, lengths 300 and 300 compare 300 with 65536 / 300 = 218 and give
          // 65537, which is refused below. A zero length anywhere makes the total 0, even after
          // that.
          total = n == 0 ? 0 : (total > limits_.maxValues / static_cast<std::size_t>(n) ? limits_.maxValues + 1 : total * static_cast<std::size_t>(n));
        }
        if (total > limits_.maxValues) in_.Fail("array too large");
        if (shape >= 3) in_.Skip(4 * static_cast<std::size_t>(rank));  // lower bounds
        BinaryType elementBinary = ReadBinaryType();
        // Passing PrimitiveArray reads the same type byte but leaves the raw value test to
        // ReadRawArray, whose message speaks of an array and not of a member. The real code is put
        // back on the next line.
        MemberType element = ReadAdditionalInfo(elementBinary == BinaryType::Primitive ? BinaryType::PrimitiveArray : elementBinary);
        element.binary = elementBinary;
        auto object = NewObject(Object::Kind::Array, id);
        auto& o = graph_.objects[object];
        o.arrayType = static_cast<BinaryArrayType>(shape);
        o.lengths.assign(lengths.begin(), lengths.end());
        o.elementType = element;
        linkToParent(id);
        if (elementBinary == BinaryType::Primitive) {
          ReadRawArray(object, total, element.primitive);
        } else {
          StartElements(object, total, elementBinary == BinaryType::String);
        }
        return false;
      }

      case RecordType::SerializedStreamHeader: in_.Fail("second header record");
      default: in_.Fail("unknown record type " + std::to_string(type));
    }
  }

  // ---- after the last record ----------------------------------------------------------------

  void Resolve() {
    auto& index = graph_.index;
    index.reserve(graph_.objects.size());
    // Pairs each id with its position in objects. Sorting puts equal ids side by side, so
    // comparing neighbours also finds repeats among strings and arrays, which StartClass does not
    // see.
    for (std::uint32_t i = 0; i < graph_.objects.size(); ++i) index.emplace_back(graph_.objects[i].id, i);
    std::sort(index.begin(), index.end());
    for (std::size_t i = 1; i < index.size(); ++i) {
      if (index[i].first == index[i - 1].first) throw Failure{"object id " + std::to_string(index[i].first) + " used twice"};
    }
    if (!graph_.Root()) throw Failure{"root object " + std::to_string(graph_.rootId) + " is missing"};
    // With every reference pointing to a later object, stream order is a topological order and
    // there can be no cycle; only otherwise is the graph walked.
    bool backwards = false;
    for (std::size_t i = 0; i < graph_.objects.size(); ++i) {
      const auto& o = graph_.objects[i];
      for (const auto& v : o.values) {
        if (!v.isReference()) continue;
        const Object* target = graph_.Find(v.referenceId());
        if (!target) {
          throw Failure{"object " + std::to_string(o.id) + " refers to missing object " + std::to_string(v.referenceId())};
        }
        // Both pointers lie in graph_.objects, so this compares stream order, and an object that
        // refers to itself counts as backwards. From position 2 to 5 is forward; from 5 to 2 sets
        // the flag, which is not yet an error.
        backwards |= target <= &o;
      }
    }
    if (backwards) RefuseCycles();
  }

  // Depth-first walk with an explicit stack: 0 unseen, 1 on the current path, 2 done.
  void RefuseCycles() {
    const auto& objects = graph_.objects;
    std::vector<std::uint8_t> state(objects.size(), 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> path;  // (object, next value)
    // Resolve has already found a target for every reference, so Find does not come back empty
    // here.
    auto indexOf = [&](std::int32_t id) { return static_cast<std::uint32_t>(graph_.Find(id) - objects.data()); };
    for (std::uint32_t start = 0; start < objects.size(); ++start) {
      if (state[start]) continue;
      state[start] = 1;
      path.emplace_back(start, 0);
      while (!path.empty()) {
        auto& [object, next] = path.back();
        const auto& values = objects[object].values;
        if (next == values.size()) {
          state[object] = 2;
          path.pop_back();
          continue;
        }
        // next is a reference into path, so it has to be advanced before the emplace_back below,
        // which may move the entries.
        const Value& v = values[next++];
        if (!v.isReference()) continue;
        auto target = indexOf(v.referenceId());
        // State 1 means the target is still on the path that led here, so following it would go
        // round for ever. State 2 is an object with more than one holder, which is allowed and not
        // walked again.
        if (state[target] == 1) {
          throw Failure{"reference cycle through object " + std::to_string(objects[target].id)};
        }
        if (state[target] == 0) {
          state[target] = 1;
          path.emplace_back(target, 0);
        }
      }
    }
  }

  // Copies the stream into the graph, so its views stay valid after the caller's buffer goes.
  std::string_view Own(std::string_view bytes) {
    graph_.storage = std::make_unique_for_overwrite<char[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(graph_.storage.get(), bytes.data(), bytes.size());
    return {graph_.storage.get(), bytes.size()};
  }

  Graph graph_;  // first: the cursor reads the graph's copy of the stream
  Cursor in_;
  ReadLimits limits_;
  std::vector<Frame> stack_;
  IdTable libraries_;
  IdTable metadata_;  // object id → class index
  std::size_t valueCount_ = 0;
};

}  // namespace

ReadResult Read(std::string_view bytes, const ReadLimits& limits) {
  try {
    // A Failure at any point drops whatever had been read, so the caller gets either a graph that
    // passed Resolve or an empty one with a message. Exceptions other than the two caught below
    // pass through.
    return ReadResult{true, Parser(bytes, limits).Run(), {}};
  } catch (const Failure& f) {
    return ReadResult{false, Graph{}, f.message};
  } catch (const std::bad_alloc&) {
    return ReadResult{false, Graph{}, "out of memory"};
  }
}

}  // namespace game::nrbf
