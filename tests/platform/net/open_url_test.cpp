/*
 * Checks which addresses and store ids get through to the system opener. A test opener stands in
 * for the real one and records what it receives, so no browser or store is started. Each test puts
 * nullptr back at its end.
 */
#include "platform/net/open_url.h"

#include <gtest/gtest.h>

#include <vector>

using platform::OpenUrl;

TEST(OpenUrl, OnlyCheckedAddressesReachTheSystem) {
  std::vector<std::string> opened;
  OpenUrl::SetOpenerForTests([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/page?x=1", true},
      {"HTTP://example.org", true},
      {"market://details?id=com.example.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(OpenUrl::Open(c.url), c.allowed);
  }
  // The two web addresses and the market one; a refused address must not reach the opener at all.
  EXPECT_EQ(opened.size(), 3u);
  // The opener holds a reference to the local vector, so it must be gone before the test returns.
  OpenUrl::SetOpenerForTests(nullptr);
}

TEST(OpenUrl, StorePageIsBuiltOnlyFromValidIds) {
  EXPECT_EQ(OpenUrl::StorePageUrl("com.Example.Game_2"), "market://details?id=com.Example.Game_2");
  for (const char* bad : {"", "game", "com..game", ".com.game", "com.game.", "com.2game", "com.game&x=1",
                          "com.game;rm -rf", "com.gäme"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(OpenUrl::IsValidStoreId(bad));
    EXPECT_EQ(OpenUrl::StorePageUrl(bad), "");
  }
  // Well formed apart from its length of 302 characters.
  EXPECT_FALSE(OpenUrl::IsValidStoreId("a." + std::string(300, 'b')));

  std::string seen;
  OpenUrl::SetOpenerForTests([&](const std::string& u) { seen = u; return true; });
  EXPECT_FALSE(OpenUrl::OpenStorePage("not an id"));
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(OpenUrl::OpenStorePage("com.example.other"));
  EXPECT_EQ(seen, "market://details?id=com.example.other");
  OpenUrl::SetOpenerForTests(nullptr);
}
