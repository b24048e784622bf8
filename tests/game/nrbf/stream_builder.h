/*
 * Appends NRBF records to one shared ByteWriter, and nearly every method returns the stream so
 * that calls chain in the order the bytes appear. Order, ids and counts are not checked, which
 * lets a test describe a malformed stream as easily as a good one. A well-formed stream starts
 * with Header, declares a Library before the classes that use it, follows each class record with
 * one value per member in the declared order, and closes with End.
 */
#pragma once
// Hand-built streams for the reader tests: each call appends one record or raw value, so a
// test reads as the stream it describes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/nrbf/nrbf_writer.h"

namespace testsupport {

using game::nrbf::BinaryType;
using game::nrbf::PrimitiveType;
using game::nrbf::RecordType;

// Holds views, not copies, so the texts must live until Class has written them. Class skips the
// fields that the member's type does not use.
struct Member {
  std::string_view name;
  BinaryType type;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive / PrimitiveArray
  std::string_view className = {};                // SystemClass / Class
  std::int32_t libraryId = 0;                     // Class
};

class Stream {
 public:
  game::nrbf::ByteWriter w;

  // root is the object id of the record the reader should return. After it come the header id, -1,
  // and the format version, 1 and 0.
  Stream& Header(std::int32_t root = 1) {
    w.Record(RecordType::SerializedStreamHeader);
    w.I32(root);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    return *this;
  }
  Stream& Library(std::int32_t id, std::string_view name) {
    w.Record(RecordType::BinaryLibrary);
    w.I32(id);
    w.Text(name);
    return *this;
  }
  // Class with members and types (system class when libraryId is 0).
  Stream& Class(std::int32_t id, std::string_view name, std::initializer_list<Member> members, std::int32_t libraryId) {
    // The library id decides both the kind of record and whether an id closes it; the two must
    // agree or a reader loses its place.
    w.Record(libraryId ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
    w.I32(id);
    w.Text(name);
    w.I32(static_cast<std::int32_t>(members.size()));
    // The format stores members by column, not one by one: all names, then all type bytes, then
    // the extra details. An Int64 member adds one byte to the last column, a String member
    // nothing.
    for (const auto& m : members) w.Text(m.name);
    for (const auto& m : members) w.U8(static_cast<std::uint8_t>(m.type));
    for (const auto& m : members) {
      if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray) w.U8(static_cast<std::uint8_t>(m.primitive));
      if (m.type == BinaryType::SystemClass) w.Text(m.className);
      if (m.type == BinaryType::Class) {
        w.Text(m.className);
        w.I32(m.libraryId);
      }
    }
    if (libraryId) w.I32(libraryId);
    return *this;
  }
  // Class with members but no types: every value then is a record.
  Stream& UntypedClass(std::int32_t id, std::string_view name, std::initializer_list<std::string_view> members,
                       std::int32_t libraryId) {
    // With no types to go by, a reader needs Typed before a primitive:
    // Typed(PrimitiveType::Int32).I32(-40), where after Class a bare I32(-40) would do.
    w.Record(libraryId ? RecordType::ClassWithMembers : RecordType::SystemClassWithMembers);
    w.I32(id);
    w.Text(name);
    w.I32(static_cast<std::int32_t>(members.size()));
    for (auto m : members) w.Text(m);
    if (libraryId) w.I32(libraryId);
    return *this;
  }
  // Reuses the names and types of the earlier class record whose object id is metadataId, so just
  // the values follow.
  Stream& ClassWithId(std::int32_t id, std::int32_t metadataId) {
    w.Record(RecordType::ClassWithId);
    w.I32(id);
    w.I32(metadataId);
    return *this;
  }
  Stream& String(std::int32_t id, std::string_view text) {
    w.Record(RecordType::BinaryObjectString);
    w.I32(id);
    w.Text(text);
    return *this;
  }
  // May point forward: the object with this id can come later in the stream.
  Stream& Ref(std::int32_t id) {
    w.Record(RecordType::MemberReference);
    w.I32(id);
    return *this;
  }
  Stream& Null() {
    w.Record(RecordType::ObjectNull);
    return *this;
  }
  // Stands for n nulls in a row; the count is one byte, so 255 at most.
  Stream& Nulls(std::uint8_t n) {
    w.Record(RecordType::ObjectNullMultiple256);
    w.U8(n);
    return *this;
  }
  Stream& Typed(PrimitiveType t) {  // a primitive-typed record; its raw value follows
    w.Record(RecordType::MemberPrimitiveTyped);
    w.U8(static_cast<std::uint8_t>(t));
    return *this;
  }
  // One character per element: "101100" gives a length of 6 and six Booleans. Any character but
  // '1' counts as false.
  Stream& Bools(std::int32_t id, std::string_view bits) {
    w.Record(RecordType::ArraySinglePrimitive);
    w.I32(id);
    w.I32(static_cast<std::int32_t>(bits.size()));
    w.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    for (char c : bits) w.Bool(c == '1');
    return *this;
  }
  Stream& U8(std::uint8_t v) {
    w.U8(v);
    return *this;
  }
  Stream& I32(std::int32_t v) {
    w.I32(v);
    return *this;
  }
  // Copies the value's bytes as they lie in memory, so the argument's type sets the width:
  // Raw(std::int64_t{5}) writes eight bytes, a plain 5 just the size of an int.
  template <typename T>
  Stream& Raw(T v) {
    w.Raw(std::string_view(reinterpret_cast<const char*>(&v), sizeof v));
    return *this;
  }
  // Bare text with no record type or object id before it, unlike String.
  Stream& Text(std::string_view s) {
    w.Text(s);
    return *this;
  }
  Stream& End() {
    w.Record(RecordType::MessageEnd);
    return *this;
  }
  std::string bytes() { return w.bytes(); }
};

}  // namespace testsupport
