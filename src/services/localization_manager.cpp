#include "services/localization_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/paths.h"

namespace game {

void LocalizationManager::OnCreate() {
  localizationManager = this;
  // Only the English texts ship so far; the other languages choose their file once they do.
  LoadLocalizedText(localizedTexts[0]);
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
  localizedText = {};
  const std::string path = platform::Paths::AssetPath() + "/" + fileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    platform::Log::Error("cannot find file lmao");
    return;
  }
  // Texts of one language: a flat list of key-value items, bounded like every outside document.
  std::string why;
  const auto parsed = platform::JsonReader::ParseFile(path, {.maxBytes = 4u << 20, .maxDepth = 8}, &why);
  if (!parsed) {
    platform::Log::Error("texts: " + fileName + " " + why);
    return;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
    platform::Log::Error("texts: " + fileName + " is not a list of items");
    return;
  }
  for (const auto& item : doc["items"]) {
    if (!item.is_object() || !item.contains("key") || !item.contains("value") || !item["key"].is_string() ||
        !item["value"].is_string())
      continue;
    // A repeated key ends the load: what came before it stays.
    if (!localizedText.emplace(item["key"].get<std::string>(), item["value"].get<std::string>()).second) return;
  }
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  const auto it = localizedText.find(key);
  return it == localizedText.end() ? missingTextString : it->second;
}

std::string Localized(const std::string& key) {
  return LocalizationManager::localizationManager ? LocalizationManager::localizationManager->GetLocalizedValue(key) : "";
}

}  // namespace game
