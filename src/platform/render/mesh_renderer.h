#pragma once
// Draws a mesh with a shared material at its object's transform. Colour overrides change this
// renderer alone; changing the shared material changes every renderer that uses it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  render::MeshPtr mesh;
  render::MaterialPtr sharedMaterial;

  // Per-object colour property, on top of the shared material (like a property block).
  void SetColor(std::string_view property, Vec4 value);
  Vec4 GetColor(std::string_view property) const;  // the override, else the material's
  void ClearOverrides() { overrides_.clear(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Override {
    std::string name;
    Vec4 value;
  };
  std::vector<Override> overrides_;
};

}  // namespace platform
