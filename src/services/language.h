#pragma once
// The twelve languages the game speaks, in the order of LocalizationManager::localizedTexts, and
// how a locale ("de_AT", "zh_HK", "zh-Hant") or the player's choice picks one.

#include <array>
#include <string>
#include <string_view>

namespace game {

inline constexpr int kLanguageCount = 12;
inline constexpr int kEnglish = 0;

// The code stored for each language when the player picks it in settings.
inline constexpr std::array<const char*, kLanguageCount> kLanguageCodes{
    "en", "de", "es", "fr", "it", "ja", "ko", "pt", "ru", "zh_Hans", "zh_Hant", "nl"};

// The index of the language a locale names; English for any language not spoken here, and
// for Chinese that says neither script nor a region that fixes one.
int LanguageIndexForLocale(std::string_view locale);

// The stored settings key of the player's choice; absent or empty means the device's language.
inline constexpr const char* kLanguageSettingKey = "Language";

// The language this run speaks: the --lang flag, else the player's choice in settings, else the
// device's first preferred language.
int CurrentLanguageIndex();
// The player's choice: a language index, or -1 for the device's language (also stored so).
int ChosenLanguageSetting();
void StoreLanguageSetting(int index);

}  // namespace game
