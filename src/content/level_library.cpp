#include "content/level_library.h"

#include <nlohmann/json.hpp>

#include "content/level_json.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace game {

namespace {
std::string& SingleLevelFile() {
  static std::string path;
  return path;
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
  auto manifestText = platform::ReadFile(folder + "/levels.json", 1 << 16);
  if (!manifestText) {
    refuse(folder + "/levels.json cannot be read");
    return lib;
  }
  auto manifest = nlohmann::json::parse(*manifestText, nullptr, false);
  if (!manifest.is_object()) {
    refuse(folder + "/levels.json is not a JSON object");
    return lib;
  }
  auto one = [&](const nlohmann::json& entry) -> std::shared_ptr<const platform::Template> {
    if (!entry.is_string() || !SafeName(entry.get<std::string>())) {
      refuse("manifest entry " + entry.dump() + " is not a plain file name");
      return nullptr;
    }
    auto result = LoadLevelTemplate(folder + "/" + entry.get<std::string>());
    if (!result.tmpl) refuse(result.error);
    return result.tmpl;
  };
  auto list = [&](const char* key, std::vector<std::shared_ptr<const platform::Template>>& out) {
    if (!manifest.contains(key)) return;
    if (!manifest[key].is_array()) return refuse(std::string(key) + " must be a list");
    for (const auto& entry : manifest[key])
      if (auto t = one(entry)) out.push_back(std::move(t));
  };
  list("stageLevels", lib.stageLevels);
  list("dailyRewardLevels", lib.dailyRewardLevels);
  list("proceduralChunks", lib.proceduralChunks);
  if (manifest.contains("proceduralLevelStart")) lib.proceduralLevelStart = one(manifest["proceduralLevelStart"]);
  return lib;
}

const LevelLibrary& LevelLibrary::Shipped() {
  static LevelLibrary lib = [] {
    LevelLibrary l = Load(platform::Paths::AssetPath() + "/levels");
    if (!SingleLevelFile().empty()) {
      auto one = LoadLevelTemplate(SingleLevelFile());
      if (one.tmpl) {
        l.stageLevels = {one.tmpl};
      } else {
        platform::Log::Error("levels: " + one.error);
        l.errors.push_back(one.error);
      }
    }
    return l;
  }();
  return lib;
}

void LevelLibrary::SetSingleLevelFile(std::string path) { SingleLevelFile() = std::move(path); }

}  // namespace game
