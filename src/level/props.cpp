#include "level/props.h"

#include "game/cheats.h"
#include "platform/physics/physics.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"

namespace game {

// ---- Box

void Box::OnFirstActive() {
  if (LevelManager::levelManager) LevelManager::levelManager->boxes.push_back(&object());
  startPosition = transform().position();
}

void Box::ResetPosition() {
  transform().SetRotation(platform::kIdentityRotation);
  if (auto* b = body.get()) {
    b->SetVelocity(platform::Vec3(0.0f));
    b->SetAngularVelocity(platform::Vec3(0.0f));
  }
  transform().SetPosition(startPosition);
}

// ---- Key

platform::Routine Key::Appear() {
  co_await platform::Wait(0.01);
  const bool keysOn = Cheats::cheats && Cheats::cheats->keysActive;
  const bool levelReached = LevelManager::levelManager && LevelManager::levelManager->currentLevel >= 3;
  if (keysOn && levelReached) {
    if (auto* t = trigger.get()) t->SetEnabled(true);
    if (auto* m = mesh.get()) m->SetEnabled(true);
  }
}

// ---- Coin

// Anything up and ahead of the coin (walls, platforms placed over it) makes it unreachable.
// The default query layers: every layer but the one set aside for objects casts ignore, and
// trigger volumes count as colliders.
void Coin::OnFirstActive() {
  constexpr platform::LayerMask kIgnoreCasts = 1u << 2;
  if (platform::Physics::SphereCast(transform().position(), 1.0f, platform::Vec3(1, 1, 1), nullptr, platform::kUnlimited,
                                    platform::kAllLayers & ~kIgnoreCasts, true))
    object().SetActive(false);
}

// ---- CoinRing

void CoinRing::OnFirstActive() {
  const float s = platform::Random::Range(0.0f, 0.15f);
  transform().SetLocalScale(transform().localScale() - platform::Vec3(s));
}

// ---- RandomDisappear

void RandomDisappear::OnFirstActive() {
  if (platform::Random::value() > 0.5f) object().SetActive(false);
}

// ---- Offsetter

void Offsetter::OnFirstActive() {
  if (auto* t = target.get()) offset = transform().position() - t->transform().position();
}

void Offsetter::OnFrame() {
  if (auto* t = target.get()) transform().SetPosition(t->transform().position() + offset);
}

// ---- Character

void Character::OnFirstActive() {
  if (object().childCount() == 0) return;
  if (auto* animator = object().child(0)->GetComponent<platform::Animator>())
    animator->speed = platform::Random::Range(0.8f, 1.2f);
}

}  // namespace game
