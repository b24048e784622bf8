#pragma once
// Every save goes through WriteFileAtomic: the bytes go to a temporary file in the target's
// folder, are flushed and synced, and only then renamed over the target. A crash at any point
// leaves either the old file or the new one, never a torn mix (and at worst a temporary file,
// which RemoveStaleTempFiles clears at the next start).
//
// Every reader of outside bytes goes through ReadFile: regular files only, opened without
// blocking, so a FIFO or device planted under a known name is refused instead of hanging us.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WriteResult {
  bool ok = false;
  std::string error;  // empty when ok
  int errorNumber = 0;  // the errno of a failed write (ENOSPC when the disk is full), else 0
  explicit operator bool() const { return ok; }
};

// Test seam: called after the temporary file is complete and synced, just before the rename.
// Returning false abandons the write there, as a crash at that moment would.
using BeforeRenameHook = bool (*)(const std::filesystem::path& temp, const std::filesystem::path& target);
void SetBeforeRenameHookForTests(BeforeRenameHook hook);

// Test seam: while set, every write fails before touching the disk with this errno
// (ENOSPC for a full disk). 0 turns it off.
void SetWriteFailureForTests(int error);

WriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// Whole-file read of a regular file; nullopt when missing, not a regular file, unreadable or
// over maxBytes. `why`, when given, gets the reason.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20,
                                    std::string* why = nullptr);

// For readers that open files by name themselves (image, font and codec libraries): empty when
// `path` is a regular file or missing (the open then fails on its own), else why it is refused,
// so a FIFO or device planted where a file should be is never opened.
std::string RefuseNonRegular(const std::filesystem::path& path);

// Appends to a regular file (created when missing) without ever blocking on a FIFO.
WriteResult AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that interrupted WriteFileAtomic calls left in `folder`.
// Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Renames `path` out of the way to PATH.SUFFIX, PATH.SUFFIX.1, .2, ... numbered after the
// newest copy already there, so no kept copy is ever replaced. At most kMaxKeptAside copies
// stay; the oldest go first and the newest is always kept. Returns the new path, or empty
// (and the file left in place) when the rename failed.
inline constexpr int kMaxKeptAside = 10;
std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace platform
