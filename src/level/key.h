#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"  // collider.h needs it complete
#include "platform/render/mesh_renderer.h"

namespace game {

// A key pickup: its trigger volume and mesh start disabled and are switched on from level 3.
class Key : public platform::Component {
 public:
  platform::Ref<platform::SphereCollider> trigger;
  platform::Ref<platform::MeshRenderer> mesh;

  void OnFirstActive() override { StartRoutine(Appear()); }

 private:
  platform::Routine Appear();
};

}  // namespace game
