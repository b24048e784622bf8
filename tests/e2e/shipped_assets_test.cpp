// The asset folder the game ships is the kept one's image: every file there, the JSON documents
// with the same values (compacted), every other file byte for byte, and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/atomic_file.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Files(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
  }
  return out;
}

TEST(ShippedAssets, HoldEveryKeptFileWithTheSameContentAndNothingElse) {
  const fs::path kept = QUINTARO_ASSET_DIR, shipped = QUINTARO_SHIPPED_ASSET_DIR;
  const std::set<std::string> files = Files(kept);
  ASSERT_GT(files.size(), 50u);
  EXPECT_EQ(Files(shipped), files);
  size_t keptBytes = 0, shippedBytes = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto a = platform::ReadFile((kept / file).string());
    const auto b = platform::ReadFile((shipped / file).string());
    ASSERT_TRUE(a && b);
    keptBytes += a->size();
    shippedBytes += b->size();
    if (fs::path(file).extension() != ".json") {
      EXPECT_TRUE(*a == *b) << "differs from the kept file";
      continue;
    }
    // Keys in their written order too, which a reader may rely on.
    const auto original = nlohmann::ordered_json::parse(*a, nullptr, false);
    const auto compact = nlohmann::ordered_json::parse(*b, nullptr, false);
    ASSERT_FALSE(original.is_discarded());
    EXPECT_TRUE(compact == original) << "holds other values than the kept file";
    EXPECT_LE(b->size(), a->size());
  }
  EXPECT_LT(shippedBytes, keptBytes) << "the level files ship compacted";
}

}  // namespace
