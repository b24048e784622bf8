#include "player/bob.h"

#include <string>

#include "level/level_manager.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/contact_tags.h"
#include "services/shop_choices.h"

namespace game {

using platform::Vec3;

platform::Object* Bob::characterAnchor() const {
  return object().childCount() > 0 ? object().child(0) : nullptr;
}

platform::Object* Bob::holdPoint() const { return object().childCount() > 1 ? object().child(1) : nullptr; }

void Bob::Set(const char* name, bool on) {
  if (auto* a = animator.get()) a->SetBool(name, on);
}

void Bob::OnCreate() {
  auto* levels = LevelManager::levelManager;
  const int unlocked = ShopChoices::current ? ShopChoices::current->charactersUnlockedAmount : 2;
  // The first passer always shows off one of the two newest characters.
  characterIndex = firstBob ? platform::Random::Range(unlocked - 2, unlocked) : platform::Random::Range(0, unlocked);
  if (levels && characterIndex >= 0 && characterIndex < static_cast<int>(levels->characters.size()) &&
      levels->characters[static_cast<std::size_t>(characterIndex)]) {
    const platform::Object* anchor = characterAnchor();
    const Vec3 at = anchor ? anchor->transform().position() : transform().position();
    platform::Object& model = platform::Instantiate(*levels->characters[static_cast<std::size_t>(characterIndex)], at,
                                                    transform().rotation(), &object());
    character = &model;
    if (model.childCount() > 0) animator = model.child(0)->GetComponent<platform::Animator>();
  }
  if (hasBall)
    SetStandHold();
  else
    SetStandIdle();
}

void Bob::OnFirstActive() {
  if (firstBob) return;
  auto* levels = LevelManager::levelManager;
  if (!levels || !levels->goal) return;
  // A goal exactly 20 ahead is too near, and the distance is signed, so a goal behind the passer
  // does not qualify.
  const bool farFromGoal = levels->goal->transform().position().x - transform().position().x > 20;
  if (farFromGoal && levels->currentLevel > static_cast<int>(levels->stageLevels.size()) && levels->levelIsProcedural)
    SpawnCoin();
}

void Bob::SetStandHold() {
  Set("Idle1", false);
  Set("Idle2", false);
  Set("Idle3", false);
  Set("Throw", false);
  Set("Hold", true);
}

void Bob::SetStandIdle() {
  Set("Idle1", false);
  Set("Idle2", false);
  Set("Idle3", false);
  // Draws 1, 2 or 3; with the three flags cleared above, a single idle pose is left on.
  const int k = platform::Random::Range(1, 4);
  Set(("Idle" + std::to_string(k)).c_str(), true);
  Set("Hold", false);
}

platform::Routine Bob::Throw(float delayTime) {
  Set("Hold", false);
  Set("Throw", true);
  co_await platform::Wait(delayTime);
  Set("Throw", false);
  Set("Idle1", true);
}

void Bob::SpawnCoin() {
  auto* levels = LevelManager::levelManager;
  if (!levels || !levels->coin) return;
  if (!(platform::Random::value() > 0.5f)) return;
  const int n = platform::Random::Range(1, 5);
  Vec3 at = transform().position();
  for (int i = 0; i < n; ++i) {
    const float x = i == 0 ? platform::Random::Range(2.0f, 8.0f) : platform::Random::Range(2.0f, 6.0f);
    const float y = i == 0 ? platform::Random::Range(2.0f, 11.0f) : platform::Random::Range(-2.0f, 2.0f);
    // Each offset starts from the previous coin: from (10, 0), offsets (5, 6) and (3, -1) give
    // (15, 6) and (18, 5). A hidden coin still moves the chain on.
    at += Vec3(x, y, 0);
    platform::Object& coin = platform::Instantiate(*levels->coin, at);
    // A coin buried in a platform could never be reached: keep it off them.
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(at, Vec3(0, 1, 0), &hit, 1.0f)) {
      if (hit.collider->object().tag == tags::kPlatform) coin.SetActive(false);
    } else if (platform::Physics::Raycast(at, Vec3(0, -1, 0), &hit, 1.0f)) {
      if (hit.collider->object().tag == tags::kPlatform) coin.SetActive(false);
    }
  }
}

}  // namespace game
