/*
 * Keeps named flags in a list searched in order; SetBool overwrites a match or appends, so names
 * stay unique.
 */
#include "platform/anim/animator.h"

namespace platform {

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [key, v] : parameters_)
    if (key == name) {
      v = value;
      return;
    }
  parameters_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [key, v] : parameters_)
    if (key == name) return v;
  return false;
}

}  // namespace platform
