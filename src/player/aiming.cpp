// The control loop of the ball: touch to aim, drag to shape the throw, release to throw; every
// physics step the thrown ball's own gravity, ground friction and wind; every frame the watch
// for a ball that has come to rest away from a passer.

#include <cmath>

#include "level/level_manager.h"
#include "level/level_parts.h"
#include "level/the_level.h"
#include "level/tutorial.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "player/ball_rules.h"
#include "player/bob.h"
#include "player/live_ball.h"
#include "player/player.h"
#include "services/game_flow.h"
#include "services/hud.h"
#include "services/ios_haptic_controller.h"

namespace game {

namespace {
using platform::Vec3;


void HeavyHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
}
}  // namespace

// =====================================================================================
// Per frame
// =====================================================================================

void Player::OnFrame() {
  if (inCoinPitchIncrement) {
    coinPitchTimer += platform::Time::deltaTime;
    if (coinPitchTimer >= coinPitchMaxTime) {
      coinPitchTimer = 0;
      inCoinPitchIncrement = false;
      if (auto* s = sfx_collectCoin.get()) s->pitch = 1;
    }
  }
  if (hasFlappy)
    if (auto* wings = flappyGroup.get()) wings->transform().SetPositionAndRotation(transform().position(), platform::kIdentityRotation);
  // The wings were moved before this test, so they follow the ball even when it is dead or in a
  // pipe; the slider, the rest watch and the touch are skipped then.
  if (levelCompleted || dead || inPipe) return;
  if (auto* levels = LevelManager::levelManager)
    if (auto* slider = levels->levelSlider.get()) slider->SetValueWithoutNotify(transform().position().x);
  if (hasFlappy && transform().position().y > ball_rules::kFlappyCeiling) {
    StartRoutine(Die());
    return;
  }
  StuckBallStep();
  // StuckBallStep can start Die(), so dead is read again before a touch may open an aim.
  if (dead) return;
  TouchStep();
}

// Gathers the limits for WatchRest and acts on its verdict. It runs only for a thrown ball that is
// not warping, since a ball waiting to be thrown is expected to lie still.
void Player::StuckBallStep() {
  auto* body = ball.get();
  if (!body || !hasShot || isWarping) return;
  ball_rules::RestWatch watch;
  watch.bounces = bounces;
  watch.goodBoxIsHit = goodBoxIsHit;
  watch.deathTimeMax = deathTimeMax;
  watch.bobMask = bobMask;
  // The fall-out line hangs below the lower of the two heights: with a start at 2 and a throw from
  // 5 it is 2 - kFallOutDepth, so dropping back to the start level is no fall-out.
  watch.fallOutY = std::min(startPosition.y, shootPosition.y) - ball_rules::kFallOutDepth;
  const LiveBall live(*body, coly.get());
  if (ball_rules::WatchRest(live, platform::Time::deltaTime, watch, deathTimer, restTimers_) == ball_rules::Ending::None)
    return;
  if (hasWarp)
    StartRoutine(Warp());
  else
    StartRoutine(Die());
}

bool Player::IsPointerOverControl() const {
  if (platform::EventSystem::IsPointerOverControl()) return true;
  if (platform::Input::touchCount() > 0) {
    const auto& t = platform::Input::GetTouch(0);
    if (t.phase == platform::TouchPhase::Began) return platform::EventSystem::IsPointerOverControl(t.fingerId);
  }
  return false;
}

void Player::TouchStep() {
  // With two or more fingers down nothing is read, so an open aim stays as it was until a single
  // touch remains.
  if (platform::Input::touchCount() != 1) return;
  const platform::Touch& t = platform::Input::GetTouch(0);
  using platform::TouchPhase;
  if (t.phase == TouchPhase::Began) {
    if (IsPointerOverControl()) return;
    // A tap means two things: after the throw, with the flappy power-up, it is a jump; before the
    // throw it opens an aim. Without the power-up a tap in flight does nothing.
    if (hasFlappy && !touched && hasShot)
      FlappyJump();
    else if (!touched && !hasShot)
      AimStart(t.position);
  } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
    // Stationary touches drag too, because Drag also adds up the hold time that Release asks for.
    if (touched && !IsPointerOverControl()) Drag(t.position);
  } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
    if (!touched) return;
    // A finger lifted over a control, or taken by the system, closes the aim without a throw:
    // an aim left open would throw from its old start point at the next tap.
    if (t.phase == TouchPhase::Ended && !IsPointerOverControl())
      Release();
    else
      CloseAim();
  }
}

void Player::AimStart(platform::Vec2 position) {
  if (auto* body = ball.get()) body->SetVelocity(Vec3(0.0f));
  if (auto* c = coly.get()) c->SetEnabled(false);
  touched = true;
  // Both points start equal, so a tap lifted without a drag measures 0 and Release refuses it.
  startTouchPos = updatedTouchPos = Vec3(position, 0);
  // The line shows this aim only, never the last throw's path.
  if (auto* line = trajectory.get()) {
    line->Clear();
    line->Show();
  }
  ballShootDirection = Vec3(0.0f);
  if (hasFlappy)
    if (auto* body = ball.get()) {
      body->SetVelocity(Vec3(body->velocity().x, 0, 0));
      body->AddForce(Vec3(0, flappyForce, 0), platform::ForceMode::Impulse);
    }
}

void Player::Drag(platform::Vec2 position) {
  canShootTimer += platform::Time::deltaTime;
  updatedTouchPos = Vec3(position, 0);
  const bool rightwards = updatedTouchPos.x - startTouchPos.x > 0;
  Vec3 d = rightwards ? updatedTouchPos - startTouchPos : Vec3(0.0f);
  // Only the upper ends are capped: with maxX 100 and ballForceForward 0.1 a drag of 150 gives 10,
  // while a downward drag passes through as a negative y.
  if (d.x > maxX) d.x = maxX;
  if (d.y > maxY) d.y = maxY;
  ballShootDirection = Vec3(d.x * ballForceForward, d.y * ballForceUp, 0);
  if (auto* line = trajectory.get()) {
    if (rightwards) {
      line->useWorldGravity = false;
      // The preview gets the same ballGravity that OnPhysicsStep hands to FlightStep, and the same
      // vector ThrowBall uses as its impulse, so the line has to change along with them.
      line->params.gravity = Vec3(0, -ballGravity, 0);
      line->params.drag = 0;
      line->Predict(transform().position(), ballShootDirection);
    } else {
      line->Clear();  // a drag that aims nothing shows nothing
    }
  }
}

void Player::CloseAim() {
  touched = false;
  // Without this, hold time from a cancelled aim would count towards the next one.
  canShootTimer = 0;
  ballShootDirection = Vec3(0.0f);
  if (auto* line = trajectory.get()) line->Hide();
}

void Player::Release() {
  bounces = 0;
  if (auto* t = trailie.get()) t->SetEnabled(true);
  touched = false;
  if (updatedTouchPos.x - startTouchPos.x < 5 || canShootTimer < canShootTimeMax) {
    canShootTimer = 0;
    refusedReleases += 1;  // the aim coach shows the gesture that works
    if (auto* line = trajectory.get()) line->Hide();  // no promise of a throw that did not happen
    return;
  }
  if (auto* tut = Tutorial::tutorial)
    if (auto* normal = tut->tutNormal.get(); normal && normal->activeInHierarchy()) {
      tut->object().SetActive(false);
      tutUsed = false;
    }
  auto* gm = GameFlow::current;
  if (gm && !gm->gameHasStarted) {
    if (auto* t = trailie.get()) t->SetEnabled(true);
    gm->StartGame();
  }
  StartRoutine(ThrowBall());
}

// =====================================================================================
// The throw
// =====================================================================================

platform::Routine Player::ThrowBall() {
  hasShot = true;
  if (auto* b = currentBob.get()) StartRoutine(b->Throw(0.1f));
  co_await platform::Wait(ball_rules::kWindUpSeconds);
  // A retry or a death during the wind-up has taken the ball back: nothing is thrown.
  if (dead || levelCompleted || !hasShot) co_return;
  restTimers_ = {};
  PlaySound(&Player::sfx_ballThrow, platform::Random::Range(0.9f, 1.1f));
  HeavyHaptic();
  auto* body = ball.get();
  if (body) body->SetKinematic(false);
  IncreaseShots();
  canShootTimer = 0;
  if (body) body->SetAngularVelocity(Vec3(0, 0, -5));
  if (auto* b = currentBob.get()) {
    b->hasThrown = true;
    b->SetStandIdle();
    b->hasBall = false;
    const Vec3 p = transform().position();
    transform().SetPosition(Vec3(p.x, p.y, b->transform().position().z));
  }
  if (body) body->AddForce(ballShootDirection, platform::ForceMode::Impulse);
  if (auto* line = trajectory.get()) line->Hide();
  shootPosition = transform().position();
  StartRoutine(EnableCollider());
  if (auto* levels = LevelManager::levelManager)
    if (auto* marker = level_parts::GoalMarker(levels->goal.get())) marker->SetActive(false);
}

platform::Routine Player::EnableCollider() {
  // The ball flies its first tenth of a second without this collider, so it can move off before it
  // touches anything.
  co_await platform::Wait(0.1f);
  if (auto* c = coly.get()) c->SetEnabled(true);
}

void Player::IncreaseShots() {
  shotAmount += 1;
  auto* hud = Hud::current;
  if (!hud) return;
  hud->ShowShots(shotAmount);
  auto* levels = LevelManager::levelManager;
  const TheLevel* level = levels && levels->level ? levels->level->GetComponent<TheLevel>() : nullptr;
  if (!level) return;
  // The medals this throw has cost, gold first: each crossed out, the next one down shown.
  for (int i = level->MedalsFor(shotAmount); i < level->MedalsFor(shotAmount - 1); ++i) hud->LoseMedal(i);
}

// =====================================================================================
// Flappy power-up
// =====================================================================================

void Player::FlappyJump() {
  if (isWarping || isFlapping) return;
  if (auto* body = ball.get()) {
    body->SetVelocity(Vec3(body->velocity().x, 0, 0));
    PlaySound(&Player::sfx_ballCatch, platform::Random::Range(0.8f, 1.2f));
    body->AddForce(Vec3(0, flappyForce, 0), platform::ForceMode::Impulse);
  }
  HeavyHaptic();
  IncreaseShots();
  StartRoutine(FlapWings());
}

platform::Routine Player::FlapWings() {
  isFlapping = true;
  if (auto* wings = flappyGroup.get(); wings && wings->childCount() > 1) {
    // Each wing turns 80 degrees and back, mirrored by sign. The return waits 0.11 s, past the 0.1
    // s outward turn, and ends at 0.21 s, before isFlapping clears at 0.3.
    auto flap = [](platform::Transform& wing, float sign) {
      platform::Tweens::LocalRotate(wing, Vec3(0, 80 * sign, 0), 0.1f).SetRelative().SetEase(platform::Ease::InOutSine);
      platform::Tweens::LocalRotate(wing, Vec3(0, -80 * sign, 0), 0.1f)
          .SetRelative()
          .SetDelay(0.11f)
          .SetEase(platform::Ease::InOutSine);
    };
    flap(wings->child(1)->transform(), 1);
    flap(wings->child(0)->transform(), -1);
  }
  co_await platform::Wait(0.3f);
  isFlapping = false;
}

// =====================================================================================
// Per physics step
// =====================================================================================

void Player::OnPhysicsStep() {
  if (!hasShot || inPipe) return;
  auto* body = ball.get();
  // Until ThrowBall clears the kinematic flag, hasShot can be set with the ball still held; no
  // flight step applies then.
  if (!body || body->isKinematic()) return;
  LiveBall live(*body, coly.get());
  ball_rules::FlightStep(live, ballGravity);
}

void Player::OnTriggerStay(platform::Collider& other) {
  const Contact contact = ContactOf(other.object().tag);
  if (contact != Contact::Wind) return;  // the only volume that acts while the ball is inside
  React(contact, ball_rules::Touch::Stay, ball_rules::SiteOf(other.transform(), contact), platform::Time::fixedDeltaTime);
}

}  // namespace game
