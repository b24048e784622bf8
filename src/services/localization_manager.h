#pragma once
// Loads the texts of the player's language once per scene and answers lookups by key. A key the
// language's file lacks shows the English text (and is logged once), so no text goes blank.

#include <array>
#include <map>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace game {

class LocalizationManager : public platform::Component {
 public:
  static inline LocalizationManager* localizationManager = nullptr;

  // File names in the asset folder, by language (see services/language.h): English first.
  std::array<std::string, 12> localizedTexts{};

  void OnCreate() override;
  void OnDestroy() override {
    if (localizationManager == this) localizationManager = nullptr;
  }

  std::string GetLocalizedValue(const std::string& key) const;
  // Replaces the loaded texts with the file's; false when it could not be read.
  bool LoadLocalizedText(const std::string& fileName);

  int languageIndex() const { return languageIndex_; }
  // Speaks another language now: loads its file and fills every text of the scene again.
  void SetLanguage(int index);
  // After SetLanguage has filled the scene's texts, for texts kept outside LocalizedText.
  platform::ui::UiEvent<> onLanguageChanged;

  // Whether `key` is in the loaded language or in English.
  bool HasKey(const std::string& key) const;

 private:
  void LoadLanguage(int index);
  std::map<std::string, std::string> localizedText;
  std::map<std::string, std::string> englishText;  // what a key missing from the language shows
  std::string missingTextString;
  std::string loadedFile_;
  int languageIndex_ = 0;
};

// The lookup through the scene's manager; empty when there is none.
std::string Localized(const std::string& key);

}  // namespace game
