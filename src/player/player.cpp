#include "player/player.h"

#include "level/level_manager.h"
#include "level/smooth_follow.h"
#include "platform/core/object.h"
#include "player/bob.h"
#include "services/coin_pops.h"
#include "services/daily_gift.h"
#include "services/game_flow.h"
#include "services/shop_choices.h"
#include "services/sound_switch.h"

namespace game {

// =====================================================================================
// Creation and first activation
// =====================================================================================

void Player::OnCreate() {
  player = this;
  BallStart::current = this;
  bobsHit.clear();
  obstaclesDestroyed.clear();
  ShowSelectedBall();
}

void Player::ShowSelectedBall() {
  if (auto* models = meshy.get()) {
    const int pick = ShopChoices::current ? ShopChoices::current->currentBallSelectedNumber : 0;
    for (int i = 0; i < models->childCount(); ++i) models->child(i)->SetActive(i == pick);
    if (pick >= 0 && pick < models->childCount()) ballSelected = models->child(pick);
  }
}

void Player::PlaySound(Sound Player::*which) {
  if (auto* s = player ? (player->*which).get() : nullptr) SoundSwitch::Play(s, s->pitch);
}

void Player::PlaySound(Sound Player::*which, float pitch) {
  if (auto* s = player ? (player->*which).get() : nullptr) SoundSwitch::Play(s, pitch);
}

void Player::OnDestroy() {
  if (player == this) player = nullptr;
  if (BallStart::current == this) BallStart::current = nullptr;
}

void Player::OnFirstActive() {
  // The player is made with the scene, before the save is read: take the saved ball now.
  ShowSelectedBall();
  auto* gm = GameFlow::current;
  if (DailyGift::current && DailyGift::current->isDailyReward && gm)
    gm->hasPowerUp = true;
  if (gm && gm->hasPowerUp) UnlockPowerups();
  JoinLevel();
  if (!isLevelProcedural) {
    currentBob = startBob;
    if (auto* b = startBob.get()) b->SetStandHold();
  }
  startGravity = ballGravity;
  startPosition = transform().position();
  if (auto* c = coly.get()) c->SetEnabled(false);
  if (auto* follow = SmoothFollow::smoothFollow) {
    follow->SetOffset(&object());
    follow->target = &object();
    FrameFollow(*follow);
  }
}

// The camera follows the ball between the first passer and the goal, and no lower than a little
// under the lowest passer: a miss leaves the view, the level and the next throw stay in it.
void Player::FrameFollow(SmoothFollow& follow) const {
  using platform::Vec3;
  auto* levels = LevelManager::levelManager;
  if (!levels || !levels->level) return;
  constexpr float kBelowLowest = 2.5f, kAboveHighest = 10.0f, kAnyDepth = 1e6f;
  Vec3 lo(transform().position()), hi(lo);
  auto take = [&](Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Bob* b : levels->level->GetComponentsInChildren<Bob>()) take(b->transform().position());
  if (auto* goal = levels->goal.get()) take(goal->transform().position());
  follow.SetBounds({lo.x, lo.y - kBelowLowest, -kAnyDepth}, {hi.x, hi.y + kAboveHighest, kAnyDepth});
}

// The player is made once per scene, before the level exists; designed levels mark their first
// passer, and the ball starts in that passer's hands.
void Player::JoinLevel() {
  auto* levels = LevelManager::levelManager;
  if (!levels) return;
  // Counts as procedural only if a start passer is already set; otherwise the level is searched
  // for one.
  isLevelProcedural = levels->levelIsProcedural && startBob;
  if (!isLevelProcedural && !startBob && levels->level) {
    for (Bob* b : levels->level->GetComponentsInChildren<Bob>())
      if (b->firstBob) {
        startBob = b;
        break;
      }
  }
  if (auto* b = startBob.get()) {
    b->hasBall = true;
    if (auto* hands = b->holdPoint()) transform().SetPosition(hands->transform().position());
  }
}

// Does not move the ball. Null empties both references and skips the pose.
void Player::SetStartBob(Bob* bobbie) {
  currentBob = bobbie;
  startBob = bobbie;
  if (bobbie) bobbie->SetStandHold();
}

void Player::StartWith(platform::Object& passer) { SetStartBob(passer.GetComponent<Bob>()); }

void Player::UnlockPowerups() {
  auto* gm = GameFlow::current;
  const int t = gm ? gm->powerUpsUnlocked : 0;
  auto* coins = CoinPops::current;
  if (t == 0) {
    SetActive(fireTrailGroup, false);
    StopPerfectTrails();
    hasDiggerCoin = hasWarp = hasWaterBall = hasMagnet = hasFlappy = false;
    SetActive(magnetGroup, false);
    SetActive(flappyGroup, false);
    if (coins) coins->canDoubleCoin = false;
    return;
  }
  if (t < 1 || t > 7) return;
  SetActive(fireTrailGroup, true);
  ActivatePerfectTrails();
  if (t >= 2) hasDiggerCoin = true;
  if (t >= 3) hasWarp = true;
  if (t >= 4) hasWaterBall = true;
  if (t >= 5) {
    hasMagnet = true;
    SetActive(magnetGroup, true);
  }
  if (t >= 6) {
    hasFlappy = true;
    SetActive(flappyGroup, true);
    // The wings follow the ball's position every frame but never its spin.
    if (auto* wings = flappyGroup.get()) wings->transform().SetParent(nullptr, true);
  }
  if (t == 7 && coins) coins->canDoubleCoin = true;
}

// Also arms the fire ball, since FireArmed looks at whether entry 0 is playing.
void Player::ActivatePerfectTrails() {
  for (auto& p : fireTrailsTrails)
    if (auto* ps = p.get()) ps->Play();
}

// Swaps back to the plain trail. A caller that wants no trail at all must disable it afterwards.
void Player::StopPerfectTrails() {
  for (auto& p : fireTrailsTrails)
    if (auto* ps = p.get()) ps->Stop();
  if (auto* t = trailie.get()) t->SetEnabled(true);
}

}  // namespace game
