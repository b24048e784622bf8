#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>
#include <vector>

namespace platform {
namespace {

std::atomic<BeforeRenameHook> g_beforeRename{nullptr};
std::atomic<int> g_writeFailure{0};

// The default argument reads errno at the point of the call, so call this before any close or
// unlink that could overwrite it.
WriteResult Failed(const char* what, const std::filesystem::path& p, int error = errno) {
  return {false, std::string(what) + " " + p.string() + ": " + std::strerror(error), error};
}

// A write may accept only part of the bytes, so the view shrinks by n until it is empty: if 4 of
// 10 bytes go out, the next call offers the last 6. EINTR is an interrupted call and is repeated.
// On failure errno is left for the caller to report.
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
  // parent_path() of a bare file name such as "a.dat" is empty, which here means the current
  // directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Opens without blocking (a FIFO with no writer would block a plain open) and keeps the
// descriptor only when it names a regular file.
int OpenRegular(const std::filesystem::path& path, int flags, std::string* why) {
  // The mode 0644 matters only when flags contains O_CREAT, as it does for AppendToFile.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // The check is made on the open descriptor, not the path, so the file tested is the very one
  // that will be used.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = "not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The caller owns the descriptor and must close it; reads and writes on it block normally again.
  return fd;
}

constexpr std::string_view kTempMarker = ".tmp";

// ".NAME.tmpDIGITS", as WriteFileAtomic names its temporary files.
bool IsTempName(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return false;
  // The last marker counts, so a target whose own name contains ".tmp" still matches:
  // ".a.tmp.tmp12" has its marker at 6, followed by the digits 12. The marker must sit at 2 or
  // later, which leaves room for at least one character of the target's name.
  const auto at = name.rfind(kTempMarker);
  if (at == std::string::npos || at < 2 || at + kTempMarker.size() == name.size()) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + kTempMarker.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The number of a kept-aside copy: PATH.SUFFIX is 0, PATH.SUFFIX.N is N; -1 for other names.
long AsideNumber(const std::string& name, const std::string& base) {
  if (!name.starts_with(base)) return -1;
  if (name.size() == base.size()) return 0;
  if (name[base.size()] != '.') return -1;
  long n = -1;
  const char* first = name.data() + base.size() + 1;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  // With base "s.corrupt", the name "s.corrupt.3" gives 3. "s.corrupt.3x" stops short of the end
  // and "s.corrupt.0" fails n > 0, so both give -1; 0 is reserved for the name without a number.
  return ec == std::errc() && end == last && n > 0 ? n : -1;
}

}  // namespace

void SetBeforeRenameHookForTests(BeforeRenameHook hook) { g_beforeRename = hook; }
void SetWriteFailureForTests(int error) { g_writeFailure = error; }

WriteResult WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
  if (int injected = g_writeFailure.load()) return Failed("cannot write", target, injected);
  const auto folder = target.parent_path();
  // A random suffix keeps two writers of the same target from sharing a temporary file;
  // O_EXCL makes sure the name is new, so nothing planted there is written through.
  std::random_device rd;
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    temp = folder / ("." + target.filename().string() + std::string(kTempMarker) + std::to_string(rd() % 1000000));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Only a name already taken is worth another try; any other error would repeat, so it ends the
    // loop with errno intact for Failed.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failed("cannot create", temp);
  // The sync has to come before the rename. Otherwise a crash could leave the target's name on a
  // file whose bytes never reached the disk.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    auto err = Failed("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return err;
  }
  // close can still report a write error, so its result decides whether the target may be
  // replaced.
  if (::close(fd) != 0) {
    auto err = Failed("cannot close", temp);
    ::unlink(temp.c_str());
    return err;
  }
  // A refusal leaves the temporary file on disk, just as a crash would, and errorNumber stays 0.
  if (auto hook = g_beforeRename.load(); hook && !hook(temp, target)) {
    return {false, "write abandoned before rename of " + temp.string()};
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    auto err = Failed("cannot replace", target);
    ::unlink(temp.c_str());
    return err;
  }
  SyncFolder(folder);
  return {true, {}};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* why) {
  int fd = OpenRegular(path, O_RDONLY, why);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  ::fstat(fd, &st);
  // Refuses by reported size first, before a buffer of that size is allocated.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return std::nullopt;
  }
  // The size is only a hint: the file may grow while we read, so the cap is enforced on bytes.
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      // The buffer may grow to one byte past the cap, and that extra byte is how an oversized file
      // shows. With maxBytes 100 and a 100-byte file, it grows to 101 and the next read returns 0,
      // so the file passes; if a byte does arrive, have becomes 101 and the file is refused.
      bytes.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (why) *why = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (have > maxBytes) {
    if (why) *why = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  // Cuts off the unread tail, which also covers a file that shrank after fstat.
  bytes.resize(have);
  return bytes;
}

std::string RefuseNonRegular(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  return path.string() + " is not a regular file";
}

WriteResult AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  if (int injected = g_writeFailure.load()) return Failed("cannot append to", path, injected);
  std::string why;
  int fd = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, &why);
  if (fd < 0) return {false, "cannot append to " + path.string() + ": " + why, errno};
  const bool written = WriteAll(fd, bytes);
  // Saved before close, which may change errno; the saved value is reported when the write failed,
  // the fresh one when only close did.
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return Failed("cannot append to", path, written ? errno : error);
  return {true, {}};
}

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  int removed = 0;
  // With the error_code overloads a folder that cannot be opened ends the loop and gives 0 instead
  // of throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The name is the only test, so a write still in progress looks like a leftover; run this
    // before saves to the folder begin.
    if (!IsTempName(it->path().filename().string())) continue;
    std::error_code rm;
    if (std::filesystem::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix) {
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  const std::string base = path.filename().string() + "." + std::string(suffix);
  std::vector<long> numbers;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (long n = AsideNumber(it->path().filename().string(), base); n >= 0) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  auto nameOf = [&](long n) { return folder / (n == 0 ? base : base + "." + std::to_string(n)); };

  // link() refuses an existing name, so a copy that appeared since the scan is never replaced.
  long next = numbers.empty() ? 0 : numbers.back() + 1;
  std::filesystem::path aside;
  bool moved = false;
  for (int attempt = 0; attempt < 16 && !moved; ++attempt) {
    aside = nameOf(next);
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      moved = true;
    } else if (errno == EEXIST) {
      ++next;
    } else {
      // A file system without hard links: rename, having just seen the name is free.
      std::error_code exists;
      // ENOENT means the source itself cannot be linked, so no other name would help.
      if (errno == ENOENT || std::filesystem::exists(aside, exists) || ::rename(path.c_str(), aside.c_str()) != 0)
        return {};
      moved = true;
    }
  }
  if (!moved) return {};
  numbers.push_back(next);
  // The list is sorted and the new number is the highest, so the front is the oldest copy. With 3
  // to 12 kept and 13 just added there are 11, and 3 is removed.
  while (numbers.size() > static_cast<std::size_t>(kMaxKeptAside)) {
    std::error_code rm;
    std::filesystem::remove(nameOf(numbers.front()), rm);
    numbers.erase(numbers.begin());
  }
  return aside;
}

}  // namespace platform
