#include "services/localization_manager.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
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
  const auto text = platform::ReadFile(path);
  if (!text) {
    platform::Log::Error("cannot find file lmao");
    return;
  }
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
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
