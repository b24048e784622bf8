#pragma once
// A passer: a catcher standing on a platform. It dresses in a character drawn from the unlocked
// ones, shows its pose through the character's animator, and scatters a few coins ahead of
// itself on procedural levels. The ball's side of the hand-over lives in the player.

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace game {

class Bob : public platform::Component {
 public:
  bool hasBall = false;
  bool firstBob = false;
  platform::Ref<platform::Animator> animator;
  bool hasThrown = false;
  // The character model made at creation, and the index drawn for it.
  platform::Ref<platform::Object> character;
  int characterIndex = -1;

  void OnCreate() override;
  void OnFirstActive() override;
  void SetStandHold();
  void SetStandIdle();
  platform::Routine Throw(float delayTime);
  void SpawnCoin();

  // Where the character stands (child 0) and where a returned ball is put (child 1).
  platform::Object* characterAnchor() const;
  platform::Object* holdPoint() const;

 private:
  void Set(const char* name, bool on);
};

}  // namespace game
