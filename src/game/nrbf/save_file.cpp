#include "game/nrbf/save_file.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <system_error>

#include "game/nrbf/record_codec.h"
#include "game/nrbf/record_ranges.h"
#include "platform/core/log.h"
#include "platform/storage/paths.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A real record is about 1.3 KB; anything far larger is not one and is not read into memory.
constexpr std::size_t kMaxRecordFileBytes = 1 << 20;
constexpr std::size_t kMaxDigestBytes = 256;

// 64-bit FNV-1a: damage (torn sectors, flipped bits), not tampering, is what it is there for.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

template <typename R>
struct Examined {
  enum Kind { Missing, Good, OutOfRange, Damaged } kind = Missing;
  R record;
  std::string error;
  std::vector<std::string> ranges;
};

// `staleDigestOk`: the digest a save interrupted between its file and its digest leaves
// beside it (the one of the file it replaced); such a file is judged like one without digest.
template <typename R>
Examined<R> Examine(const fs::path& path, const std::optional<std::string>& staleDigestOk) {
  Examined<R> e;
  if (!Exists(path)) return e;
  e.kind = Examined<R>::Damaged;
  std::string why;
  auto bytes = platform::ReadFile(path, kMaxRecordFileBytes, &why);
  if (!bytes) {
    e.error = "cannot be read: " + why;
    return e;
  }
  if (auto digest = platform::ReadFile(DigestPath(path), kMaxDigestBytes)) {
    if (*digest != DigestOf(*bytes) && !(staleDigestOk && *digest == *staleDigestOk)) {
      e.error = "its digest does not match";
      return e;
    }
  }
  auto decoded = Decode<R>(*bytes);
  if (!decoded) {
    e.error = std::move(decoded.error);
    return e;
  }
  if (!decoded.unknownMembers.empty()) {
    e.error = "member " + decoded.unknownMembers.front() + " is not one of the record's";
    return e;
  }
  e.record = std::move(decoded.record);
  e.ranges = OutOfRange(e.record);
  if (!e.ranges.empty()) {
    e.kind = Examined<R>::OutOfRange;
    e.error = e.ranges.front();
    return e;
  }
  e.kind = Examined<R>::Good;
  return e;
}

// Keeps a damaged file (and its digest) for a later look; returns where the file went.
fs::path KeepDamagedAside(const fs::path& path) {
  if (Exists(DigestPath(path))) platform::KeepAside(DigestPath(path), "unreadable");
  return platform::KeepAside(path, "unreadable");
}

// Makes the current save the previous one, if it is whole. A hard link swaps it in with one
// rename and no copy; the digest goes first, so a crash in between leaves a previous file
// without digest (judged by its contents), never one with a wrong digest.
void RotateToPrevious(const fs::path& path) {
  if (!Exists(path)) return;
  auto bytes = platform::ReadFile(path, kMaxRecordFileBytes);
  if (!bytes) return;
  auto digest = platform::ReadFile(DigestPath(path), kMaxDigestBytes);
  if (digest && *digest != DigestOf(*bytes)) return;  // damaged since it was loaded: not a good save
  const fs::path previous = PreviousPath(path);
  std::error_code ec;
  fs::remove(DigestPath(previous), ec);
  const fs::path temp = previous.string() + ".link";
  fs::remove(temp, ec);
  bool rotated = ::link(path.c_str(), temp.c_str()) == 0 && ::rename(temp.c_str(), previous.c_str()) == 0;
  if (!rotated) {
    fs::remove(temp, ec);
    rotated = platform::WriteFileAtomic(previous, *bytes).ok;
  }
  if (rotated && digest) platform::WriteFileAtomic(DigestPath(previous), *digest);
}

template <typename R>
platform::WriteResult Save(const fs::path& path, const R& record) {
  const std::string bytes = Encode(record);
  RotateToPrevious(path);
  auto result = platform::WriteFileAtomic(path, bytes);
  if (!result) {
    platform::Log::Error("save failed: " + result.error);
    return result;
  }
  // Without its digest the save still loads, judged by its contents.
  if (auto digest = platform::WriteFileAtomic(DigestPath(path), DigestOf(bytes)); !digest)
    platform::Log::Warn("save digest not written: " + digest.error);
  return result;
}

}  // namespace

std::filesystem::path GameSavePath() { return platform::Paths::PersistentDataPath() + kGameSaveFileName; }
std::filesystem::path CheatSavePath() { return platform::Paths::PersistentDataPath() + kCheatSaveFileName; }
std::filesystem::path DigestPath(const std::filesystem::path& save) { return save.string() + ".digest"; }
std::filesystem::path PreviousPath(const std::filesystem::path& save) { return save.string() + ".previous"; }

std::string DigestOf(std::string_view bytes) {
  char line[64];
  std::snprintf(line, sizeof line, "fnv1a64 %016llx %zu\n", static_cast<unsigned long long>(Fnv1a64(bytes)),
                bytes.size());
  return line;
}

platform::WriteResult SaveRecord(const std::filesystem::path& path, const GameData& record) { return Save(path, record); }
platform::WriteResult SaveRecord(const std::filesystem::path& path, const CheatData& record) { return Save(path, record); }

template <typename R>
LoadOutcome<R> LoadRecord(const std::filesystem::path& path) {
  LoadOutcome<R> outcome;
  const fs::path previous = PreviousPath(path);
  std::optional<std::string> previousDigest;
  if (auto bytes = platform::ReadFile(previous, kMaxRecordFileBytes)) previousDigest = DigestOf(*bytes);

  auto current = Examine<R>(path, previousDigest);
  if (current.kind == Examined<R>::Good) {
    outcome.status = LoadStatus::Loaded;
    outcome.record = std::move(current.record);
    return outcome;
  }
  auto older = Examine<R>(previous, std::nullopt);
  if (current.kind == Examined<R>::Missing && older.kind == Examined<R>::Missing) return outcome;  // first run

  const std::string name = path.filename().string();
  outcome.error = current.kind == Examined<R>::Missing ? "missing" : current.error;
  if (current.kind != Examined<R>::Missing && (older.kind == Examined<R>::Good || current.kind == Examined<R>::Damaged))
    outcome.movedTo = KeepDamagedAside(path);
  const std::string where = current.kind == Examined<R>::Missing ? std::string()
                            : outcome.movedTo.empty()             ? "; left in place"
                                                                  : "; moved to " + outcome.movedTo.filename().string();

  if (older.kind == Examined<R>::Good) {
    platform::Log::Warn(path.string() + " is " + (current.kind == Examined<R>::Missing ? "missing" : "unreadable (" + current.error + ")") +
                        where + ", using the previous save");
    outcome.status = LoadStatus::Loaded;
    outcome.fromPrevious = true;
    outcome.record = std::move(older.record);
    return outcome;
  }
  if (older.kind == Examined<R>::Damaged) {
    const auto aside = KeepDamagedAside(previous);
    platform::Log::Warn(previous.string() + " is unreadable (" + older.error + "); " +
                        (aside.empty() ? std::string("left in place") : "moved to " + aside.filename().string()));
  }
  // No undamaged save: one whose only fault is values out of range is still the player's
  // progress, so it is used with those values clamped.
  Examined<R>* usable = current.kind == Examined<R>::OutOfRange ? &current
                        : older.kind == Examined<R>::OutOfRange ? &older
                                                                : nullptr;
  if (usable) {
    outcome.status = LoadStatus::Loaded;
    outcome.fromPrevious = usable == &older;
    outcome.record = std::move(usable->record);
    outcome.clamped = ClampToRanges(outcome.record);
    const fs::path& from = usable == &older ? previous : path;
    for (const auto& c : outcome.clamped) platform::Log::Warn(from.filename().string() + ": " + c);
    return outcome;
  }
  if (current.kind != Examined<R>::Missing)
    platform::Log::Warn(path.string() + " is unreadable (" + current.error + ")" + where + ", starting fresh");
  outcome.status = LoadStatus::MovedAside;
  return outcome;
}

template LoadOutcome<GameData> LoadRecord<GameData>(const std::filesystem::path&);
template LoadOutcome<CheatData> LoadRecord<CheatData>(const std::filesystem::path&);

bool RecordExists(const std::filesystem::path& path) { return Exists(path) || Exists(PreviousPath(path)); }

bool DeleteRecord(const std::filesystem::path& path) {
  bool ok = true;
  for (const fs::path& p : {path, DigestPath(path), PreviousPath(path), DigestPath(PreviousPath(path))}) {
    std::error_code ec;
    fs::remove(p, ec);
    if (ec) {
      platform::Log::Error("cannot delete " + p.string() + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace game
