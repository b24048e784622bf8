/*
 * Gives the animator on child 0 a random speed within a fifth of normal; without a child or
 * animator, nothing changes.
 */
#include "level/character.h"

#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace game {

void Character::OnFirstActive() {
  if (object().childCount() == 0) return;
  if (auto* animator = object().child(0)->GetComponent<platform::Animator>())
    animator->speed = platform::Random::Range(0.8f, 1.2f);
}

}  // namespace game
