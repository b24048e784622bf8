#pragma once
// The ball: set-up and state (player.cpp), aiming and throwing (aiming.cpp), contacts
// (contacts.cpp), and death, reset and continue (death.cpp). One component, split by concern.

#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/effects/trajectory_line.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/effect_renderers.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"
#include "player/ball_rules.h"
#include "services/ball_start.h"

namespace game {

class Bob;
class SmoothFollow;

class Player : public platform::Component, public BallStart {
 public:
  using ObjectRef = platform::Ref<platform::Object>;
  using Sound = platform::Ref<platform::SoundSource>;

  // Written through SetLevelCompleted / SetDead, which tell the flow whether the ball is in play.
  bool levelCompleted = false;
  bool dead = false;
  static inline Player* player = nullptr;
  platform::Ref<Bob> currentBob;
  platform::Ref<Bob> startBob;
  platform::Vec3 startPosition{0.0f};
  platform::Ref<platform::RigidBody> ball;
  platform::Ref<platform::TrajectoryLine> trajectory;
  ObjectRef meshy;
  platform::Ref<platform::SphereCollider> coly;
  platform::Ref<platform::TrailRenderer> trailie;
  bool goodBoxIsHit = false;
  float ballForceForward = 0;
  float ballForceUp = 0;
  float trampolineForce = 0;
  float bumpForceObstacle = 0;
  platform::Vec3 startTouchPos{0.0f};
  platform::Vec3 updatedTouchPos{0.0f};
  float ballGravity = 0;
  float startGravity = 0;
  platform::Vec3 ballShootDirection{0.0f};
  bool touched = false;
  bool hasShot = false;
  float maxY = 0;
  float maxX = 0;
  float deathTimeMax = 0;
  float deathTimer = 0;
  float canShootTimeMax = 0;
  float canShootTimer = 0;
  std::vector<platform::Ref<Bob>> bobsHit;
  ObjectRef fireTrailGroup;
  ObjectRef magnetGroup;
  ObjectRef flappyGroup;
  platform::Ref<platform::ParticleSystem> celebrationBurst;
  const platform::Template* coinBurst = nullptr;
  std::vector<platform::Ref<platform::ParticleSystem>> perfectCelebrationBursts;
  const platform::Template* playerDeathParticle = nullptr;
  const platform::Template* obstacleDeathParticle = nullptr;
  const platform::Template* emoji = nullptr;
  std::vector<platform::SpritePtr> emojisNormal;
  std::vector<platform::SpritePtr> emojisPerfect;
  float perfectDistance = 0;
  platform::Vec3 shootPosition{0.0f};
  int shotAmount = 0;
  int refusedReleases = 0;  // releases that threw nothing (too short, not rightwards, too quick)
  std::vector<platform::Ref<platform::ParticleSystem>> fireTrailsTrails;
  float maxWindSpeed = 0;
  float windSpeed = 0;
  bool isLevelProcedural = false;
  std::vector<ObjectRef> obstaclesDestroyed;
  bool tutUsed = false;
  int bounces = 0;
  bool inPipe = false;
  uint32_t bobMask = 0;
  ObjectRef ballSelected;
  bool inCoinPitchIncrement = false;
  float coinPitchTimer = 0;
  float coinPitchMaxTime = 1;
  Sound sfx_ballThrow, sfx_ballCatch, sfx_ballExplosion, sfx_jingleWin, sfx_ballBounce, sfx_collectCoin,
      sfx_collectRing, sfx_Wind, sfx_Trampoline, sfx_suck, sfx_blow, sfx_block, sfx_UI_MedalBronze,
      sfx_UI_MedalSilver, sfx_UI_MedalGold, sfx_UI_Button, sfx_UI_Reward;
  const platform::Template* warpHole = nullptr;
  bool hasDiggerCoin = false;
  bool hasWarp = false;
  bool hasWaterBall = false;
  bool hasMagnet = false;
  bool isWarping = false;
  bool hasFlappy = false;
  int waterBounces = 0;
  int maxWaterBounces = 0;
  float waterBounceForce = 0;
  const platform::Template* waterRipple = nullptr;
  float flappyForce = 0;
  bool isFlapping = false;
  bool blocksHit = false;
  bool canPlayBounce = true;
  bool tempNoTramp = false;

  // The one way to play one of the ball's sounds: at its own pitch, or at `pitch` (which it
  // keeps). Silent while sound is off, or while there is no ball.
  static void PlaySound(Sound Player::*which);
  static void PlaySound(Sound Player::*which, float pitch);
  // The click of every button: the button source at its own pitch.
  static void PlayClick() { PlaySound(&Player::sfx_UI_Button); }

  // ---- set-up and state
  void OnCreate() override;
  void OnFirstActive() override;
  void OnDestroy() override;
  void SetStartBob(Bob* bobbie);
  platform::Vec3 BallPosition() const override { return transform().position(); }
  void StartWith(platform::Object& passer) override;
  void ShowSelectedBall();  // the model of the shop's selected ball, the others hidden
  void UnlockPowerups();
  void ActivatePerfectTrails();
  void StopPerfectTrails();

  // ---- aiming and throwing
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerStay(platform::Collider& other) override;
  platform::Routine ThrowBall();
  platform::Routine EnableCollider();
  void IncreaseShots();
  void FlappyJump();
  platform::Routine FlapWings();
  bool IsPointerOverControl() const;

  // ---- contacts
  // The flight as the ball rules see it, made from this ball's fields.
  ball_rules::Flight FlightNow() const;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void ShootEmoji(bool isPerfect, platform::Vec3 pos);
  platform::Routine TempNoTrail();
  platform::Routine TempNoTrampolineJump();
  platform::Routine TempNoBlockSound();
  platform::Routine TempNoBounceSound();
  platform::Routine DelayNoFollow();

  // ---- power-ups and pipes
  bool FireArmed() const;  // entry 0 of the fire trails is playing
  void SmashObstacle(platform::Object& obstacle);
  platform::Routine Warp();
  void WaterBounce();  // the look and sound of a water ball's bounce
  platform::Routine CreateWaterRipples();
  void MagnetPickup(platform::Object& coin);
  platform::Routine DelayCoinDestroy(float time, platform::Object* coinie);
  platform::Routine ShootPipe(std::vector<platform::Vec3> points);

  // ---- death, reset and continue
  void SetDead(bool on);
  void SetLevelCompleted(bool on);
  platform::Routine Die();
  void ResetDie();
  void EnablePlayerAfterContinueButton();
  platform::Routine DelayedFireParticlesActive();

 private:
  void JoinLevel();
  void FrameFollow(SmoothFollow& follow) const;
  void TouchStep();
  void StuckBallStep();
  void AimStart(platform::Vec2 position);
  void Drag(platform::Vec2 position);
  void Release();
  void CloseAim();
  void GoalSequence(platform::Collider& goalVolume);
  void Catch(Bob& passer);
  void CoinPickup(platform::Object& coin);
  void CommonResetR1ToR7();
  void CommonResetR8();
  void SetBounciness(float b);
  // One contact through the ball rules' dispatch; what it changed is kept in these fields.
  ball_rules::Reaction React(Contact contact, ball_rules::Touch touch, const ball_rules::Site& site = {}, float dt = 0);
  void Pickup(Contact contact, platform::Object& item);
  void HoldBall();  // velocity zero, kinematic, angular drag 0.1: the ball as it waits in the hands

  ball_rules::RestTimers restTimers_;  // the rest watch's fallbacks, beside deathTimer
};

}  // namespace game
