/*
 * Adds the box to the level manager's list and records where it began, so a reset can return it
 * there without leftover motion.
 */
#include "level/box.h"

#include "level/level_manager.h"
#include "platform/core/object.h"

namespace game {

void Box::OnFirstActive() {
  if (LevelManager::levelManager) LevelManager::levelManager->boxes.push_back(&object());
  startPosition = transform().position();
}

void Box::ResetPosition() {
  // The starting rotation is not recorded, so a box placed at an angle comes back upright.
  transform().SetRotation(platform::kIdentityRotation);
  if (auto* b = body.get()) {
    b->SetVelocity(platform::Vec3(0.0f));
    b->SetAngularVelocity(platform::Vec3(0.0f));
  }
  transform().SetPosition(startPosition);
}

}  // namespace game
