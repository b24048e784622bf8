#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/core/log.h"

namespace platform {
namespace {

std::atomic<BeforeRenameHook> g_beforeRename{nullptr};

std::string ErrnoText(const char* what, const std::filesystem::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; failure here is not fatal to the save, which has landed.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void SetBeforeRenameHookForTests(BeforeRenameHook hook) { g_beforeRename = hook; }

WriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
  const auto folder = target.parent_path();
  // A random suffix keeps two writers of the same target from sharing a temporary file.
  std::random_device rd;
  const auto temp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {false, ErrnoText("cannot create", temp)};
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    auto err = ErrnoText("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return {false, err};
  }
  if (::close(fd) != 0) {
    auto err = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    return {false, err};
  }
  if (auto hook = g_beforeRename.load(); hook && !hook(temp, target)) {
    return {false, "write abandoned before rename of " + temp.string()};
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    auto err = ErrnoText("cannot replace", target);
    ::unlink(temp.c_str());
    return {false, err};
  }
  SyncFolder(folder);
  return {true, {}};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > maxBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
  constexpr int kMaxAsideCopies = 1000;
  std::error_code ec;
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    std::filesystem::path aside = path.string() + ".unreadable" + (n ? "." + std::to_string(n) : "");
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(path, aside, ec);
    if (!ec) return aside;
    Log::Error("cannot move " + path.string() + " aside: " + ec.message());
    return {};
  }
  Log::Error("cannot move " + path.string() + " aside: too many unreadable copies already");
  return {};
}

}  // namespace platform
