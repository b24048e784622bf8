#pragma once
// Log-and-return: the policy for a missing binding (a singleton not made, a field not wired, a
// part not found). The check says what is missing and where, then returns from the caller with
// a safe value, so the fault reads in the log instead of as a control that does nothing.
//
//   CHECK_OR_RETURN(GameManager::gameManager, "the game manager");
//   CHECK_OR_RETURN(shop, "the shop", false);
//   CHECK_OR_CO_RETURN(ui, "the interface manager");  // in a routine
//
// It is for bindings that must exist when the code runs; a thing that may rightly be absent
// (a goal without a marker, a ball before the level) keeps its quiet test.

#include <string_view>

namespace platform {

// Logs (as an error) "missing: `what`" with the place: the check's own by default, or the place
// that set up the action being run. The place comes from the compiler's builtins rather than
// std::source_location, which the clang that builds the fuzz targets lacks with this library.
void Missing(std::string_view what, const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
             unsigned line = __builtin_LINE());

}  // namespace platform

#define CHECK_OR_RETURN(cond, what, ...) \
  do {                                   \
    if (!(cond)) [[unlikely]] {          \
      ::platform::Missing(what);         \
      return __VA_ARGS__;                \
    }                                    \
  } while (0)

#define CHECK_OR_CO_RETURN(cond, what) \
  do {                                 \
    if (!(cond)) [[unlikely]] {        \
      ::platform::Missing(what);       \
      co_return;                       \
    }                                  \
  } while (0)
