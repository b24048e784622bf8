/*
 * Passes active coins on to the player while the magnet power is held, and cancels the parent's
 * rotation each frame.
 */
#include "player/magnet_reach.h"

#include "platform/core/object.h"
#include "player/contact_tags.h"
#include "player/player.h"

namespace game {

// MagnetPickup deactivates the coin at once, so a second touch fails the activeSelf test.
void MagnetReach::OnTriggerEnter(platform::Collider& other) {
  auto* p = Player::player;
  if (!p || !p->hasMagnet || other.object().tag != tags::kCoin || !other.object().activeSelf()) return;
  p->MagnetPickup(other.object());
}

void MagnetReach::OnFrame() {
  if (auto* group = transform().parent()) group->SetRotation(platform::kIdentityRotation);
}

}  // namespace game
