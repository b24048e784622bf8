/*
 * Checks the file helpers that saved data relies on, using real files in a temporary folder. They
 * cover replacing a file in one step, reading with a size limit, appending, clearing leftover
 * temporary files and moving damaged files aside. Many checks count the files in the folder,
 * because a stray temporary file or a lost copy shows up there and not in the return value.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fifo.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Declare it first in a test: the folder is deleted when it goes out of scope, after everything
// declared later.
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
  // The length is given because a plain literal would end at the zero byte: 3 + 1 + 3 = 7 bytes
  // must come back.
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
    // Returning false stops the write before the rename, so the target is never touched.
    return false;
  });
  auto result = WriteFileAtomic(target, "new progress that never lands");
  // The hook is global and would stop later writes as well.
  SetBeforeRenameHookForTests(nullptr);

  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadFile(target).value(), "old progress");
}

TEST(AtomicFile, ReportsAMissingFolderAsAnError) {
  TempDir dir;
  // Folders on the way to the target are not created.
  auto result = WriteFileAtomic(dir.path / "no" / "such" / "save.dat", "x");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("cannot create"), std::string::npos);
}

TEST(AtomicFile, ReadRefusesMissingAndOversizedFiles) {
  TempDir dir;
  EXPECT_FALSE(ReadFile(dir.path / "missing"));
  ASSERT_TRUE(WriteFileAtomic(dir.path / "big", std::string(100, 'x')));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_FALSE(ReadFile(dir.path / "big", 99));
  EXPECT_TRUE(ReadFile(dir.path / "big", 100));
}

TEST(AtomicFile, ReadersAndAppendsRefuseAFifoWithoutBlocking) {
  TempDir dir;
  testsupport::Fifo fifo(dir.path / "planted");
  std::string why;
  // Opening a FIFO normally waits for the other end, so a read without a check of the file type
  // could hang here.
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(fifo.path, [&] { return ReadFile(fifo.path, 1 << 20, &why).has_value(); }));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(fifo.path, [&] { return AppendToFile(fifo.path, "line\n").ok; }));
  EXPECT_FALSE(AppendToFile(fifo.path, "line\n"));
  // A regular file is appended to and read back whole.
  ASSERT_TRUE(AppendToFile(dir.path / "log", "a\n"));
  ASSERT_TRUE(AppendToFile(dir.path / "log", "b\n"));
  EXPECT_EQ(ReadFile(dir.path / "log").value(), "a\nb\n");
  // The file holds 4 bytes. Over the limit it is refused as a whole, not cut to 3.
  EXPECT_FALSE(ReadFile(dir.path / "log", 3).has_value());
}

TEST(AtomicFile, StaleTemporaryFilesAreRemovedAndNothingElse) {
  TempDir dir;
  for (const char* name : {".gameSaveData.dat.tmp123456", ".settings.json.tmp7", "gameSaveData.dat", ".tmp12",
                           ".notes.tmpx", "gameSaveData.dat.unreadable"}) {
    ASSERT_TRUE(WriteFileAtomic(dir.path / name, "x"));
  }
  // Only a dot, a name, .tmp and digits count as a leftover. Here ".tmp12" has no name before it
  // and ".notes.tmpx" has no digits, so two of the six files go and four stay.
  EXPECT_EQ(RemoveStaleTempFiles(dir.path), 2);
  EXPECT_EQ(FilesIn(dir.path), 4u);
  EXPECT_FALSE(fs::exists(dir.path / ".gameSaveData.dat.tmp123456"));
}

// Copies are numbered after the newest, never replace one another, and only the newest
// kMaxKeptAside stay.
TEST(AtomicFile, KeptAsideCopiesAreNumberedAndBounded) {
  TempDir dir;
  const auto file = dir.path / "save.dat";
  // Five more than are kept, so copies 0 to 4 must be gone at the end.
  const int total = kMaxKeptAside + 5;
  for (int i = 0; i < total; ++i) {
    ASSERT_TRUE(WriteFileAtomic(file, "copy " + std::to_string(i)));
    const auto aside = KeepAside(file, "unreadable");
    EXPECT_EQ(aside.filename().string(), i == 0 ? "save.dat.unreadable" : "save.dat.unreadable." + std::to_string(i));
    // The file is moved, not copied, which frees its name for the next save.
    EXPECT_FALSE(fs::exists(file));
  }
  EXPECT_EQ(FilesIn(dir.path), static_cast<std::size_t>(kMaxKeptAside));
  EXPECT_EQ(ReadFile(dir.path / ("save.dat.unreadable." + std::to_string(total - 1))).value(),
            "copy " + std::to_string(total - 1));
  // The first name is free again by now but is not reused, since numbers go on from the newest
  // copy.
  EXPECT_FALSE(fs::exists(dir.path / "save.dat.unreadable"));
}
