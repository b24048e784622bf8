#pragma once
// Every save goes through WriteFileAtomic: the bytes go to a temporary file in the target's
// folder, are flushed and synced, and only then renamed over the target. A crash at any point
// leaves either the old file or the new one, never a torn mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WriteResult {
  bool ok = false;
  std::string error;  // empty when ok
  explicit operator bool() const { return ok; }
};

// Test seam: called after the temporary file is complete and synced, just before the rename.
// Returning false abandons the write there, as a crash at that moment would.
using BeforeRenameHook = bool (*)(const std::filesystem::path& temp, const std::filesystem::path& target);
void SetBeforeRenameHookForTests(BeforeRenameHook hook);

WriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// Renames a file that cannot be read to NAME.unreadable (NAME.unreadable.1, .2, ... when earlier
// ones exist), so no copy is ever overwritten. Returns where it went; empty (logged) if it could
// not be moved, in which case the caller must not write over it either.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// Whole-file read; nullopt when missing or unreadable. Files over maxBytes are refused.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

}  // namespace platform
