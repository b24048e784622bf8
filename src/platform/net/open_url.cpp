/*
 * Checks an address and hands it to SDL, or to a replacement opener when one is set. Store pages
 * take the same road: the id is validated, built into a market address and passed to Open, which
 * checks the result again. Refusals are logged with the text cut short, so a huge input cannot
 * flood the log.
 */
#include "platform/net/open_url.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

OpenUrl::Opener& TestOpener() {
  static OpenUrl::Opener opener;
  return opener;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool OpenUrl::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (unsigned char c : url) {
    // The byte is read as unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would
    // count as control characters.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep + 3 >= url.size()) return false;
  std::string scheme(url.substr(0, sep));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "market";
}

bool OpenUrl::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warn("open address refused: " + std::string(url.substr(0, 200)));
    return false;
  }
  const std::string u(url);
  if (auto& opener = TestOpener()) return opener(u);
  if (SDL_OpenURL(u.c_str()) != 0) {
    Log::Warn("cannot open " + u + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool OpenUrl::IsValidStoreId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  bool atPartStart = true;
  for (char c : id) {
    if (atPartStart) {
      // This also refuses empty parts: in "a..b" the second dot stands where a letter must.
      if (!IsAsciiLetter(c)) return false;
      atPartStart = false;
      ++parts;
    } else if (c == '.') {
      atPartStart = true;
    } else if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
      return false;
    }
  }
  // A trailing dot leaves atPartStart set, so "com." fails, as does "com" with its single part.
  return !atPartStart && parts >= 2;
}

std::string OpenUrl::StorePageUrl(std::string_view id) {
  if (!IsValidStoreId(id)) {
    Log::Warn("invalid store id refused: " + std::string(id.substr(0, 100)));
    return {};
  }
  return "market://details?id=" + std::string(id);
}

bool OpenUrl::OpenStorePage(std::string_view id) {
  const std::string url = StorePageUrl(id);
  return !url.empty() && Open(url);
}

void OpenUrl::SetOpenerForTests(Opener opener) { TestOpener() = std::move(opener); }

}  // namespace platform
