#include "services/localization_manager.h"

#include <mutex>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/ui/kit.h"
#include "services/language.h"
#include "services/localization_file.h"
#include "services/localized_text.h"

namespace game {

namespace {

// The scene, and so the manager, is built again for every level: a fault in a file is worth one
// line per launch, not one per level.
void WarnOnce(const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(line).second) platform::Log::Warn(line);
}

bool ReadTexts(const std::string& fileName, std::map<std::string, std::string>& into) {
  into.clear();
  const std::string path = platform::Paths::AssetPath() + "/" + fileName;
  const auto bytes = platform::ReadFile(path, 4u << 20);
  if (!bytes) {
    WarnOnce("texts: cannot find file " + path);
    return false;
  }
  LocalizationFile file = ParseLocalizationFile(*bytes, fileName);
  for (const std::string& problem : file.problems) WarnOnce("texts: " + problem);
  into = std::move(file.texts);
  return file.readable;
}

}  // namespace

void LocalizationManager::OnCreate() {
  localizationManager = this;
  // The interface kit's own words (a switch's ON and OFF) are keys read through the manager.
  platform::ui::SetTextLookup([](std::string_view key) { return Localized(std::string(key)); });
  LoadLanguage(CurrentLanguageIndex());
}

void LocalizationManager::LoadLanguage(int index) {
  if (index < 0 || index >= kLanguageCount || localizedTexts[static_cast<std::size_t>(index)].empty()) index = kEnglish;
  languageIndex_ = index;
  if (index != kEnglish) {
    ReadTexts(localizedTexts[kEnglish], englishText);
  } else {
    englishText.clear();
  }
  LoadLocalizedText(localizedTexts[static_cast<std::size_t>(index)]);
}

bool LocalizationManager::LoadLocalizedText(const std::string& fileName) {
  loadedFile_ = fileName;
  return ReadTexts(fileName, localizedText);
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  if (const auto it = localizedText.find(key); it != localizedText.end()) return it->second;
  if (const auto it = englishText.find(key); it != englishText.end()) {
    WarnOnce("texts: \"" + key + "\" is missing from " + loadedFile_ + "; the English text shows");
    return it->second;
  }
  WarnOnce("texts: no text for \"" + key + "\"");
  return missingTextString;
}

bool LocalizationManager::HasKey(const std::string& key) const {
  return localizedText.count(key) > 0 || englishText.count(key) > 0;
}

void LocalizationManager::SetLanguage(int index) {
  LoadLanguage(index);
  for (const auto& object : platform::Engine::Current().objects()) {
    if (!object) continue;
    if (auto* text = object->GetComponent<LocalizedText>()) text->Refill();
  }
  onLanguageChanged.Invoke();
}

std::string Localized(const std::string& key) {
  return LocalizationManager::localizationManager ? LocalizationManager::localizationManager->GetLocalizedValue(key) : "";
}

}  // namespace game
