#include "services/language.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/storage/device_locale.h"
#include "platform/storage/settings.h"

namespace game {

namespace {

// "zh-Hant_TW" -> {"zh", "hant", "tw"}: lower case, split at '_', '-', '.' and '@' (a POSIX
// locale's encoding and modifier end the useful part).
std::vector<std::string> Parts(std::string_view locale) {
  std::vector<std::string> parts(1);
  for (const char c : locale) {
    if (c == '.' || c == '@') break;
    if (c == '_' || c == '-') {
      parts.emplace_back();
      continue;
    }
    parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return parts;
}

int ChineseIndex(const std::vector<std::string>& parts) {
  constexpr int kSimplified = 9, kTraditional = 10;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "hans") return kSimplified;
    if (p == "hant") return kTraditional;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "cn" || p == "sg" || p == "my") return kSimplified;
    if (p == "tw" || p == "hk" || p == "mo") return kTraditional;
  }
  return kEnglish;
}

}  // namespace

int LanguageIndexForLocale(std::string_view locale) {
  const std::vector<std::string> parts = Parts(locale);
  const std::string& language = parts[0];
  if (language == "zh") return ChineseIndex(parts);
  // Stored choices use the same codes, so "zh_hans" above and these cover both.
  static constexpr std::array<const char*, kLanguageCount> kPlain{"en", "de", "es", "fr", "it", "ja",
                                                                  "ko", "pt", "ru", "",   "",   "nl"};
  for (int i = 0; i < kLanguageCount; ++i) {
    if (*kPlain[static_cast<std::size_t>(i)] && language == kPlain[static_cast<std::size_t>(i)]) return i;
  }
  return kEnglish;
}

int ChosenLanguageSetting() {
  const std::string stored = platform::Settings::GetString(kLanguageSettingKey);
  if (stored.empty()) return -1;
  for (int i = 0; i < kLanguageCount; ++i) {
    if (stored == kLanguageCodes[static_cast<std::size_t>(i)]) return i;
  }
  return -1;  // a value this version does not know: the device decides
}

void StoreLanguageSetting(int index) {
  const bool device = index < 0 || index >= kLanguageCount;
  platform::Settings::SetString(kLanguageSettingKey, device ? "" : kLanguageCodes[static_cast<std::size_t>(index)]);
  platform::Settings::Save();
}

int CurrentLanguageIndex() {
  if (const std::string& chosen = platform::DeviceLocale::Chosen(); !chosen.empty()) return LanguageIndexForLocale(chosen);
  if (const int stored = ChosenLanguageSetting(); stored >= 0) return stored;
  const std::vector<std::string> preferred = platform::DeviceLocale::Preferred();
  return preferred.empty() ? kEnglish : LanguageIndexForLocale(preferred.front());
}

}  // namespace game
