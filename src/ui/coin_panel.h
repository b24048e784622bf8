#pragma once
// Slides the coin panel into view and out again once it has stayed its time.

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace game {

class CoinPanel : public platform::Component {
 public:
  static inline CoinPanel* coinPanel = nullptr;

  float stayTime = 2;
  float stayTimer = 0;
  bool isActive = false;
  float moveX = 329;  // canvas units
  bool noTimeIncrease = false;

  void OnCreate() override { coinPanel = this; }
  void OnDestroy() override {
    if (coinPanel == this) coinPanel = nullptr;
  }
  void OnFrame() override;

  void ActivateMovingPanel();
  void Deactivate();
  platform::Routine DeactivatePanel();
  void ResetPanelTime() { stayTimer = 0; }
};

}  // namespace game
