// What the ball does with what it touches: tagged trigger volumes, solid colliders, the catch
// by a passer and the goal.

#include "level/box.h"
#include "level/cam.h"
#include "level/coin_ring.h"
#include "level/level_manager.h"
#include "level/level_parts.h"
#include "level/smooth_follow.h"
#include "level/tutorial.h"
#include "level/tween_animation.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/sdk/ad_network.h"
#include "platform/tween/tween.h"
#include "player/ball_rules.h"
#include "player/bob.h"
#include "player/live_ball.h"
#include "player/player.h"
#include "services/coin_pops.h"
#include "services/developer_switches.h"
#include "services/game_flow.h"
#include "services/hud.h"
#include "services/ios_haptic_controller.h"
#include "services/not_built.h"

namespace game {

namespace {
using platform::Vec3;

void HeavyHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
}
void LightHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactLight();
}
Bob* ParentBob(platform::Collider& volume) {
  auto* parent = volume.transform().parent();
  return parent ? parent->object().GetComponent<Bob>() : nullptr;
}
}  // namespace

void Player::SetBounciness(float b) {
  if (auto* c = coly.get(); c && c->material()) c->material()->bounciness = b;
}

// =====================================================================================
// Through the ball rules
// =====================================================================================

ball_rules::Flight Player::FlightNow() const {
  ball_rules::Flight f;
  f.playing = !dead && !levelCompleted;
  f.gravity = ballGravity;
  f.restGravity = startGravity > 0 ? startGravity : ballGravity;
  f.trampolineForce = trampolineForce;
  f.trampolineResting = tempNoTramp;
  f.fireArmed = FireArmed();
  f.bumpForce = bumpForceObstacle;
  f.waterBall = hasWaterBall;
  f.waterBounces = waterBounces;
  f.maxWaterBounces = maxWaterBounces;
  f.waterBounceForce = waterBounceForce;
  f.windSpeed = windSpeed;
  f.maxWindSpeed = maxWindSpeed;
  f.inPipe = inPipe;
  f.goodBoxIsHit = goodBoxIsHit;
  f.bounces = bounces;
  return f;
}

ball_rules::Reaction Player::React(Contact contact, ball_rules::Touch touch, const ball_rules::Site& site, float dt) {
  auto* body = ball.get();
  if (!body) return ball_rules::Reaction::None;
  ball_rules::Flight f = FlightNow();
  LiveBall live(*body, coly.get());
  const auto reaction = ball_rules::React(live, f, contact, touch, site, dt);
  ballGravity = f.gravity;
  tempNoTramp = f.trampolineResting;
  waterBounces = f.waterBounces;
  inPipe = f.inPipe;
  goodBoxIsHit = f.goodBoxIsHit;
  bounces = f.bounces;
  return reaction;
}

// =====================================================================================
// Trigger enter: the rules' reaction, followed by the player's own part
// =====================================================================================

void Player::OnTriggerEnter(platform::Collider& other) {
  using ball_rules::Reaction;
  const Contact contact = ContactOf(other.object().tag);
  switch (React(contact, ball_rules::Touch::Enter, ball_rules::SiteOf(other.transform(), contact))) {
    case Reaction::Died:
      if (contact == Contact::Water && hasWaterBall) StartRoutine(CreateWaterRipples());
      StartRoutine(Die());
      break;
    case Reaction::Scored:
      GoalSequence(other);
      break;
    case Reaction::Smashed:
      SmashObstacle(other.object());
      break;
    case Reaction::WaterBounced:
      WaterBounce();
      break;
    case Reaction::GoalBoxEntered:
      if (auto* levels = LevelManager::levelManager)
        if (auto* marker = level_parts::GoalMarker(levels->goal.get())) marker->SetActive(true);
      break;
    case Reaction::Launched:
      PlaySound(&Player::sfx_Trampoline, platform::Random::Range(0.9f, 1.1f));
      if (Cam::cam) Cam::cam->LandShake();
      HeavyHaptic();
      StartRoutine(TempNoTrampolineJump());
      break;
    case Reaction::PasserNear:
      if (auto* b = ParentBob(other)) b->SetStandHold();
      break;
    case Reaction::Pickup:
      Pickup(contact, other.object());
      break;
    case Reaction::PipeEntered:
      PlaySound(&Player::sfx_suck);
      StartRoutine(ShootPipe(level_parts::ReadPipePath(other.transform())));
      break;
    case Reaction::Jumped:
      PlaySound(&Player::sfx_Trampoline, platform::Random::Range(0.9f, 1.1f));
      StartRoutine(TempNoTrail());
      break;
    case Reaction::ZeroGravity:
    case Reaction::Wind:
      PlaySound(&Player::sfx_Wind);
      break;
    default:
      break;
  }
}

void Player::Pickup(Contact contact, platform::Object& item) {
  switch (contact) {
    case Contact::Coin:
      if (hasMagnet)
        MagnetPickup(item);
      else
        CoinPickup(item);
      break;
    case Contact::Ring: {
      PlaySound(&Player::sfx_collectRing);
      HeavyHaptic();
      if (auto* parent = item.transform().parent())
        if (auto* ring = parent->object().GetComponent<CoinRing>(); ring && ring->ringBurst)
          platform::Instantiate(*ring->ringBurst, parent->position());
      item.SetActive(false);
      if (auto* coins = CoinPops::current) StartRoutine(coins->AddComboCoins(&item, 4, false));
      break;
    }
    case Contact::Key:
      PlaySound(&Player::sfx_collectRing);
      HeavyHaptic();
      if (coinBurst) platform::Instantiate(*coinBurst, item.transform().position());
      item.SetActive(false);
      if (auto* levels = LevelManager::levelManager) levels->AddKey();
      break;
    default:
      break;
  }
}

void Player::GoalSequence(platform::Collider& goalVolume) {
  PlaySound(&Player::sfx_jingleWin);
  platform::AdNetwork::Get().LoadInterstitial();
  auto* hud = Hud::current;
  if (hud) hud->HideLevelSkip();
  // Designed goals carry their motion on the goal object, the volume's parent.
  if (auto* motion = goalVolume.object().GetComponentInParent<TweenAnimation>()) motion->Pause();
  if (!goodBoxIsHit) {
    for (auto& b : perfectCelebrationBursts)
      if (auto* burst = b.get()) {
        burst->DetachFromParent();
        burst->transform().SetRotation(platform::kIdentityRotation);
        burst->transform().SetPosition(transform().position());
        burst->Play();
      }
  }
  SetBounciness(ball_rules::tuning.bounciness);
  if (auto* body = ball.get()) body->SetFreezePosition(true, false, true);
  if (hud) hud->HideInGameReset();
  auto* levels = LevelManager::levelManager;
  if (auto* gm = GameFlow::current; gm && levels) gm->AddScore(levels->currentLevel * 5);
  if (levels)
    if (auto* slider = levels->levelSlider.get()) slider->SetValueWithoutNotify(slider->maxValue);
  if (auto* burst = celebrationBurst.get()) {
    burst->DetachFromParent();
    burst->Play();
  }
  HeavyHaptic();
  if (Cam::cam) Cam::cam->GoalShake();
  SetLevelCompleted(true);
  deathTimer = 0;
  restTimers_ = {};
  StartRoutine(DelayNoFollow());
  if (hud) StartRoutine(hud->SetEndScreen(2));
}

// =====================================================================================
// Trigger exit and solid contacts
// =====================================================================================

void Player::OnTriggerExit(platform::Collider& other) {
  if (React(ContactOf(other.object().tag), ball_rules::Touch::Exit) == ball_rules::Reaction::PasserAway)
    if (auto* b = ParentBob(other)) b->SetStandIdle();
}

void Player::OnCollisionEnter(const platform::Collision& collision) {
  platform::Object& hit = collision.object();
  const Contact contact = ContactOf(hit.tag);
  // A ball already in hands is nobody else's to catch.
  if (contact == Contact::Bob)
    if (auto* holder = currentBob.get(); holder && holder->hasBall) return;
  switch (React(contact, ball_rules::Touch::Collide)) {
    case ball_rules::Reaction::Caught:
      if (auto* passer = hit.GetComponent<Bob>()) Catch(*passer);
      break;
    case ball_rules::Reaction::Bounced:
      if (hit.GetComponent<Box>() && !blocksHit) {
        blocksHit = true;
        StartRoutine(TempNoBlockSound());
        PlaySound(&Player::sfx_block, platform::Random::Range(0.8f, 1.2f));
      } else if (canPlayBounce && !levelCompleted && !dead && !inPipe) {
        PlaySound(&Player::sfx_ballBounce, platform::Random::Range(0.8f, 1.2f));
        StartRoutine(TempNoBounceSound());
        if (hasDiggerCoin && CoinPops::current) StartRoutine(CoinPops::current->AddComboCoins(&object(), 1, false));
      }
      if (!levelCompleted) LightHaptic();
      break;
    default:
      break;
  }
}

void Player::Catch(Bob& passer) {
  if (auto* s = sfx_collectCoin.get()) s->pitch = 1;
  waterBounces = 0;
  auto* gm = GameFlow::current;
  if (gm && gm->hasPowerUp) ActivatePerfectTrails();
  const Vec3 p = passer.transform().position();
  auto* levels = LevelManager::levelManager;
  const int level = levels ? levels->currentLevel : 1;
  const bool scores = !passer.hasThrown && !passer.firstBob;
  if (p.x - shootPosition.x > perfectDistance) {
    ShootEmoji(true, p);
    if (scores) {
      if (auto* hud = Hud::current) hud->ShowAwesomeText(p);
      if (gm) gm->AddScore(level * 3);
    }
  } else {
    ShootEmoji(false, p);
    if (scores && gm) gm->AddScore(level);
  }
  PlaySound(&Player::sfx_ballCatch, platform::Random::Range(0.8f, 1.2f));
  if (tutUsed && Tutorial::tutorial) Tutorial::tutorial->ShowFirstHint();
  goodBoxIsHit = false;
  LightHaptic();
  if (Cam::cam) Cam::cam->LandShake();
  deathTimer = 0;
  auto* body = ball.get();
  if (body) body->SetAngularVelocity(Vec3(0.0f));
  currentBob = &passer;
  passer.SetStandHold();
  if (!passer.firstBob) {
    if (std::find(bobsHit.begin(), bobsHit.end(), platform::Ref<Bob>(&passer)) == bobsHit.end())
      bobsHit.push_back(&passer);
    platform::Tweens::Rotate(passer.transform(), Vec3(0.0f), platform::Random::Range(0.2f, 0.4f))
        .SetEase(platform::Ease::InOutSine);
  }
  passer.hasBall = true;
  hasShot = false;
  if (body) {
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
  }
  if (auto* c = coly.get()) c->SetEnabled(false);
  // The hands as they will be once the passer has turned to (0, 0, 0): the ball sits ahead
  // of the passer, whichever way it stood when the ball arrived.
  transform().SetPosition(p + Vec3(0.65f, 1.8f, 0.16f));
}

void Player::ShootEmoji(bool isPerfect, Vec3 pos) {
  if (!DeveloperSwitches::current || !DeveloperSwitches::current->uiVisible || !emoji) return;
  platform::Object& e = platform::Instantiate(*emoji, pos + Vec3(0, 3, 0));
  const auto& list = isPerfect ? emojisPerfect : emojisNormal;
  if (auto* sprite = e.GetComponent<platform::WorldSprite>(); sprite && !list.empty()) {
    const platform::SpritePtr& pick = list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
    sprite->texture = pick->texture;
    sprite->uv = pick->uv;
  }
  platform::Tweens::MoveY(e.transform(), 1.5f, 1.0f).SetRelative().SetEase(platform::Ease::OutSine);
  platform::Destroy(e, 1.0f);
}

void Player::CoinPickup(platform::Object& coin) {
  PlaySound(&Player::sfx_collectCoin);
  if (auto* s = sfx_collectCoin.get()) {
    coinPitchTimer = 0;
    inCoinPitchIncrement = true;
    if (s->pitch < 1.5f) s->pitch += 0.025f;
  }
  if (coinBurst) platform::Instantiate(*coinBurst, coin.transform().position());
  const int n = CoinPops::current && CoinPops::current->canDoubleCoin ? 2 : 1;
  if (auto* levels = LevelManager::levelManager) levels->PickUpCoins(n);
  HeavyHaptic();
  coin.SetActive(false);
}

// =====================================================================================
// Timed routines
// =====================================================================================

platform::Routine Player::TempNoTrail() {
  if (auto* t = trailie.get()) t->SetEnabled(false);
  // Real time, unlike the other waits here, so slowed or paused game time does not keep the trail
  // off longer.
  co_await platform::WaitRealtime(0.2);
  // The trail is looked up again because it may have gone during the wait.
  if (auto* t = trailie.get()) t->SetEnabled(true);
}

platform::Routine Player::TempNoTrampolineJump() {
  tempNoTramp = true;
  co_await platform::Wait(0.1);
  tempNoTramp = false;
}

platform::Routine Player::TempNoBlockSound() {
  blocksHit = true;
  co_await platform::Wait(2);
  blocksHit = false;
}

platform::Routine Player::TempNoBounceSound() {
  canPlayBounce = false;
  co_await platform::Wait(0.1);
  canPlayBounce = true;
}

platform::Routine Player::DelayNoFollow() {
  co_await platform::Wait(0.3);
  // The camera follows for 0.3 seconds after the goal, then loses its target and no longer tracks
  // the bouncing ball.
  if (auto* f = SmoothFollow::smoothFollow) f->target = nullptr;
}

}  // namespace game
