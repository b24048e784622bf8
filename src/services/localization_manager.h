#pragma once
// Loads the texts of the player's language once per scene and answers lookups by key. A key
// that is not loaded reads as an empty text.

#include <array>
#include <map>
#include <string>

#include "platform/core/component.h"

namespace game {

class LocalizationManager : public platform::Component {
 public:
  static inline LocalizationManager* localizationManager = nullptr;

  // File names in the asset folder, by language: English first.
  std::array<std::string, 12> localizedTexts{};

  void OnCreate() override;
  void OnDestroy() override {
    if (localizationManager == this) localizationManager = nullptr;
  }

  std::string GetLocalizedValue(const std::string& key) const;
  void LoadLocalizedText(const std::string& fileName);

 private:
  std::map<std::string, std::string> localizedText;
  std::string missingTextString;
};

// The lookup through the scene's manager; empty when there is none.
std::string Localized(const std::string& key);

}  // namespace game
