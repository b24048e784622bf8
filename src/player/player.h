#pragma once
// The ball component as far as the game flow reaches it now: its state flags, the interface
// sound sources, and the operations of aiming, death and continue that arrive later.

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class Bob;

class Player : public platform::Component {
 public:
  static inline Player* player = nullptr;

  bool dead = false;
  bool levelCompleted = false;
  platform::Ref<platform::SoundSource> sfx_UI_Button;
  platform::Ref<platform::SoundSource> sfx_UI_Reward;
  platform::Ref<platform::SoundSource> sfx_collectRing;
  platform::Ref<platform::SoundSource> sfx_ballCatch;
  platform::Ref<Bob> startBob;

  void OnCreate() override { player = this; }
  void OnDestroy() override {
    if (player == this) player = nullptr;
  }

  void SetStartBob(Bob* bob);
  platform::Routine Die();
  void ResetDie();
  void EnablePlayerAfterContinueButton();
  void UnlockPowerups();
};

}  // namespace game
