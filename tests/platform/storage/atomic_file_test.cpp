#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("quintaro-atomic-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::size_t FilesIn(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

}  // namespace

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir.path / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(target, "first"));
  ASSERT_TRUE(WriteFileAtomic(target, std::string("sec\0ond", 7)));
  EXPECT_EQ(ReadFile(target).value(), std::string("sec\0ond", 7));
  EXPECT_EQ(FilesIn(dir.path), 1u);
}

TEST(AtomicFile, InterruptedBeforeRenameKeepsTheOldFile) {
  TempDir dir;
  const auto target = dir.path / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(target, "old progress"));

  // Stands in for a crash between the synced temporary file and the rename.
  SetBeforeRenameHookForTests([](const fs::path& temp, const fs::path&) {
    fs::remove(temp);
    return false;
  });
  auto result = WriteFileAtomic(target, "new progress that never lands");
  SetBeforeRenameHookForTests(nullptr);

  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadFile(target).value(), "old progress");
}

TEST(AtomicFile, ReportsAMissingFolderAsAnError) {
  TempDir dir;
  auto result = WriteFileAtomic(dir.path / "no" / "such" / "save.dat", "x");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("cannot create"), std::string::npos);
}

TEST(AtomicFile, ReadRefusesMissingAndOversizedFiles) {
  TempDir dir;
  EXPECT_FALSE(ReadFile(dir.path / "missing"));
  ASSERT_TRUE(WriteFileAtomic(dir.path / "big", std::string(100, 'x')));
  EXPECT_FALSE(ReadFile(dir.path / "big", 99));
  EXPECT_TRUE(ReadFile(dir.path / "big", 100));
}
