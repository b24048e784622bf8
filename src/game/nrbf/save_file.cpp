#include "game/nrbf/save_file.h"

#include <unistd.h>

#include <algorithm>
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

constexpr std::string_view kEnvelopeTag = "\nsave digest ";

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
  const SavedBytes saved = OpenSaved(path, *bytes, staleDigestOk);
  if (saved.digest == DigestState::Mismatch) {
    e.error = saved.description;
    return e;
  }
  auto decoded = Decode<R>(saved.record);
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
// rename and no copy; a save with its digest inside takes it along. For a save in the older
// two-file form the digest goes first, so a crash in between leaves a previous file without
// digest (judged by its contents), never one with a wrong digest.
void RotateToPrevious(const fs::path& path) {
  if (!Exists(path)) return;
  auto bytes = platform::ReadFile(path, kMaxRecordFileBytes);
  if (!bytes) return;
  const SavedBytes saved = OpenSaved(path, *bytes);
  if (saved.digest == DigestState::Mismatch) return;  // damaged since it was loaded: not a good save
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
  if (rotated && saved.digest == DigestState::Beside)
    platform::WriteFileAtomic(DigestPath(previous), DigestOf(saved.record));
}

// The copies of a save kept aside as unreadable (NAME.unreadable[.N], NAME.previous.unreadable[.N]),
// newest first.
std::vector<fs::path> KeptAside(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string name = path.filename().string();
  struct Found {
    fs::path path;
    fs::file_time_type time;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    for (const std::string& base : {name + ".unreadable", name + ".previous.unreadable"}) {
      if (n != base && !(n.starts_with(base + ".") && n.find_first_not_of("0123456789", base.size() + 1) == std::string::npos))
        continue;
      std::error_code t;
      found.push_back({it->path(), fs::last_write_time(it->path(), t)});
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.time != b.time ? a.time > b.time : a.path.string() > b.path.string();
  });
  std::vector<fs::path> paths;
  for (auto& f : found) paths.push_back(std::move(f.path));
  return paths;
}

// With no readable save left, the newest copy kept aside that still holds a whole record is the
// player's progress: a digest that is missing or not its own does not make it less so.
template <typename R>
bool UseKeptAside(const fs::path& path, LoadOutcome<R>& outcome) {
  for (const fs::path& aside : KeptAside(path)) {
    auto bytes = platform::ReadFile(aside, kMaxRecordFileBytes);
    if (!bytes) continue;
    auto decoded = Decode<R>(OpenSaved(aside, *bytes).record);
    if (!decoded || !decoded.unknownMembers.empty()) continue;
    outcome.status = LoadStatus::Loaded;
    outcome.fromKeptAside = aside;
    outcome.record = std::move(decoded.record);
    outcome.clamped = ClampToRanges(outcome.record);
    platform::Log::Warn("no readable save left in place of " + path.string() + "; using the progress kept aside in " +
                        aside.filename().string());
    for (const auto& c : outcome.clamped) platform::Log::Warn(aside.filename().string() + ": " + c);
    return true;
  }
  return false;
}

template <typename R>
platform::WriteResult Save(const fs::path& path, const R& record) {
  const std::string bytes = Encode(record);
  RotateToPrevious(path);
  // The record and its digest land in one rename: no moment, and no second writer, can leave
  // one beside a digest that is not its own.
  auto result = platform::WriteFileAtomic(path, Envelope(bytes));
  if (!result) {
    platform::Log::Error("save failed: " + result.error);
    return result;
  }
  // A digest file from the older form would only be ignored now; it goes so nothing misreads it.
  std::error_code ec;
  fs::remove(DigestPath(path), ec);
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

std::string Envelope(std::string_view record) {
  std::string file(record);
  file += kEnvelopeTag;
  file += DigestOf(record);
  return file;
}

SavedBytes OpenSaved(const std::filesystem::path& path, std::string_view file,
                     const std::optional<std::string>& staleDigestOk) {
  SavedBytes saved;
  saved.record = file;
  // The envelope: the record, then one line "save digest fnv1a64 HEX SIZE" ending the file.
  if (const auto at = file.rfind(kEnvelopeTag); at != std::string_view::npos && file.size() - at <= 64) {
    const std::string_view record = file.substr(0, at);
    const std::string line(file.substr(at + kEnvelopeTag.size()));
    unsigned long long hash = 0;
    std::size_t size = 0;
    int used = 0;
    const bool isDigestLine = std::sscanf(line.c_str(), "fnv1a64 %16llx %zu%n", &hash, &size, &used) == 2 &&
                              static_cast<std::size_t>(used) + 1 == line.size() && line.back() == '\n';
    if (isDigestLine) {
      saved.record = record;
      const bool matches = line == DigestOf(record);
      saved.digest = matches ? DigestState::Inside : DigestState::Mismatch;
      saved.description = matches ? "its digest matches" : "its digest does not match";
      return saved;
    }
  }
  // The older form: the digest, if any, in NAME.digest beside the file.
  if (auto digest = platform::ReadFile(DigestPath(path), kMaxDigestBytes)) {
    if (*digest == DigestOf(file) || (staleDigestOk && *digest == *staleDigestOk)) {
      saved.digest = *digest == DigestOf(file) ? DigestState::Beside : DigestState::None;
      saved.description = *digest == DigestOf(file) ? "its digest (beside it) matches"
                                                    : "its digest is the previous save's (a save stopped before it)";
    } else {
      saved.digest = DigestState::Mismatch;
      saved.description = "its digest does not match";
    }
    return saved;
  }
  saved.description = "it has no digest";
  return saved;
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
  if (current.kind == Examined<R>::Missing && older.kind == Examined<R>::Missing) {
    // No save at all: a first run, unless progress was kept aside by an earlier start.
    UseKeptAside(path, outcome);
    return outcome;
  }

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
  if (UseKeptAside(path, outcome)) return outcome;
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
  // The copies kept aside go too: they would otherwise bring the deleted progress back.
  std::vector<fs::path> all = KeptAside(path);
  for (const fs::path& p : {path, DigestPath(path), PreviousPath(path), DigestPath(PreviousPath(path))}) all.push_back(p);
  for (const fs::path& p : all) {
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
