/*
 * Feeds JSON text to JsonReader and checks both outcomes: a document whose nested strings are
 * looked up by a path of keys, or no document plus a log line.
 */
#include "platform/storage/json_reader.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

using platform::JsonReader;

TEST(JsonReader, MissingOrMistypedMembersReadAsEmpty) {
  auto doc = JsonReader::Parse(R"({
    "games": {"alpha": {"bundleId": "com.example.alpha", "iosId": 42,
                        "andriod": {"impression": {"beta": "https://t.example/i"}}}},
    "list": ["a", 3]
  })");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(JsonReader::StringAt(*doc, {"games", "alpha", "bundleId"}), "com.example.alpha");
  EXPECT_EQ(JsonReader::StringAt(*doc, {"games", "alpha", "andriod", "impression", "beta"}), "https://t.example/i");
  EXPECT_EQ(JsonReader::StringAt(*doc, {"games", "alpha", "iosId"}), "");         // a number
  EXPECT_EQ(JsonReader::StringAt(*doc, {"games", "gamma", "bundleId"}), "");      // missing object
  EXPECT_EQ(JsonReader::StringAt(*doc, {"list", "0"}), "");                       // through an array
  EXPECT_EQ(JsonReader::StringAt(*doc, {"games", "alpha", "bundleId", "x"}), ""); // through a string
  EXPECT_TRUE(JsonReader::At(*doc, {"nothing", "here"}).is_null());
}

TEST(JsonReader, RejectsBrokenOversizedAndDeepDocuments) {
  platform::LogCapture log;
  // The brackets balance, so this text is well-formed JSON and depth is the one reason to turn it
  // down.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The two quotes bring this valid string to kMaxBytes + 2 bytes, just over the limit.
  const std::string huge = "\"" + std::string(JsonReader::kMaxBytes, 'a') + "\"";
  for (const std::string& bad : {std::string("{\"a\": "), std::string("<html>"), deep, huge}) {
    EXPECT_FALSE(JsonReader::Parse(bad, "crosspromo").has_value());
  }
  // One message per bad document, logged under the name given as Parse's second argument.
  EXPECT_EQ(log.Count("crosspromo"), 4);
  // Brackets inside strings are not nesting.
  EXPECT_TRUE(JsonReader::Parse("{\"s\": \"" + std::string(200, '[') + "\"}").has_value());
}
