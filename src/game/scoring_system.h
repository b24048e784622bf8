#pragma once
// The score of the current run and the best score ever. The score carries from one won level
// to the next within a launch (through the save file); a failed run banks it and starts over.

#include "platform/core/component.h"

namespace game {

class ScoringSystem : public platform::Component {
 public:
  static inline ScoringSystem* scoringSystem = nullptr;

  int highScore = 0;
  int score = 0;
  int previousScore = 0;

  int HighScore() const { return highScore; }
  void SetHighScore(int v) { highScore = v; }
  int PreviousScore() const { return previousScore; }
  void SetPreviousScore(int v) { previousScore = v; }
  int Score() const { return score; }
  void SetScore(int v) { score = v; }

  void OnCreate() override { scoringSystem = this; }
  void OnDestroy() override {
    if (scoringSystem == this) scoringSystem = nullptr;
  }

  void AddScore(int amount);
  void ResetScore();
};

}  // namespace game
