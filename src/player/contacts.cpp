// What the ball does with what it touches: tagged trigger volumes, solid colliders, the catch
// by a passer and the goal.

#include "game/cheats.h"
#include "game/game_manager.h"
#include "game/ios_haptic_controller.h"
#include "game/not_built.h"
#include "game/scoring_system.h"
#include "level/box.h"
#include "level/cam.h"
#include "level/coin_ring.h"
#include "level/level_manager.h"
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
#include "ui/coin_reward.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
using platform::Vec3;

void Play(const Player::Sound& s, float pitch) {
  if (auto* src = s.get()) GameManager::PlaySound(src, pitch);
}
// Reads the pitch off the source, so a pitch changed elsewhere is kept.
void PlayOwn(const Player::Sound& s) {
  if (auto* src = s.get()) GameManager::PlaySound(src, src->pitch);
}
void HeavyHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactHeavy();
}
void LightHaptic() {
  if (auto* h = iOSHapticController::instance) h->TriggerImpactLight();
}
// The marker the goal box shows: child 2 of the goal's child 0.
platform::Object* GoalMarker() {
  auto* levels = LevelManager::levelManager;
  auto* goal = levels ? levels->goal.get() : nullptr;
  if (!goal || goal->childCount() == 0 || goal->child(0)->childCount() <= 2) return nullptr;
  return goal->child(0)->child(2);
}
// The tagged volume is a child of the passer, so the Bob sits one level up. Null when the volume
// has no parent or the parent is no passer.
Bob* ParentBob(platform::Collider& volume) {
  auto* parent = volume.transform().parent();
  return parent ? parent->object().GetComponent<Bob>() : nullptr;
}
}  // namespace

void Player::SetBounciness(float b) {
  if (auto* c = coly.get(); c && c->material()) c->material()->bounciness = b;
}

// =====================================================================================
// Trigger enter, in the order of the tag table
// =====================================================================================

void Player::OnTriggerEnter(platform::Collider& other) {
  // Only water, death, goal, Perfect and GoodBox contacts look at this flag. Coins, trampolines,
  // pipes, portals and the rest still act after a death or a finished level.
  const bool playing = !dead && !levelCompleted;
  auto* body = ball.get();
  switch (ContactOf(other.object().tag)) {
    case Contact::Water:
      if (playing) WaterContact();
      break;
    case Contact::Death:
      if (!playing) break;
      // An armed fire ball breaks a Death obstacle and flies on. DeathEnd below has no such
      // exception and kills it as well.
      if (FireArmed())
        SmashObstacle(other.object());
      else
        StartRoutine(Die());
      break;
    case Contact::DeathEnd:
      if (playing) StartRoutine(Die());
      break;
    case Contact::Goal:
      if (playing) GoalSequence(other);
      break;
    case Contact::Perfect:
      // The Perfect volume sets this flag, not the GoodBox one. GoalSequence plays the perfect
      // bursts only while it is still false, and Catch clears it for the next throw.
      if (playing) goodBoxIsHit = true;
      break;
    case Contact::GoodBox:
      if (!playing) break;
      // Deadens the bounce inside the box; OnTriggerExit puts 0.7 back if the ball leaves while
      // still in play.
      SetBounciness(0.2f);
      if (auto* marker = GoalMarker()) marker->SetActive(true);
      break;
    case Contact::Trampoline:
      // TempNoTrampolineJump holds this flag for 0.1 seconds, so touching the volume again at once
      // does not launch the ball twice.
      if (tempNoTramp) break;
      Play(sfx_Trampoline, platform::Random::Range(0.9f, 1.1f));
      if (Cam::cam) Cam::cam->LandShake();
      HeavyHaptic();
      StartRoutine(TempNoTrampolineJump());
      if (body) {
        // The wrapper lets the shared rule act on the real body. Without a body the sound, shake
        // and haptic still happen, but there is no launch.
        LiveBall live(*body, coly.get());
        ball_rules::TrampolineLaunch(live, trampolineForce);
      }
      break;
    case Contact::Bob:
      if (auto* b = ParentBob(other)) b->SetStandHold();
      break;
    case Contact::Coin:
      if (hasMagnet)
        MagnetPickup(other.object());
      else
        CoinPickup(other.object());
      break;
    case Contact::Pipe:
      // A ball already travelling in a pipe ignores further pipe volumes, so a second ShootPipe is
      // not started over the first.
      if (inPipe) break;
      if (body) {
        LiveBall live(*body, coly.get());
        ball_rules::PipeEnter(live);
      }
      PlayOwn(sfx_suck);
      // The volume's first child is handed over as the pipe's path, or null when it has none.
      StartRoutine(ShootPipe(other.transform().childCount() > 0 ? other.transform().child(0) : nullptr));
      break;
    case Contact::Portal: {
      Play(sfx_Trampoline, platform::Random::Range(0.9f, 1.1f));
      StartRoutine(TempNoTrail());
      auto* parent = other.transform().parent();
      // The portal's parent holds the exit as child 1. Without it, or without a body, the ball
      // stays where it is.
      if (parent && parent->childCount() > 1 && body) {
        platform::Transform* exit = parent->child(1);
        // The exit's own child marks the point behind it. When there is none, both points are the
        // same and PortalJump moves the ball without a push.
        const Vec3 behind = exit->childCount() > 0 ? exit->child(0)->position() : exit->position();
        LiveBall live(*body, coly.get());
        ball_rules::PortalJump(live, exit->position(), behind);
      }
      break;
    }
    case Contact::Ring:
      PlayOwn(sfx_collectRing);
      HeavyHaptic();
      if (auto* parent = other.transform().parent())
        if (auto* ring = parent->object().GetComponent<CoinRing>(); ring && ring->ringBurst)
          platform::Instantiate(*ring->ringBurst, parent->position());
      other.object().SetActive(false);
      if (auto* coins = CoinReward::coinReward) StartRoutine(coins->AddComboCoins(&other.object(), 4, false));
      break;
    case Contact::ZeroGravity:
      PlayOwn(sfx_Wind);
      // A gravity of 20 becomes 7 inside the volume. The factor applies to the current value,
      // while OnTriggerExit restores startGravity rather than dividing it back.
      ballGravity = ball_rules::EnterZeroGravity(ballGravity);
      break;
    case Contact::Wind:
      // Only the sound is played on entry; the push is a per-step force, worked out by
      // ball_rules::WindStep.
      PlayOwn(sfx_Wind);
      break;
    case Contact::Key:
      PlayOwn(sfx_collectRing);
      HeavyHaptic();
      if (coinBurst) platform::Instantiate(*coinBurst, other.transform().position());
      other.object().SetActive(false);
      if (auto* levels = LevelManager::levelManager) levels->AddKey();
      break;
    case Contact::Platform:
    case Contact::None:
      break;
  }
}

// Runs once per level as long as levelCompleted stays set, because OnTriggerEnter lets the goal
// through only while the ball is in play. The flag is raised near the end, before the follow-up
// routines start.
void Player::GoalSequence(platform::Collider& goalVolume) {
  PlayOwn(sfx_jingleWin);
  platform::AdNetwork::Get().LoadInterstitial();
  auto* ui = UI_Manager::uiManager;
  if (ui) SetActive(ui->levelSkip, false);
  // Designed goals carry their motion on the goal object, the volume's parent.
  if (auto* motion = goalVolume.object().GetComponentInParent<TweenAnimation>()) motion->Pause();
  if (!goodBoxIsHit) {
    for (auto& b : perfectCelebrationBursts)
      if (auto* burst = b.get()) {
        // Taken off its parent, the burst stays where the goal was made while the ball goes on
        // bouncing. The rotation is reset because a child would have turned with its parent.
        burst->DetachFromParent();
        burst->transform().SetRotation(platform::kIdentityRotation);
        burst->transform().SetPosition(transform().position());
        burst->Play();
      }
  }
  SetBounciness(0.7f);
  // Freezes the first and third axes and leaves the second free, so the ball can bounce up and
  // down in the goal but not leave it sideways.
  if (auto* body = ball.get()) body->SetFreezePosition(true, false, true);
  if (ui) SetActive(ui->inGameResetButton, false);
  auto* levels = LevelManager::levelManager;
  // A goal on level 7 adds 35 points.
  if (ScoringSystem::scoringSystem && levels) ScoringSystem::scoringSystem->AddScore(levels->currentLevel * 5);
  if (levels)
    if (auto* slider = levels->levelSlider.get()) slider->SetValueWithoutNotify(slider->maxValue);
  if (auto* burst = celebrationBurst.get()) {
    burst->DetachFromParent();
    burst->Play();
  }
  HeavyHaptic();
  if (Cam::cam) Cam::cam->GoalShake();
  // From here on deaths, catches and a second goal are refused, and bounces make no sound or
  // haptic.
  levelCompleted = true;
  deathTimer = 0;
  // The rest timers go back to zero together with deathTimer, so time from the finished throw is
  // not carried over.
  restTimers_ = {};
  StartRoutine(DelayNoFollow());
  if (ui) StartRoutine(ui->SetEndScreen(2));
}

// =====================================================================================
// Trigger exit and solid contacts
// =====================================================================================

void Player::OnTriggerExit(platform::Collider& other) {
  // Undoes what entering the same kind of volume did; the other kinds have nothing to undo.
  switch (ContactOf(other.object().tag)) {
    case Contact::GoodBox:
      if (!levelCompleted && !dead) SetBounciness(0.7f);
      break;
    case Contact::Bob:
      if (auto* b = ParentBob(other)) b->SetStandIdle();
      break;
    case Contact::ZeroGravity:
      ballGravity = startGravity;
      break;
    default:
      break;
  }
}

void Player::OnCollisionEnter(const platform::Collision& collision) {
  platform::Object& hit = collision.object();
  const Contact contact = ContactOf(hit.tag);
  if (contact == Contact::Bob) {
    auto* holder = currentBob.get();
    // While the current passer holds the ball, touching any passer changes nothing, which stops a
    // second catch of the same throw.
    if (holder && holder->hasBall) return;
    // A broken ball, or one already in the goal, is nobody's to catch.
    if (dead || levelCompleted) return;
    if (auto* passer = hit.GetComponent<Bob>()) Catch(*passer);
  } else if (contact == Contact::Platform || contact == Contact::GoodBox) {
    // A box makes the block sound at most once in 2 seconds. Box hits within that time fall
    // through to the ordinary bounce sound, which has its own 0.1 second pause.
    if (hit.GetComponent<Box>() && !blocksHit) {
      blocksHit = true;
      StartRoutine(TempNoBlockSound());
      Play(sfx_block, platform::Random::Range(0.8f, 1.2f));
    } else if (canPlayBounce && !levelCompleted && !dead && !inPipe) {
      Play(sfx_ballBounce, platform::Random::Range(0.8f, 1.2f));
      StartRoutine(TempNoBounceSound());
      // The extra coin hangs on the bounce sound's pause, so a ball rattling on the floor cannot
      // earn one at each contact.
      if (hasDiggerCoin && CoinReward::coinReward) StartRoutine(CoinReward::coinReward->AddComboCoins(&object(), 1, false));
    }
    // Counted even when both sounds are held back. The stuck-ball rule in WatchRest starts only
    // from the third bounce.
    bounces += 1;
    if (!levelCompleted) LightHaptic();
  }
}

// Scores the throw, clears the per-throw state and then parks the ball in the passer's hands. The
// scoring has to come first, because it reads hasThrown and shootPosition as the throw left them.
void Player::Catch(Bob& passer) {
  if (auto* s = sfx_collectCoin.get()) s->pitch = 1;
  waterBounces = 0;
  auto* gm = GameManager::gameManager;
  if (gm && gm->hasPowerUp) ActivatePerfectTrails();
  const Vec3 p = passer.transform().position();
  auto* levels = LevelManager::levelManager;
  const int level = levels ? levels->currentLevel : 1;
  // A passer who has already thrown, or the first one, still gets an emoji but gives no points, so
  // passing back and forth earns nothing.
  const bool scores = !passer.hasThrown && !passer.firstBob;
  // Measured along x from where the ball was thrown. On level 4 a catch beyond perfectDistance
  // adds 12 points and a nearer one 4.
  if (p.x - shootPosition.x > perfectDistance) {
    ShootEmoji(true, p);
    if (scores) {
      if (auto* ui = UI_Manager::uiManager) ui->ShowAwesomeText(p);
      if (ScoringSystem::scoringSystem) ScoringSystem::scoringSystem->AddScore(level * 3);
    }
  } else {
    ShootEmoji(false, p);
    if (scores && ScoringSystem::scoringSystem) ScoringSystem::scoringSystem->AddScore(level);
  }
  Play(sfx_ballCatch, platform::Random::Range(0.8f, 1.2f));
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
    // Each passer is listed once, however often it catches the ball.
    if (std::find(bobsHit.begin(), bobsHit.end(), platform::Ref<Bob>(&passer)) == bobsHit.end())
      bobsHit.push_back(&passer);
    platform::Tweens::Rotate(passer.transform(), Vec3(0.0f), platform::Random::Range(0.2f, 0.4f))
        .SetEase(platform::Ease::InOutSine);
  }
  // Together with currentBob this makes OnCollisionEnter ignore passers until the ball is let go.
  passer.hasBall = true;
  hasShot = false;
  if (body) {
    // Speed is cleared before the body turns kinematic, so none of the flight is left over in the
    // held ball.
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
  }
  // A held ball must not touch the passer or set off volumes around it.
  if (auto* c = coly.get()) c->SetEnabled(false);
  // The hands as they will be once the passer has turned to (0, 0, 0): the ball sits ahead
  // of the passer, whichever way it stood when the ball arrived.
  transform().SetPosition(p + Vec3(0.65f, 1.8f, 0.16f));
}

void Player::ShootEmoji(bool isPerfect, Vec3 pos) {
  // Emojis count as interface: they are left out when the cheats object is absent or hides it.
  if (!Cheats::cheats || !Cheats::cheats->uiVisible || !emoji) return;
  platform::Object& e = platform::Instantiate(*emoji, pos + Vec3(0, 3, 0));
  const auto& list = isPerfect ? emojisPerfect : emojisNormal;
  // With an empty list the emoji keeps the picture it was made with.
  if (auto* sprite = e.GetComponent<platform::WorldSprite>(); sprite && !list.empty()) {
    const platform::SpritePtr& pick = list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
    // Texture and uv are copied together, since the uv picks the sprite's part of that texture.
    sprite->texture = pick->texture;
    sprite->uv = pick->uv;
  }
  platform::Tweens::MoveY(e.transform(), 1.5f, 1.0f).SetRelative().SetEase(platform::Ease::OutSine);
  // The lifetime matches the one-second rise, so the emoji goes as the movement ends.
  platform::Destroy(e, 1.0f);
}

void Player::CoinPickup(platform::Object& coin) {
  if (auto* s = sfx_collectCoin.get()) {
    GameManager::PlaySound(s, s->pitch);
    coinPitchTimer = 0;
    inCoinPitchIncrement = true;
    // Raised after the sound has played: from a pitch of 1 the first coin sounds at 1 and the
    // second at 1.025, with no further rise once 1.5 is reached. Catch sets it back to 1.
    if (s->pitch < 1.5f) s->pitch += 0.025f;
  }
  if (coinBurst) platform::Instantiate(*coinBurst, coin.transform().position());
  const int n = CoinReward::coinReward && CoinReward::coinReward->canDoubleCoin ? 2 : 1;
  if (auto* levels = LevelManager::levelManager) {
    // A doubled coin adds 2 to both the running total and the level's own count; the label shows
    // the total.
    levels->coinAmount += n;
    levels->coinsAmountCollectedInLevel += n;
    if (auto* ui = UI_Manager::uiManager)
      if (auto* t = ui->coinAmountText.get()) t->text = std::to_string(levels->coinAmount);
  }
  HeavyHaptic();
  // Switched off last, after its position has been used for the burst, and so not picked up twice.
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
