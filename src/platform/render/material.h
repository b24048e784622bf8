#pragma once
// Materials are shared: every renderer that holds the same MaterialPtr changes colour together
// when one property changes. Per-object differences go through a renderer's own overrides.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace platform::render {

class Texture;

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kEmission = "_EmissionColor";

  explicit Material(std::string name = "Material", glm::vec4 color = glm::vec4(1.0f));

  const std::string& name() const { return name_; }

  void SetColor(std::string_view property, glm::vec4 value);
  // Unknown properties read as transparent black, like an unset shader property.
  glm::vec4 GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;

  glm::vec4 color() const { return GetColor(kColor); }
  glm::vec4 emission() const { return GetColor(kEmission); }

  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;         // flat colour, no light or shadow (effects, sky props)
  bool castShadows = true;
  bool receiveShadows = true;
  bool fog = true;
  // Diagonal stripes in world space, darker bands over the colour: a surface marked by pattern
  // as well as by colour, so it reads without telling hues apart.
  bool hatched = false;
  std::shared_ptr<Texture> texture;  // multiplied with the colour; null = white
  int renderQueue = 0;        // higher draws later within its pass

 private:
  struct Property {
    std::string name;
    glm::vec4 value;
  };
  std::string name_;
  std::vector<Property> properties_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform::render
