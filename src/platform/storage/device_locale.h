#pragma once
// The languages the user prefers, most preferred first, as "language" or "language_REGION"
// ("de", "pt_BR", "zh_HK"). A language chosen for this run (a desktop flag) wins over the
// system's list.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DeviceLocale {
 public:
  // The chosen language when there is one, else the system's list (possibly empty).
  static std::vector<std::string> Preferred();
  // The chosen language of this run; empty when none was chosen.
  static const std::string& Chosen();
  // "" goes back to the system's list.
  static void SetChosen(std::string code);
  // A code a user may pass: 1 to 16 letters, digits, '_' or '-', starting with a letter.
  static bool IsValidCode(std::string_view code);
};

}  // namespace platform
