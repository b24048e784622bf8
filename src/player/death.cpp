// A failed attempt: the ball breaks, and either a continue is offered or the level starts over
// in the same scene. Also the continue itself, which hands the ball back to the last passer.

#include "level/cam.h"
#include "level/level_manager.h"
#include "level/level_parts.h"
#include "level/smooth_follow.h"
#include "level/tutorial.h"
#include "level/tween_animation.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/sdk/ad_network.h"
#include "platform/tween/tween.h"
#include "player/bob.h"
#include "player/player.h"
#include "services/daily_gift.h"
#include "services/game_flow.h"
#include "services/hud.h"
#include "services/ios_haptic_controller.h"
#include "services/screen_names.h"

namespace game {

namespace {
using platform::Vec3;
bool IsDailyReward() {
  return DailyGift::current && DailyGift::current->isDailyReward;
}
}  // namespace

void Player::HoldBall() {
  SetBounciness(ball_rules::tuning.bounciness);
  if (auto* body = ball.get()) {
    body->SetAngularDrag(0.1f);
    body->SetAngularVelocity(Vec3(0.0f));
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
  }
}

void Player::SetDead(bool on) {
  dead = on;
  if (auto* gm = GameFlow::current) gm->SetBallInPlay(!dead && !levelCompleted);
}

void Player::SetLevelCompleted(bool on) {
  levelCompleted = on;
  if (auto* gm = GameFlow::current) gm->SetBallInPlay(!dead && !levelCompleted);
}

platform::Routine Player::Die() {
  platform::AdNetwork::Get().LoadInterstitial();
  auto* gm = GameFlow::current;
  if (gm) gm->hasPowerUp = false;
  SetActive(magnetGroup, false);
  SetActive(flappyGroup, false);
  waterBounces = 0;
  PlaySound(&Player::sfx_ballExplosion);
  StopPerfectTrails();
  if (auto* hud = Hud::current) hud->HideLevelSkip();
  SetActive(meshy, false);
  SetDead(true);
  if (playerDeathParticle) {
    const Vec3 at = transform().position();
    for (int i = 0; i < 20; ++i) {
      platform::Object& piece = platform::Instantiate(*playerDeathParticle, at);
      const float x = platform::Random::Range(-5.0f, 5.0f);
      const float z = platform::Random::Range(-5.0f, 5.0f);
      const float y = platform::Random::Range(3.0f, 10.0f);
      const float s = platform::Random::Range(0.0f, 0.15f);
      piece.transform().SetLocalScale(piece.transform().localScale() - Vec3(s));
      platform::Tweens::Scale(piece.transform(), Vec3(0.01f), 2.0f);
      if (auto* body = piece.GetComponent<platform::RigidBody>()) body->AddForce(Vec3(x, y, z), platform::ForceMode::Impulse);
      platform::Destroy(piece, 2.0f);
    }
  }
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
  if (Cam::cam) Cam::cam->DeathShake();
  HoldBall();
  if (auto* f = SmoothFollow::smoothFollow) f->target = nullptr;

  co_await platform::Wait(1.2);

  auto* levels = LevelManager::levelManager;
  if (platform::AdNetwork::Get().IsRewardedVideoAvailable() && levels && !levels->isRevived) {
    screens::Show(screens::kContinue);
    co_return;
  }
  if (auto* t = trailie.get()) t->SetEnabled(false);
  SetActive(meshy, true);
  if (gm) gm->Die();
  CommonResetR1ToR7();
  CommonResetR8();
  if (gm) gm->ShowInterstitial("level fail");
}

void Player::ResetDie() {
  auto* gm = GameFlow::current;
  if (gm) gm->hasPowerUp = false;
  SetActive(magnetGroup, false);
  SetActive(flappyGroup, false);
  waterBounces = 0;
  PlaySound(&Player::sfx_ballExplosion);
  if (auto* hud = Hud::current) hud->HideLevelSkip();
  StopPerfectTrails();
  if (auto* t = trailie.get()) t->SetEnabled(false);
  SetLevelCompleted(false);
  SetDead(false);
  if (gm) gm->Die();
  HoldBall();
  CommonResetR1ToR7();
  if (auto* levels = LevelManager::levelManager; levels && levels->goal && !levels->placeNetLower)
    if (auto* motion = levels->goal->GetComponent<TweenAnimation>()) motion->Play();
  CommonResetR8();
  if (gm) gm->ShowInterstitial("level fail");
  SetActive(meshy, true);
}

void Player::CommonResetR1ToR7() {
  // R1: the ball back in the first passer's hands.
  deathTimer = 0;
  restTimers_ = {};
  transform().SetPosition(startPosition);
  hasShot = false;
  currentBob = startBob;
  if (auto* b = startBob.get()) b->SetStandHold();
  // R2: the camera.
  if (auto* cam = Cam::cam) cam->transform().SetPosition(cam->startPosition);
  if (auto* f = SmoothFollow::smoothFollow) f->target = &object();
  // R3: shots.
  shotAmount = 0;
  SetDead(false);
  auto* hud = Hud::current;
  if (hud) hud->ShowShots(0);
  // R4: the goal marker.
  if (auto* levels = LevelManager::levelManager)
    if (auto* marker = level_parts::GoalMarker(levels->goal.get())) marker->SetActive(false);
  // R5: the tutorial hint.
  if (tutUsed && Tutorial::tutorial) Tutorial::tutorial->ShowFirstHint();
  // R6: every medal within reach again.
  if (hud) hud->ResetMedals();
  // R7.
  goodBoxIsHit = false;
  ballGravity = startGravity;
  if (auto* body = ball.get()) body->SetFreezePosition(false, false, true);
}

// Undoes what the attempt did to the level: passers that were hit stand idle, facing 180 degrees,
// and smashed obstacles come back. The lists are emptied last, so the next attempt starts with
// none.
void Player::CommonResetR8() {
  for (auto& ref : bobsHit)
    if (auto* b = ref.get()) {
      b->hasThrown = false;
      b->SetStandIdle();
      b->transform().SetEulerAngles(Vec3(0, 180, 0));
    }
  for (auto& o : obstaclesDestroyed)
    if (auto* obj = o.get()) obj->SetActive(true);
  obstaclesDestroyed.clear();
  bobsHit.clear();
  if (IsDailyReward()) StartRoutine(DelayedFireParticlesActive());
}

void Player::EnablePlayerAfterContinueButton() {
  auto* b = currentBob.get();
  if (b) b->SetStandHold();
  if (auto* t = trailie.get()) t->SetEnabled(false);
  SetActive(meshy, true);
  deathTimer = 0;
  restTimers_ = {};
  if (b && b->holdPoint()) transform().SetPosition(b->holdPoint()->transform().position());
  SetDead(false);
  hasShot = false;
  if (auto* f = SmoothFollow::smoothFollow) f->target = &object();
  goodBoxIsHit = false;
  ballGravity = startGravity;
  if (auto* body = ball.get()) body->SetFreezePosition(false, false, true);
}

platform::Routine Player::DelayedFireParticlesActive() {
  auto* gm = GameFlow::current;
  const int t = gm ? gm->powerUpsUnlocked : 0;
  if (t > 5) SetActive(flappyGroup, true);
  co_await platform::Wait(1);
  if (t < 1 || t > 7) co_return;
  ActivatePerfectTrails();
  if (t == 3) hasWarp = true;
  if (t == 4) hasWaterBall = true;
  if (t == 5) SetActive(magnetGroup, true);
  if (t >= 6) hasFlappy = true;
}

}  // namespace game
