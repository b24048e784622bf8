// quintaro-save: inspect and write the stored records.
//   quintaro-save dump FILE    prints the record as one JSON object keyed by member name, after
//                              checking its digest (inside the file, or FILE.digest beside an
//                              older one); a digest that is not the record's is reported and
//                              exits 1, the record still printed for a look
//   quintaro-save write FILE   reads such an object from standard input and saves it to FILE
//                              as the game does (previous file kept beside it, digest inside)
// Both records are told apart by their class name (dump) or their member names (write).
// Exit status: 0 done, 1 unreadable input or failed write (with a one-line reason), 2 usage.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "game/nrbf/nrbf_reader.h"
#include "game/nrbf/record_codec.h"
#include "game/nrbf/record_fields.h"
#include "game/nrbf/record_json.h"
#include "game/nrbf/save_file.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"

namespace {

constexpr std::size_t kMaxInputBytes = 1 << 20;

int Fail(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "quintaro-save: %s: %s\n", file.c_str(), reason.c_str());
  return 1;
}

template <typename R>
int Print(const game::nrbf::Graph& graph, const std::string& file, const game::SavedBytes& saved) {
  auto decoded = game::FromGraph<R>(graph);
  if (!decoded) return Fail(file, decoded.error);
  // Strings in old files are not always valid UTF-8; show such bytes as U+FFFD rather than fail.
  std::cout << game::ToJson(decoded.record).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  // The game would keep such a file aside as damaged, so the check says so too.
  if (saved.digest == game::DigestState::Mismatch)
    return Fail(file, saved.description + ": the record is not the one its digest was written for");
  return 0;
}

int Dump(const std::string& file) {
  std::string why;
  auto bytes = platform::ReadFile(file, kMaxInputBytes, &why);
  if (!bytes) return Fail(file, "cannot read: " + why);
  const game::SavedBytes saved = game::OpenSaved(file, *bytes);
  auto read = game::nrbf::Read(saved.record);
  if (!read) return Fail(file, read.error);
  auto cls = game::RootClassName(read.graph);
  if (cls == game::RecordTraits<game::GameData>::className) return Print<game::GameData>(read.graph, file, saved);
  if (cls == game::RecordTraits<game::CheatData>::className) return Print<game::CheatData>(read.graph, file, saved);
  return Fail(file, "root is " + (cls.empty() ? std::string("not a class instance") : std::string(cls)) +
                        ", not a saved record");
}

template <typename R>
int WriteRecord(const nlohmann::json& object, const std::string& file) {
  auto decoded = game::FromJson<R>(object);
  if (!decoded) return Fail("stdin", decoded.error);
  // As the game saves: the previous file rotated aside and a digest written beside the new one.
  auto written = game::SaveRecord(file, decoded.record);
  if (!written) return Fail(file, written.error);
  return 0;
}

int Write(const std::string& file) {
  std::string text;
  char buffer[4096];
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    if (text.size() > kMaxInputBytes) return Fail("stdin", "input over 1 MiB");
  }
  std::string why;
  auto parsed = platform::JsonReader::Parse(text, "stdin", {.maxBytes = kMaxInputBytes, .maxDepth = 8}, &why);
  if (!parsed) return Fail("stdin", why);
  const nlohmann::json& object = *parsed;
  if (!object.is_object()) return Fail("stdin", "expected one JSON object");
  auto kind = game::RecordKindOfJson(object);
  if (kind == "GameData") return WriteRecord<game::GameData>(object, file);
  if (kind == "CheatData") return WriteRecord<game::CheatData>(object, file);
  return Fail("stdin", "members match neither GameData nor CheatData");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "dump") return Dump(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "write") return Write(argv[2]);
  std::fprintf(stderr, "usage: quintaro-save dump FILE | quintaro-save write FILE < record.json\n");
  return 2;
}
