// The power-up balls and the pipes: the fire ball smashes a death obstacle, the warp ball is
// sent back to its passer instead of resting, the water ball bounces on water, the magnet ball
// pulls the coins it touches, and a pipe swallows the ball, carries it and blows it out.

#include "level/cam.h"
#include "level/level_manager.h"
#include "level/smooth_follow.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "player/ball_rules.h"
#include "player/bob.h"
#include "player/live_ball.h"
#include "player/player.h"
#include "services/coin_pops.h"
#include "services/hud.h"
#include "services/ios_haptic_controller.h"

namespace game {

namespace {
using platform::Vec3;

void HeavyHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
}
}  // namespace

// There is no separate flag for the fire power: the first trail's particle system is the state. An
// empty list or a lost reference counts as not armed.
bool Player::FireArmed() const {
  return !fireTrailsTrails.empty() && fireTrailsTrails[0] && fireTrailsTrails[0]->isPlaying();
}

// =====================================================================================
// Fire: the smash
// =====================================================================================

void Player::SmashObstacle(platform::Object& obstacle) {
  PlaySound(&Player::sfx_ballExplosion, 0.5f);
  StopPerfectTrails();
  if (Cam::cam) Cam::cam->PerfectShake();
  HeavyHaptic();
  obstaclesDestroyed.push_back(&obstacle);
  const Vec3 at = obstacle.transform().position();
  obstacle.SetActive(false);
  if (!obstacleDeathParticle) return;
  for (int i = 0; i < 20; ++i) {
    platform::Object& piece = platform::Instantiate(*obstacleDeathParticle, at);
    const float x = platform::Random::Range(-5.0f, 5.0f);
    const float z = platform::Random::Range(-8.0f, 8.0f);
    const float y = platform::Random::Range(5.0f, 15.0f);
    const float s = platform::Random::Range(0.0f, 0.15f);
    piece.transform().SetLocalScale(piece.transform().localScale() - Vec3(s));
    platform::Tweens::Scale(piece.transform(), Vec3(0.01f), 2.0f);
    if (auto* body = piece.GetComponent<platform::RigidBody>()) {
      const float a = platform::Random::Range(-7.0f, 7.0f);
      const float b = platform::Random::Range(-7.0f, 7.0f);
      const float c = platform::Random::Range(-7.0f, 7.0f);
      body->SetAngularVelocity(Vec3(a, b, c));
      body->AddForce(Vec3(x, y, z), platform::ForceMode::Impulse);
    }
    platform::Destroy(piece, 2.0f);
  }
}

// =====================================================================================
// Warp: a black hole takes the resting ball back to its passer
// =====================================================================================

platform::Routine Player::Warp() {
  isWarping = true;
  hasWarp = false;
  StopPerfectTrails();
  platform::Object* hole = nullptr;
  if (warpHole) {
    hole = &platform::Instantiate(*warpHole, transform().position() - Vec3(0, 0.3f, 0));
    platform::Tweens::Scale(hole->transform(), Vec3(1.5f, 0, 1.5f), 0.3f).SetRelative().SetEase(platform::Ease::OutBounce);
  }
  platform::Ref<platform::Object> holeRef(hole);
  if (auto* body = ball.get()) body->SetVelocity(Vec3(0, body->velocity().y, 0));
  if (auto* c = coly.get()) c->SetEnabled(false);
  if (auto* f = SmoothFollow::smoothFollow) f->target = nullptr;
  co_await platform::Wait(0.2);

  if (auto* t = trailie.get()) t->SetEnabled(false);
  SetActive(meshy, false);
  co_await platform::Wait(0.5);

  ballGravity = startGravity;
  auto* passer = currentBob.get();
  if (passer) passer->SetStandHold();
  if (auto* t = trailie.get()) t->SetEnabled(false);
  deathTimer = 0;
  restTimers_ = {};
  if (passer && passer->holdPoint()) transform().SetPosition(passer->holdPoint()->transform().position() + Vec3(0, 2, 0));
  if (auto* c = coly.get()) c->SetEnabled(true);
  SetActive(meshy, true);
  SetDead(false);
  hasShot = false;
  if (auto* t = trailie.get()) t->SetEnabled(true);
  if (auto* f = SmoothFollow::smoothFollow) f->target = &object();
  goodBoxIsHit = false;
  if (auto* h = holeRef.get()) platform::Destroy(*h);
  ActivatePerfectTrails();
  co_await platform::Wait(0.3);
  isWarping = false;
}

// =====================================================================================
// Water
// =====================================================================================

void Player::WaterBounce() {
  StartRoutine(CreateWaterRipples());
  PlaySound(&Player::sfx_ballCatch, platform::Random::Range(0.8f, 1.2f));
}

platform::Routine Player::CreateWaterRipples() {
  const Vec3 p = transform().position() + Vec3(0, 0.15f, 0);
  if (waterRipple) {
    platform::Object& ripple = platform::Instantiate(*waterRipple, p);
    // Widens the ripple by 0.3 in x and y over 0.17 seconds.
    platform::Tweens::Scale(ripple.transform(), Vec3(0.3f, 0.3f, 0), 0.17f).SetRelative().SetEase(platform::Ease::OutBounce);
    if (auto* sprite = ripple.GetComponent<platform::WorldSprite>()) {
      // The tween's callbacks run in later frames, so they hold a reference and check it instead
      // of keeping the bare pointer.
      platform::Ref<platform::WorldSprite> ref(sprite);
      platform::Tweens::Color(
          *sprite, [ref] { return ref ? ref->color : platform::Vec4(1.0f); },
          [ref](platform::Vec4 c) {
            if (auto* s = ref.get()) s->color = c;
          },
          platform::Vec4(1, 1, 1, 0), 0.17f)
          .SetDelay(0.1f);
    }
    // Matches the end of the fade: 0.1 delay plus 0.17 fade is 0.27 seconds.
    platform::Destroy(ripple, 0.27f);
  }
  co_await platform::Wait(0.15);
}

// =====================================================================================
// Magnet
// =====================================================================================

void Player::MagnetPickup(platform::Object& coin) {
  coin.SetActive(false);
  auto* rewards = CoinPops::current;
  const platform::Template* look = rewards && rewards->coinGet ? rewards->coinGet : nullptr;
  platform::Object* copy = nullptr;
  if (look) {
    copy = &platform::Instantiate(*look, coin.transform().position(), coin.transform().rotation());
    platform::Tweens::Move(copy->transform(), transform().position(), 0.15f).SetEase(platform::Ease::InOutSine);
  }
  StartRoutine(DelayCoinDestroy(0.15f, copy));
}

platform::Routine Player::DelayCoinDestroy(float time, platform::Object* coinie) {
  platform::Ref<platform::Object> coinRef(coinie);
  co_await platform::Wait(time);
  PlaySound(&Player::sfx_collectCoin);
  if (auto* s = sfx_collectCoin.get()) {
    coinPitchTimer = 0;
    inCoinPitchIncrement = true;
    if (s->pitch < 1.5f) s->pitch += 0.025f;
  }
  const Vec3 at = coinRef ? coinRef->transform().position() : transform().position();
  if (coinBurst) platform::Instantiate(*coinBurst, at);
  const int n = CoinPops::current && CoinPops::current->canDoubleCoin ? 2 : 1;
  if (auto* levels = LevelManager::levelManager) levels->PickUpCoins(n);
  HeavyHaptic();
  if (auto* c = coinRef.get()) platform::Destroy(*c);
}

// =====================================================================================
// Pipes
// =====================================================================================

// Carried frame by frame by the rule the simulator steps too; paused play holds the ball.
platform::Routine Player::ShootPipe(std::vector<Vec3> points) {
  inPipe = true;
  const Vec3 mouth = transform().position();
  float carried = 0;
  for (bool out = false; !out;) {
    co_await platform::NextFrame();
    carried += platform::Time::deltaTime;
    auto* body = ball.get();
    if (body == nullptr) break;
    LiveBall live(*body, coly.get());
    out = ball_rules::PipeCarry(live, mouth, points, carried);
  }
  PlaySound(&Player::sfx_blow);
  inPipe = false;
  deathTimer = 0;
  restTimers_.still = 0;
}

}  // namespace game
