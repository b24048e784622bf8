/*
 * Collects the level templates named by a manifest, checking each file against the kind of level
 * it is listed as. Load carries on past a bad file and records the reason, so the other levels
 * remain available. Shipped keeps the result of one Load in a static that is filled once and then
 * shared, so a single level file has to be set before that moment; one set later has no effect on
 * it.
 */
#include "content/level_library.h"

#include <future>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content/level_json.h"
#include "content/level_structure.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/paths.h"

namespace game {

namespace {
std::shared_ptr<const platform::Template>& SingleLevel() {
  static std::shared_ptr<const platform::Template> level;
  return level;
}

bool SafeName(const std::string& name) {
  // Manifest entries are plain file names inside the levels folder.
  return !name.empty() && name.size() < 128 && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

LevelLibrary LevelLibrary::Load(const std::string& folder) {
  LevelLibrary lib;
  auto refuse = [&lib](std::string why) {
    platform::Log::Error("levels: " + why);
    lib.errors.push_back(std::move(why));
  };
  std::string why;
  auto parsed = platform::JsonReader::ParseFile(folder + "/levels.json", {.maxBytes = 1 << 16, .maxDepth = 4}, &why);
  if (!parsed || !parsed->is_object()) {
    refuse(folder + "/levels.json " + (parsed ? std::string("is not a JSON object") : why));
    return lib;
  }
  const nlohmann::json& manifest = *parsed;
  auto one = [&](const nlohmann::json& entry, LevelKind kind) -> std::shared_ptr<const platform::Template> {
    if (!entry.is_string() || !SafeName(entry.get<std::string>())) {
      refuse("manifest entry " + entry.dump() + " is not a plain file name");
      return nullptr;
    }
    auto result = LoadCheckedLevel(folder + "/" + entry.get<std::string>(), kind);
    if (!result.tmpl) refuse(result.error);
    return result.tmpl;
  };
  // Refused entries leave no gap: if the second of three files is bad, the third ends up at index
  // 1.
  auto list = [&](const char* key, LevelKind kind, std::vector<std::shared_ptr<const platform::Template>>& out) {
    if (!manifest.contains(key)) return;
    if (!manifest[key].is_array()) return refuse(std::string(key) + " must be a list");
    for (const auto& entry : manifest[key])
      if (auto t = one(entry, kind)) out.push_back(std::move(t));
  };
  list("stageLevels", LevelKind::Stage, lib.stageLevels);
  list("dailyRewardLevels", LevelKind::Daily, lib.dailyRewardLevels);
  list("proceduralChunks", LevelKind::Chunk, lib.proceduralChunks);
  if (manifest.contains("proceduralLevelStart"))
    lib.proceduralLevelStart = one(manifest["proceduralLevelStart"], LevelKind::ProceduralStart);
  return lib;
}

const LevelLibrary& LevelLibrary::Shipped() {
  static LevelLibrary lib = [] {
    LevelLibrary l = Load(platform::Paths::AssetPath() + "/levels");
    // Replaces the stage list only; daily and procedural levels still come from the manifest.
    if (SingleLevel()) l.stageLevels = {SingleLevel()};
    return l;
  }();
  return lib;
}

// The future lives in a static because the destructor of one made by std::async waits for its
// task: dropped here, it would hold up the caller until the files were read. A second call starts
// nothing new.
void LevelLibrary::PrepareShipped() {
  static std::future<void> loading = [] {
    try {
      return std::async(std::launch::async, [] { Shipped(); });
    } catch (const std::system_error&) {
      return std::future<void>();  // no thread to be had: the first use loads it
    }
  }();
}

// A refused file stores null, and Shipped then keeps the manifest's stage levels.
std::string LevelLibrary::SetSingleLevelFile(const std::string& path) {
  auto one = LoadCheckedLevel(path, LevelKind::Stage);
  SingleLevel() = one.tmpl;
  return one.error;
}

}  // namespace game
