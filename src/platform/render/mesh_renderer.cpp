/*
 * Keeps colour overrides in a list searched by name, with the shared material as fallback, and
 * joins or leaves the draw list as the component is enabled, disabled or destroyed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/drawable.h"

namespace platform {

void MeshRenderer::SetColor(std::string_view property, Vec4 value) {
  for (Override& o : overrides_) {
    if (o.name == property) {
      o.value = value;
      return;
    }
  }
  overrides_.push_back({std::string(property), value});
}

Vec4 MeshRenderer::GetColor(std::string_view property) const {
  for (const Override& o : overrides_) {
    if (o.name == property) return o.value;
  }
  // With neither override nor material, the result is zero in all four channels.
  return sharedMaterial ? sharedMaterial->GetColor(property) : Vec4(0.0f);
}

void MeshRenderer::OnEnable() { DrawList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { DrawList<MeshRenderer>::Remove(this); }
void MeshRenderer::OnDestroy() { DrawList<MeshRenderer>::Remove(this); }

}  // namespace platform
