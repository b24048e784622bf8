// libFuzzer target for level files: whatever the bytes, the game's reader refuses them with a
// reason or builds a template, within its bounds, and the structure check of every kind of
// level never crashes on what the bounded reader lets through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/level_json.h"
#include "content/level_structure.h"
#include "platform/storage/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = game::ParseLevelTemplate(text);
  if (!parsed.tmpl && parsed.error.empty()) std::abort();
  std::string why;
  if (auto doc = platform::JsonReader::Parse(text, "level", {.maxBytes = 1 << 20, .maxDepth = 72}, &why)) {
    for (auto kind : {game::LevelKind::Stage, game::LevelKind::Daily, game::LevelKind::ProceduralStart,
                      game::LevelKind::Chunk})
      (void)game::CheckLevelStructure(*doc, kind);
  }
  return 0;
}
