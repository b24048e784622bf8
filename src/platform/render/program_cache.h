#pragma once
// Linked programs kept between launches in the driver's own binary form, one file a program in
// a folder of the data folder: a launch after the first loads them instead of compiling and
// linking again (15-20 ms a program on a software driver, several of them before the first
// frame). A file holds the digest of the driver's vendor, renderer and version strings and of
// the program's sources; any mismatch, a bad read or a binary the driver refuses drops the file,
// and the program is built from source and kept anew.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::render {

class ProgramCache {
 public:
  // Where the files go; empty (the default) turns the cache off.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();

  // The digest a program's file must hold: the current driver's and these sources'. 0 when the
  // cache is off or the driver keeps no binaries.
  static uint64_t Key(std::string_view vertex, std::string_view fragment, bool gles);
  // Fills `program` (made, not linked) from the kept file; false, with the file gone if it was
  // there but unusable, when it must be built from source.
  static bool Load(std::string_view name, uint32_t program, uint64_t key);
  // Keeps the linked `program` (linked with the retrievable hint). Failures are logged, harmless.
  static void Store(std::string_view name, uint32_t program, uint64_t key);

  // What the cache did since the start: programs loaded, kept and files dropped.
  struct Counts {
    int loaded = 0, stored = 0, dropped = 0;
  };
  static const Counts& counts();
};

}  // namespace platform::render
