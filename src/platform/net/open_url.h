#pragma once
// Opening an address with the system (browser, store app). Addresses come from documents and
// settings, so each one is checked first: its scheme must be on the allow-list and it may hold
// no spaces or control characters. The system call receives the address as one argument;
// nothing goes through a shell.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class OpenUrl {
 public:
  // http, https and market (the store app).
  static bool IsAllowed(std::string_view url);
  // Checks and opens; false (and a log line) when refused or when the system could not open it.
  static bool Open(std::string_view url);

  // A store listing id is a package name: dot-separated parts of letters, digits and '_',
  // each starting with a letter, at least two parts, at most 255 characters.
  static bool IsValidStoreId(std::string_view id);
  // "market://details?id=<id>", or "" (and a log line) for an invalid id.
  static std::string StorePageUrl(std::string_view id);
  static bool OpenStorePage(std::string_view id);

  // Replaces the system call, e.g. so tests see what would be opened. nullptr restores it.
  using Opener = std::function<bool(const std::string&)>;
  static void SetOpenerForTests(Opener opener);
};

}  // namespace platform
