/*
 * Records the gap to the target once, then reapplies it each frame; rotation is not followed.
 */
#include "level/offsetter.h"

#include "platform/core/object.h"

namespace game {

void Offsetter::OnFirstActive() {
  if (auto* t = target.get()) offset = transform().position() - t->transform().position();
}

void Offsetter::OnFrame() {
  if (auto* t = target.get()) transform().SetPosition(t->transform().position() + offset);
}

}  // namespace game
