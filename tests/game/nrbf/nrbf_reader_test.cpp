/*
 * Builds binary streams record by record with Stream, passes them to Read, and checks either the
 * resulting object graph or the text of the refusal. BadStreams supplies a table of broken inputs
 * to one test, while the last test damages a real encoded save and goes through game::Decode.
 * LargestAllocation watches heap requests during the hostile inputs, and AllocationBound ties the
 * permitted size to the length of the input.
 */
#include "game/nrbf/nrbf_reader.h"

#include <gtest/gtest.h>

#include "game/nrbf/record_codec.h"
#include "largest_allocation.h"
#include "support/record_cases.h"
#include "stream_builder.h"

using namespace game::nrbf;
using testsupport::Member;
using testsupport::Stream;

namespace {

// Memory may grow with the bytes actually present, never with a count the file merely claims.
constexpr std::size_t kSmallAllocation = 256 * 1024;
// For an input of 100 bytes the bound is 262144 + 3200 = 265344 bytes, far below what a claimed
// count of 2^31-1 would need.
std::size_t AllocationBound(std::size_t inputBytes) { return kSmallAllocation + 32 * inputBytes; }

// ---- a stream with most record kinds -------------------------------------------------------

TEST(NrbfReader, ReadsEveryRecordKindIntoTheGraph) {
  Stream s;
  s.Header().Library(2, "Lib");
  s.Class(1, "Outer",
          {{"d", BinaryType::Primitive, PrimitiveType::Double},
           {"l", BinaryType::Primitive, PrimitiveType::Int64},
           {"c", BinaryType::Primitive, PrimitiveType::Char},
           {"m", BinaryType::Primitive, PrimitiveType::Decimal},
           {"t", BinaryType::Primitive, PrimitiveType::DateTime},
           {"s", BinaryType::String},
           {"o", BinaryType::Object},
           {"arr", BinaryType::ObjectArray},
           {"strs", BinaryType::StringArray},
           {"grid", BinaryType::PrimitiveArray, PrimitiveType::Int32},
           {"inner", BinaryType::Class, PrimitiveType::None, "Inner", 2},
           {"inner2", BinaryType::Class, PrimitiveType::None, "Inner", 2}},
          2);
  // Member values carry no names, so they must follow in exactly the order declared above. The
  // Int64 lies outside the 32-bit range, so a reader that cut it short would be noticed.
  s.Raw(2.5).Raw(std::int64_t{-9000000000});
  s.w.Raw("é");  // a Char is bare UTF-8
  s.Text("12.50").Raw(std::int64_t{0x48D1234567890ABC});
  s.Null();                                         // s
  // The member is declared as Object, so the stream has to state the primitive type in front of
  // the value.
  s.Typed(PrimitiveType::Int16).Raw(std::int16_t{-2});  // o
  // arr: inline object array with a string, a null run and a back reference.
  s.w.Record(RecordType::ArraySingleObject);
  // Object 3 has five elements: one string, three nulls from a single run, and a reference to the
  // string, 1 + 3 + 1 = 5.
  s.I32(3).I32(5).String(4, "x").Nulls(3).Ref(4);
  // References 5 and 6 point forward to arrays written after the root is complete, so they can
  // only be resolved once those records have been read.
  s.Ref(5);  // strs
  s.Ref(6);  // grid
  s.UntypedClass(7, "Inner", {"v"}, 2).Typed(PrimitiveType::Boolean).U8(1);  // inner
  // Object 8 brings no member list of its own; it names object 7, whose metadata must already have
  // been read.
  s.ClassWithId(8, 7).Typed(PrimitiveType::Boolean).U8(0);                   // inner2
  s.w.Record(RecordType::ArraySingleString);
  s.I32(5).I32(2).String(9, "hé").Null();
  s.w.Record(RecordType::BinaryArray);
  // Object 6 has rank 2 with lengths 2 and 3, so exactly 2 * 3 = 6 values must follow the element
  // type.
  s.I32(6).U8(static_cast<std::uint8_t>(BinaryArrayType::Rectangular)).I32(2).I32(2).I32(3);
  s.U8(static_cast<std::uint8_t>(BinaryType::Primitive)).U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
  for (std::int32_t i = 1; i <= 6; ++i) s.I32(i);
  s.End();

  auto r = Read(s.bytes());
  ASSERT_TRUE(r) << r.error;
  const Graph& g = r.graph;
  const Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.ClassOf(*root).name, "Outer");
  EXPECT_EQ(g.Member(*root, "d")->real, 2.5);
  EXPECT_EQ(g.Member(*root, "l")->integer, -9000000000);
  EXPECT_EQ(g.Member(*root, "c")->text, "é");
  EXPECT_EQ(g.Member(*root, "m")->text, "12.50");
  EXPECT_EQ(g.Member(*root, "t")->integer, 0x48D1234567890ABC);
  EXPECT_TRUE(g.Member(*root, "s")->isNull());
  EXPECT_TRUE(g.Member(*root, "o")->is(PrimitiveType::Int16));
  EXPECT_EQ(g.Member(*root, "o")->integer, -2);

  const Object* arr = g.Deref(*g.Member(*root, "arr"));
  ASSERT_NE(arr, nullptr);
  ASSERT_EQ(arr->values.size(), 5u);
  EXPECT_EQ(g.Deref(arr->values[0])->text, "x");
  EXPECT_TRUE(arr->values[1].isNull() && arr->values[2].isNull() && arr->values[3].isNull());
  // Compares addresses, not text: the reference must lead to the same object and not to an equal
  // copy.
  EXPECT_EQ(g.Deref(arr->values[4]), g.Deref(arr->values[0]));

  const Object* strs = g.Deref(*g.Member(*root, "strs"));
  ASSERT_EQ(strs->values.size(), 2u);
  EXPECT_EQ(g.Deref(strs->values[0])->text, "hé");

  const Object* grid = g.Deref(*g.Member(*root, "grid"));
  EXPECT_EQ(std::vector<std::int32_t>(grid->lengths.begin(), grid->lengths.end()), (std::vector<std::int32_t>{2, 3}));
  ASSERT_EQ(grid->values.size(), 6u);
  EXPECT_EQ(grid->values[5].integer, 6);

  const Object* inner = g.Deref(*g.Member(*root, "inner"));
  const Object* inner2 = g.Deref(*g.Member(*root, "inner2"));
  EXPECT_EQ(inner->classIndex, inner2->classIndex);  // the second shares the first's metadata
  EXPECT_EQ(g.Member(*inner, "v")->integer, 1);
  EXPECT_EQ(g.Member(*inner2, "v")->integer, 0);
}

// ---- malformed and hostile streams ---------------------------------------------------------

Stream Started() {
  // Library 2 is declared here because Node names it; a case that needs it to be unknown starts
  // from a bare Stream instead.
  Stream s;
  s.Header().Library(2, "Lib");
  return s;
}

// One class instance holding a single Object member, as a building block for cycles.
Stream& Node(Stream& s, std::int32_t id) {
  // The instance is left open: its "next" value is still missing, and the caller must write it as
  // the following record.
  return s.Class(id, "Node", {{"next", BinaryType::Object}}, 2);
}

struct BadCase {
  const char* name;
  std::string bytes;
  const char* error;  // a fragment of the expected message
};

std::vector<BadCase> BadStreams() {
  std::vector<BadCase> cases;
  cases.push_back({"empty", "", "empty stream"});
  cases.push_back({"foreign file", "PK\x03\x04 not a stream", "no header record"});
  {
    Stream s;
    // The header is written field by field so that its last two numbers, 2 and 0, can give the
    // version 2.0 named in the message.
    s.U8(0).I32(1).I32(-1).I32(2).I32(0);
    cases.push_back({"unknown version", s.bytes(), "format version 2.0"});
  }
  {
    auto s = Started();
    s.U8(99);
    cases.push_back({"unknown record", s.bytes(), "unknown record type 99"});
  }
  {
    auto s = Started();
    Node(s, 1).Ref(5).End();
    cases.push_back({"dangling reference", s.bytes(), "missing object 5"});
  }
  {
    auto s = Started();
    Node(s, 1).Ref(3).String(3, "a").String(3, "b").End();
    cases.push_back({"duplicate id", s.bytes(), "used twice"});
  }
  {
    auto s = Started();
    s.ClassWithId(1, 42).End();
    cases.push_back({"undefined metadata", s.bytes(), "metadata 42 not defined"});
  }
  {
    Stream s;
    s.Header();
    Node(s, 1).Null().End();
    cases.push_back({"unknown library", s.bytes(), "unknown library 2"});
  }
  {
    auto s = Started();
    Node(s, 1).Ref(1).End();
    cases.push_back({"self reference", s.bytes(), "cycle"});
  }
  {
    auto s = Started();
    // Object 1 points to 3, 3 to 4 and 4 back to 1, so looking for direct self references would
    // not be enough.
    Node(s, 1).Ref(3);
    Node(s, 3).Ref(4);
    s.ClassWithId(4, 3).Ref(1).End();
    cases.push_back({"three-object cycle", s.bytes(), "cycle"});
  }
  {
    auto s = Started();
    // Each new instance is the still missing member value of the one before, so 100 objects are
    // open at once. No end record is needed, as the refusal comes during reading.
    for (int i = 1; i <= 100; ++i) (i == 1 ? Node(s, 1) : s.ClassWithId(i, 1));
    cases.push_back({"deep nesting", s.bytes(), "nested too deeply"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::BinaryObjectString);
    // The length prefix holds seven bits per byte, lowest first: four bytes of 0xFF give 28 one
    // bits and 0x07 adds three, together 2^31-1. Just a few bytes of text follow.
    s.I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).Text("short");
    cases.push_back({"string length 2^31-1", s.bytes(), "string of 2147483647 bytes"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::BinaryObjectString);
    // With 0x0F the last byte adds four bits instead of three, which makes 32 one bits, or
    // 4294967295, and so passes the limit.
    s.I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F);
    cases.push_back({"string length over 2^31-1", s.bytes(), "exceeds 2^31-1"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::ArraySinglePrimitive);
    s.I32(1).I32(0x7FFFFFFF).U8(static_cast<std::uint8_t>(PrimitiveType::Int64)).I32(0).End();
    cases.push_back({"primitive array length 2^31-1", s.bytes(), "array of 2147483647 elements"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::ArraySingleObject);
    s.I32(1).I32(0x7FFFFFFF);
    s.w.Record(RecordType::ObjectNullMultiple);
    // The null run matches the array length, so the two counts agree and cannot be refused for a
    // mismatch. A few bytes would expand into 2^31-1 values, which calls for a limit on the total.
    s.I32(0x7FFFFFFF).End();
    cases.push_back({"object array of 2^31-1 nulls", s.bytes(), "too many members"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::ClassWithMembersAndTypes);
    s.I32(1).Text("Huge").I32(0x7FFFFFFF).End();
    cases.push_back({"member count 2^31-1", s.bytes(), "truncated"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::BinaryArray);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the product of the lengths has to be
    // checked for overflow before it is used as a size.
    s.I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(0).U8(1).End();
    cases.push_back({"rectangular array overflow", s.bytes(), "array too large"});
  }
  {
    auto s = Started();
    s.w.Record(RecordType::ArraySingleObject);
    s.I32(1).I32(2).Nulls(3).End();
    cases.push_back({"null run past the end", s.bytes(), "null run of 3"});
  }
  {
    auto s = Started();
    Node(s, 1).End();
    cases.push_back({"message end inside an object", s.bytes(), "message ends inside object 1"});
  }
  {
    auto s = Started();
    s.Null().End();
    cases.push_back({"value outside an object", s.bytes(), "outside any object"});
  }
  {
    auto s = Started();
    s.String(1, "ok").End().U8(0);
    cases.push_back({"bytes after the end", s.bytes(), "1 bytes after the message end"});
  }
  {
    auto s = Started();
    s.String(1, "ok");
    cases.push_back({"no message end", s.bytes(), "truncated"});
  }
  {
    auto s = Started();
    s.Class(1, "B", {{"b", BinaryType::Primitive, PrimitiveType::Boolean}}, 2).U8(7).End();
    cases.push_back({"Boolean byte not 0 or 1", s.bytes(), "Boolean byte 7"});
  }
  {
    auto s = Started();
    // The header names object 1 as the root, while the sole object in this otherwise well-formed
    // stream has id 2.
    s.String(2, "not the root").End();
    cases.push_back({"missing root", s.bytes(), "root object 1 is missing"});
  }
  {
    auto s = Started();
    // Each string is tiny and well formed, so only the number of objects can cause the refusal.
    // The chain test below needs 10000 to be accepted, so the limit has to lie between the two.
    for (int i = 1; i <= 20000; ++i) s.String(i, "");
    s.End();
    cases.push_back({"too many objects", s.bytes(), "too many objects"});
  }
  return cases;
}

TEST(NrbfReader, RefusesMalformedStreamsWithAReasonAndNoLargeAllocation) {
  for (const auto& c : BadStreams()) {
    testsupport::LargestAllocation track;
    auto r = Read(c.bytes);
    // The figure is taken straight after Read, before the checks build strings of their own and
    // could raise the maximum.
    const std::size_t largest = track.bytes();
    EXPECT_FALSE(r) << c.name;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": got \"" << r.error << "\"";
    EXPECT_LT(largest, AllocationBound(c.bytes.size())) << c.name;
  }
}

// A long chain of references is not nesting: it is read without recursion and accepted.
TEST(NrbfReader, LongReferenceChainIsReadFlat) {
  auto s = Started();
  constexpr int kLength = 10000;
  // Every object is complete after one reference, so the next one starts at the top level again
  // and the depth does not grow, unlike the 100 open objects in the deep nesting case.
  for (int i = 1; i <= kLength; ++i) {
    (i == 1 ? Node(s, 1) : s.ClassWithId(i, 1));
    if (i < kLength) s.Ref(i + 1);
    else s.Null();
  }
  s.End();
  auto r = Read(s.bytes());
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.graph.objects.size(), static_cast<std::size_t>(kLength));
  // A graph can be well formed and still be the wrong record: reading succeeds here, and the
  // mapping refuses it by the root's class name.
  auto decoded = game::FromGraph<game::GameData>(r.graph);
  EXPECT_FALSE(decoded);
  EXPECT_EQ(decoded.error, "root is Node, not GameManager+GameData");
}

// Every proper prefix of a real save is refused, and so is every single flipped byte that
// breaks the structure; none of it crashes or allocates much.
TEST(NrbfReader, TruncatedAndFlippedSavesFailCleanly) {
  const std::string valid = game::Encode(testsupport::TypicalGameData());
  ASSERT_TRUE(game::Decode<game::GameData>(valid));
  // One tracker spans both loops, so the bound at the end applies to the largest request over all
  // prefixes and flips.
  testsupport::LargestAllocation track;
  for (std::size_t n = 0; n < valid.size(); ++n) {
    auto d = game::Decode<game::GameData>(std::string_view(valid).substr(0, n));
    ASSERT_FALSE(d) << "prefix of " << n << " bytes";
    ASSERT_FALSE(d.error.empty());
  }
  int refused = 0;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and all bits: a 0x00 byte becomes 0x01, 0x80
    // and 0xFF. Some flips merely change a stored value and still decode, so success is allowed
    // and a refusal must carry a reason.
    for (unsigned char mask : {0x01, 0x80, 0xFF}) {
      std::string bytes = valid;
      bytes[i] = static_cast<char>(bytes[i] ^ mask);
      auto d = game::Decode<game::GameData>(bytes);
      if (!d) {
        ++refused;
        EXPECT_FALSE(d.error.empty());
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_LT(track.bytes(), AllocationBound(valid.size()));
}

}  // namespace
