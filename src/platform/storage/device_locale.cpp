#include "platform/storage/device_locale.h"

#include <SDL.h>

#include <cctype>

namespace platform {

namespace {
std::string& ChosenSlot() {
  static std::string chosen;
  return chosen;
}
}  // namespace

std::vector<std::string> DeviceLocale::Preferred() {
  if (!Chosen().empty()) return {Chosen()};
  std::vector<std::string> out;
  // The system's list needs no initialised video or audio: on desktops it reads the
  // environment, on phones it asks the OS.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country && *l->country) code += std::string("_") + l->country;
    if (IsValidCode(code)) out.push_back(std::move(code));
  }
  SDL_free(locales);
  return out;
}

const std::string& DeviceLocale::Chosen() { return ChosenSlot(); }

void DeviceLocale::SetChosen(std::string code) { ChosenSlot() = std::move(code); }

bool DeviceLocale::IsValidCode(std::string_view code) {
  if (code.empty() || code.size() > 16 || !std::isalpha(static_cast<unsigned char>(code[0]))) return false;
  for (const char c : code) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace platform
