/*
 * Keeps named colours in a small list searched from the front, so setting a name overwrites its
 * entry and each name appears once.
 */
#include "platform/render/material.h"

namespace platform::render {

Material::Material(std::string name, glm::vec4 color) : name_(std::move(name)) {
  // Both built-in colours exist from construction, so HasColor is true for them even while
  // emission is black.
  SetColor(kColor, color);
  SetColor(kEmission, glm::vec4(0.0f));
}

void Material::SetColor(std::string_view property, glm::vec4 value) {
  for (Property& p : properties_) {
    if (p.name == property) {
      p.value = value;
      return;
    }
  }
  properties_.push_back({std::string(property), value});
}

glm::vec4 Material::GetColor(std::string_view property) const {
  for (const Property& p : properties_) {
    if (p.name == property) return p.value;
  }
  return glm::vec4(0.0f);
}

bool Material::HasColor(std::string_view property) const {
  for (const Property& p : properties_) {
    if (p.name == property) return true;
  }
  return false;
}

}  // namespace platform::render
